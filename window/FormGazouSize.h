#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
struct ProgramValues;

// The image-size dialog of the photo import: store the picture reduced to
// the import width, or at the size of the source photo. Made once with the
// main window and only shown and hidden after.
//
// FormShow presets the width box from the import width and the size choice
// from the stored setting GazouSize/SiteiSize; FormClose copies the width
// box back into the import width, whether the dialog was confirmed or not.
// The dialog itself stores nothing in the settings.
class TFormGazouSize : public QDialog
{
    Q_OBJECT
public:
    explicit TFormGazouSize(ProgramValues& values, QWidget* parent = nullptr);

    void FormShow();
    void FormClose();

    // Sets the two labels with the source photo's size.
    void setOriginalSize(int width, int height);

    QRadioButton* RadioButtonResize = nullptr;
    QLabel* Label17 = nullptr;
    QSpinBox* SpinEditDestWidth = nullptr;
    QLabel* Label18 = nullptr;
    QRadioButton* RadioButtonOriginalSize = nullptr;
    QLabel* LabelOriginalWidth = nullptr;
    QLabel* LabelOriginalHeight = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    ProgramValues& m_values;
};

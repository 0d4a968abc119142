#pragma once

#include <QObject>

class QWidget;

// Keyboard focus moves that the catalogue window's boxes add to the usual
// Tab and Shift+Tab. The filter is a child of the box it watches.
class FocusKeys : public QObject
{
    Q_OBJECT
public:
    enum class Kind {
        // Plain text boxes: Enter and Shift+Down go to the next control,
        // Shift+Enter and Shift+Up to the previous one. Up and Down alone
        // keep their usual meaning.
        TextBox,
        // Date boxes and the folder box (KeyPressNext): Enter goes to the
        // next control; everything else passes.
        EnterOnly,
    };

    // Watches box (for a composite box, the part that receives the keys).
    static FocusKeys* install(QWidget* box, Kind kind);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FocusKeys(QWidget* box, Kind kind);
    Kind m_kind;
};

// Moves the focus from w to the next (or previous) control in tab order, the
// way Tab (or Shift+Tab) would.
void moveFocusFrom(QWidget* w, bool forward);

#pragma once

#include <QDialog>

// The image-size dialog of the photo import: reduce to the import width, or
// keep the source photo's size.
class TFormGazouSize : public QDialog
{
    Q_OBJECT
public:
    explicit TFormGazouSize(QWidget* parent = nullptr);
};

#pragma once

#include <QDialog>

// The Exif text dialog: the detail report of a photo file, read-only
// information the user may select and copy.
class TFormExifInfo : public QDialog
{
    Q_OBJECT
public:
    explicit TFormExifInfo(QWidget* parent = nullptr);
};

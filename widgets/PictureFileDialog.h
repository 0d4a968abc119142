#pragma once

#include <QFileDialog>

class QLabel;
struct FileRequest;

// Qt's own file dialog (never the desktop's) set up from a FileRequest: its
// caption, folder and filter, the default suffix, and on request a preview
// beside the file list that shows the picture of the file under the cursor,
// turned upright by its Exif orientation and scaled down to fit; a file that
// is no picture shows "プレビューなし".
class PictureFileDialog : public QFileDialog
{
    Q_OBJECT
public:
    PictureFileDialog(QWidget* parent, const FileRequest& request, AcceptMode mode);

    // Null without a preview.
    QLabel* preview() const { return m_preview; }

private:
    void showPreview(const QString& path);

    QLabel* m_preview = nullptr;
};

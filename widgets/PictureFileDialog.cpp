#include "widgets/PictureFileDialog.h"
#include "core/FileDialogService.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>

namespace {

constexpr int kPreviewSide = 200;
const QString kNoPreview = QStringLiteral("プレビューなし");

} // namespace

PictureFileDialog::PictureFileDialog(QWidget* parent, const FileRequest& request, AcceptMode mode)
    : QFileDialog(parent, request.caption, request.folder, request.filter)
{
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(mode);
    setFileMode(mode == AcceptOpen && !request.mayNotExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!request.defaultSuffix.isEmpty())
        setDefaultSuffix(request.defaultSuffix);
    if (!request.fileName.isEmpty())
        selectFile(request.fileName);
    if (!request.picturePreview)
        return;

    m_preview = new QLabel(kNoPreview, this);
    m_preview->setObjectName(QStringLiteral("picturePreview"));
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setFixedSize(kPreviewSide, kPreviewSide);
    m_preview->setFrameShape(QFrame::StyledPanel);
    // Qt's own dialog lays its parts out on a grid: the list spans the rows
    // of the middle; the preview takes a column of its own to the right.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(m_preview, 1, grid->columnCount(), 1, 1, Qt::AlignTop);
    connect(this, &QFileDialog::currentChanged, this, &PictureFileDialog::showPreview);
}

void PictureFileDialog::showPreview(const QString& path)
{
    QImage picture;
    if (QFileInfo(path).isFile()) {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        const QSize size = reader.size();
        // Decoded small from the start: a JPEG decoder scales while it reads,
        // so a large photo costs little more than its thumbnail.
        if (size.isValid())
            reader.setScaledSize(size.scaled(kPreviewSide, kPreviewSide, Qt::KeepAspectRatio).expandedTo({1, 1}));
        picture = reader.read();
    }
    if (picture.isNull()) {
        m_preview->setPixmap({});
        m_preview->setText(kNoPreview);
        return;
    }
    m_preview->setPixmap(QPixmap::fromImage(
        picture.scaled(m_preview->contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

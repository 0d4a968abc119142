#include "window/JpegPictureView.h"

#include "imaging/JpegCodec.h"
#include "imaging/RasterQImage.h"

#include <QPainter>

JpegPictureView::JpegPictureView(QWidget* parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
}

void JpegPictureView::setJpeg(const QByteArray& jpeg)
{
    if (jpeg == m_jpeg && !m_jpeg.isNull())
        return;
    m_jpeg = jpeg;
    m_fullSize = {};
    m_broken = false;
    m_decodedElsewhere = false;
    m_image = {};
    m_scale = 0;
    m_scaled = {};
    if (!m_jpeg.isEmpty()) {
        try {
            const imaging::JpegInfo info = imaging::readJpegInfo(m_jpeg);
            m_fullSize = QSize(info.width, info.height);
        } catch (const std::exception&) {
            m_broken = true;
        }
    }
    update();
}

void JpegPictureView::showPicture(const QImage& picture, const QSize& fullSize)
{
    m_jpeg = {};
    m_fullSize = picture.isNull() ? QSize() : fullSize;
    m_broken = false;
    m_decodedElsewhere = true;
    m_image = picture;
    m_scale = 0;
    m_scaled = {};
    update();
}

QRect JpegPictureView::targetRect() const
{
    if (m_fullSize.isEmpty())
        return {};
    const QSize fitted = m_fullSize.scaled(size(), Qt::KeepAspectRatio);
    return QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
}

void JpegPictureView::decodeFor(const QSize& target)
{
    if (m_broken || m_decodedElsewhere || m_fullSize.isEmpty() || target.isEmpty())
        return;
    // The largest denominator whose output still has at least the pixels
    // the picture is shown with.
    int scale = 1;
    for (int n : {8, 4, 2}) {
        if ((m_fullSize.width() + n - 1) / n >= target.width() && (m_fullSize.height() + n - 1) / n >= target.height()) {
            scale = n;
            break;
        }
    }
    if (scale == m_scale && !m_image.isNull())
        return;
    try {
        m_image = imaging::toQImage(imaging::decodeJpeg(m_jpeg, scale));
        m_scale = scale;
    } catch (const std::exception&) {
        m_broken = true;
        m_image = {};
    }
    m_scaled = {};
}

QImage JpegPictureView::decodedImage()
{
    decodeFor(targetRect().size());
    return m_image;
}

void JpegPictureView::resizeEvent(QResizeEvent* event)
{
    m_scaled = {};
    QWidget::resizeEvent(event);
}

void JpegPictureView::paintEvent(QPaintEvent*)
{
    const QRect target = targetRect();
    decodeFor(target.size());
    if (m_image.isNull())
        return;
    if (m_scaled.size() != target.size())
        m_scaled = QPixmap::fromImage(m_image.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    QPainter(this).drawPixmap(target.topLeft(), m_scaled);
}

JpegPictureLink::JpegPictureLink(JpegPictureView* view, db::Dataset& dataset, const QString& field,
                                 MessageService& messages)
    : FieldLink(view, dataset, field, messages)
    , m_view(view)
{
    refresh();
}

void JpegPictureLink::showValue(const QVariant& value)
{
    m_view->setJpeg(value.toByteArray());
}

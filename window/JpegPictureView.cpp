#include "window/JpegPictureView.h"

#include "db/Dataset.h"
#include "imaging/JpegCodec.h"

#include <QPainter>
#include <QTimer>

JpegPictureView::JpegPictureView(QWidget* parent, PictureDecoder decode)
    : QWidget(parent)
    , m_cache(std::move(decode))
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
    m_picture = {};
    // The record these were prepared around is left behind.
    m_cache.dropUnmadeExcept(m_jpeg);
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

void JpegPictureView::prepare(const QList<QByteArray>& upcoming)
{
    QList<PictureRequest> requests;
    for (const QByteArray& jpeg : upcoming) {
        if (jpeg.isEmpty())
            continue;
        try {
            const imaging::JpegInfo info = imaging::readJpegInfo(jpeg);
            requests.append({jpeg, targetRect(QSize(info.width, info.height)).size()});
        } catch (const std::exception&) {
            // Not a picture: nothing to prepare; showing it shows nothing.
        }
    }
    m_cache.prepare(requests);
}

void JpegPictureView::showPicture(const QImage& picture, const QSize& fullSize)
{
    m_jpeg = {};
    m_fullSize = picture.isNull() ? QSize() : fullSize;
    m_broken = false;
    m_decodedElsewhere = true;
    m_picture = {};
    m_cache.dropUnmadeExcept({});
    m_picture.decoded = picture;
    update();
}

QRect JpegPictureView::targetRect(const QSize& fullSize) const
{
    if (fullSize.isEmpty())
        return {};
    const QSize fitted = fullSize.scaled(size(), Qt::KeepAspectRatio);
    return QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
}

void JpegPictureView::decodeFor(const QSize& target)
{
    if (m_broken || m_fullSize.isEmpty() || target.isEmpty())
        return;
    if (!m_picture.shown.isNull() && m_picture.shown.size() == target)
        return;
    // A new size that the decoded picture still covers as well as a new
    // decode would (a resize, or a picture decoded elsewhere) is only scaled.
    if (!m_picture.decoded.isNull()
        && (m_decodedElsewhere || imaging::coveringScale(m_fullSize, target) == m_picture.scale)) {
        m_picture.shown = scaledForShow(m_picture.decoded, target);
        return;
    }
    m_picture = m_cache.take(m_jpeg, target);
    if (m_picture.decoded.isNull())
        m_broken = true;
}

QImage JpegPictureView::decodedImage()
{
    decodeFor(targetRect(m_fullSize).size());
    return m_picture.decoded;
}

void JpegPictureView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    update();
}

void JpegPictureView::paintEvent(QPaintEvent*)
{
    const QRect target = targetRect(m_fullSize);
    decodeFor(target.size());
    if (m_picture.shown.isNull())
        return;
    QPainter(this).drawImage(target.topLeft(), m_picture.shown);
}

JpegPictureLink::JpegPictureLink(
    JpegPictureView* view, db::Dataset& dataset, const QString& field, MessageService& messages)
    : FieldLink(view, dataset, field, messages)
    , m_view(view)
{
    refresh();
}

void JpegPictureLink::showValue(const QVariant& value)
{
    m_view->setJpeg(value.toByteArray());
    // Once the move is shown and the program is idle, not during the move.
    if (!m_prepareQueued) {
        m_prepareQueued = true;
        QTimer::singleShot(0, this, &JpegPictureLink::prepareNeighbours);
    }
}

void JpegPictureLink::prepareNeighbours()
{
    m_prepareQueued = false;
    db::Dataset* photos = dataset();
    if (!photos || !photos->isActive() || !m_view->isVisible())
        return;
    // The records a step away, the likeliest to be shown next.
    const int current = photos->recNo() - 1;
    QList<QByteArray> upcoming;
    try {
        for (const int row : {current - 1, current + 1}) {
            if (row >= 0 && row < photos->recordCount())
                upcoming << photos->valueAt(row, field()).toByteArray();
        }
    } catch (const std::exception&) {
        // Reading ahead is only a help: the move itself reports what fails.
    }
    m_view->prepare(upcoming);
}

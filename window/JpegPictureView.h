#pragma once

#include "widgets/FieldLink.h"
#include "window/DecodedPictureCache.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QWidget>

// Shows a JPEG picture held as bytes, scaled to fill the widget with its
// aspect ratio kept, centred, without a border. Pictures are decoded lazily
// at the smallest libjpeg DCT scale (1/8, 1/4, 1/2 or full) that still covers
// the space they are shown in, so a photo of many megapixels on a card of a
// few hundred pixels costs a fraction of a full decode. The pictures of the
// records next to the shown one can be prepared ahead on a thread of the
// view's own; when another picture is set, what was being prepared for the
// one before is dropped, and the view's end waits only for the decode
// running then. Bytes that are no JPEG show nothing.
class JpegPictureView : public QWidget
{
    Q_OBJECT
public:
    // decode makes every picture the view shows (tests count or hold back
    // decodes through it).
    explicit JpegPictureView(QWidget* parent = nullptr, PictureDecoder decode = decodePictureFor);

    // Shows jpeg from the next paint on; pictures being prepared for
    // others are no longer wanted.
    void setJpeg(const QByteArray& jpeg);
    QByteArray jpeg() const { return m_jpeg; }
    // Starts making these pictures ready for this view's present size on
    // the read-ahead thread, so that showing one of them next costs no
    // decode.
    void prepare(const QList<QByteArray>& upcoming);
    // Shows a picture already decoded elsewhere (the photo an import is
    // reading, before it is stored): picture is a reduced copy of a picture
    // of fullSize. The next setJpeg replaces it.
    void showPicture(const QImage& picture, const QSize& fullSize);
    // True when a picture is shown (stored or decoded elsewhere).
    bool hasPicture() const { return !m_broken && !m_fullSize.isEmpty(); }
    // The picture as decoded for the current size; null when there is none.
    QImage decodedImage();
    // The DCT scale denominator of the last decode (0 before any).
    int decodedScale() const { return m_picture.scale; }

    QSize sizeHint() const override { return {400, 300}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Where a picture of fullSize is drawn: fitted, centred.
    QRect targetRect(const QSize& fullSize) const;
    void decodeFor(const QSize& target);

    QByteArray m_jpeg;
    QSize m_fullSize;
    bool m_broken = false;
    bool m_decodedElsewhere = false;
    DecodedPicture m_picture;
    DecodedPictureCache m_cache;
};

// Binds a JpegPictureView to a binary blob field (GAZOU). Read-only: the
// picture changes through the import and rotation commands. While the view
// is visible, the pictures of the previous and the next record are
// prepared ahead once the program is idle after a move.
class JpegPictureLink : public FieldLink
{
    Q_OBJECT
public:
    JpegPictureLink(JpegPictureView* view, db::Dataset& dataset, const QString& field, MessageService& messages);

protected:
    void showValue(const QVariant& value) override;
    void setEditable(bool) override { }

private:
    void prepareNeighbours();

    JpegPictureView* m_view;
    bool m_prepareQueued = false;
};

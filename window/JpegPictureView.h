#pragma once

#include "widgets/FieldLink.h"

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QWidget>

// Shows a JPEG picture held as bytes, scaled to fill the widget with its
// aspect ratio kept, centred, without a border. Pictures are decoded lazily
// at the smallest libjpeg DCT scale (1/8, 1/4, 1/2 or full) that still covers
// the space they are shown in, so a photo of many megapixels on a card of a
// few hundred pixels costs a fraction of a full decode. Bytes that are no
// JPEG show nothing.
class JpegPictureView : public QWidget
{
    Q_OBJECT
public:
    explicit JpegPictureView(QWidget* parent = nullptr);

    void setJpeg(const QByteArray& jpeg);
    QByteArray jpeg() const { return m_jpeg; }
    // Shows a picture already decoded elsewhere (the photo an import is
    // reading, before it is stored): picture is a reduced copy of a picture
    // of fullSize. The next setJpeg replaces it.
    void showPicture(const QImage& picture, const QSize& fullSize);
    // True when a picture is shown (stored or decoded elsewhere).
    bool hasPicture() const { return !m_broken && !m_fullSize.isEmpty(); }
    // The picture as decoded for the current size; null when there is none.
    QImage decodedImage();
    // The DCT scale denominator of the last decode (0 before any).
    int decodedScale() const { return m_scale; }

    QSize sizeHint() const override { return {400, 300}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect targetRect() const;
    void decodeFor(const QSize& target);

    QByteArray m_jpeg;
    QSize m_fullSize;
    bool m_broken = false;
    bool m_decodedElsewhere = false;
    QImage m_image;
    int m_scale = 0;
    QPixmap m_scaled;
};

// Binds a JpegPictureView to a binary blob field (GAZOU). Read-only: the
// picture changes through the import and rotation commands.
class JpegPictureLink : public FieldLink
{
    Q_OBJECT
public:
    JpegPictureLink(JpegPictureView* view, db::Dataset& dataset, const QString& field, MessageService& messages);

protected:
    void showValue(const QVariant& value) override;
    void setEditable(bool) override {}

private:
    JpegPictureView* m_view;
};

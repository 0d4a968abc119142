#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>

#include <future>

// A JPEG picture made ready to show in a space of a given size: decoded at
// the smallest libjpeg DCT scale (1/8, 1/4, 1/2 or full) that still covers
// the space, then smoothly scaled to fill it. Both images are null for
// bytes that are no JPEG.
struct DecodedPicture
{
    QImage decoded;  // as decoded, RGB888
    int scale = 0;   // its DCT scale denominator
    QImage shown;    // scaled to the space, ready to draw
};

// decoded smoothly scaled to space, in the format drawn fastest.
QImage scaledForShow(const QImage& decoded, const QSize& space);

// Never throws; bad bytes give an empty DecodedPicture.
DecodedPicture decodePictureFor(const QByteArray& jpeg, const QSize& space);

// The last few pictures made for a picture view, some of them made ahead on
// a worker thread: the records next to the one shown are prepared while the
// user looks at it, so that moving to one of them costs no decode.
// Used from the GUI thread only; the worker touches nothing but its own
// copies of the bytes and its result.
class DecodedPictureCache
{
public:
    // Starts making jpeg's picture for space on a worker thread, unless it
    // is made or being made already.
    void prepare(const QByteArray& jpeg, const QSize& space);
    // jpeg's picture for space: what prepare() made (waiting for it when it
    // is still being made), or made now.
    DecodedPicture take(const QByteArray& jpeg, const QSize& space);

private:
    struct Entry
    {
        QByteArray jpeg;
        QSize space;
        std::shared_future<DecodedPicture> picture;
    };
    // Index of the entry for jpeg at space, -1 when there is none.
    qsizetype find(const QByteArray& jpeg, const QSize& space) const;
    void keep(Entry entry);

    // Newest last; the current picture and its two neighbours, and a spare.
    static constexpr int kKept = 4;
    QList<Entry> m_entries;
};

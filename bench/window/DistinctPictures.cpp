/*
 * Makes a range of catalogue pictures differ in their bytes by putting a comment segment that
 * carries the record number right after the JPEG start marker; makePicturesDistinct walks the
 * records and writes each tagged copy back.
 */
#include "bench/window/DistinctPictures.h"

#include "catalogue/CatalogueColumns.h"
#include "db/Dataset.h"

#include <stdexcept>

QByteArray taggedJpeg(const QByteArray& jpeg, const QByteArray& tag)
{
    if (jpeg.size() < 4 || quint8(jpeg[0]) != 0xFF || quint8(jpeg[1]) != 0xD8)
        throw std::invalid_argument("taggedJpeg: the bytes do not start with a JPEG start marker");
    if (tag.size() > 0xFFFF - 2)
        throw std::invalid_argument("taggedJpeg: the tag does not fit a comment segment");
    // Tag "record 7" is 8 bytes, so length is 10 and the segment 12 bytes.
    const int length = int(tag.size()) + 2; // the length field counts itself
    QByteArray segment;
    segment.reserve(length + 2);
    segment.append(char(0xFF)).append(char(0xFE)).append(char(length >> 8)).append(char(length & 0xFF)).append(tag);
    QByteArray out = jpeg;
    // Inserted at offset 2, right after the start marker; all later bytes shift by the segment's
    // size.
    out.insert(2, segment);
    return out;
}

int makePicturesDistinct(db::Dataset& catalogue, int first, int last)
{
    const QString field = catalogue::col::GAZOU;
    int rewritten = 0;
    for (int recNo = first; recNo <= last; ++recNo) {
        catalogue.setRecNo(recNo);
        const QByteArray jpeg = catalogue.value(field).toByteArray();
        // Records without a picture are left alone and not counted.
        if (jpeg.isEmpty())
            continue;
        catalogue.edit();
        catalogue.setValue(field, taggedJpeg(jpeg, "record " + QByteArray::number(recNo)));
        catalogue.post();
        ++rewritten;
    }
    return rewritten;
}

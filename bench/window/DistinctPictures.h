#pragma once

#include <QByteArray>

namespace db {
class Dataset;
}

// The generator stores the same JPEG bytes in every row, and the card's
// picture view rightly skips decoding bytes it already shows; a real
// catalogue has a different photo in each record. These make the pictures
// of a range of records differ in their bytes while decoding to the same
// pixels at the same cost.

// jpeg with a comment segment naming `tag` right after its start marker.
// Throws std::invalid_argument when jpeg does not start like a JPEG.
QByteArray taggedJpeg(const QByteArray& jpeg, const QByteArray& tag);

// Rewrites GAZOU of records first..last (1-based, both included) of the open
// catalogue dataset, where it holds a picture, with that picture tagged by
// its record number; posts each row. Leaves the dataset on record last.
// Returns how many records were rewritten.
int makePicturesDistinct(db::Dataset& catalogue, int first, int last);

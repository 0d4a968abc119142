#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// Rows numbered from 1 in the order the generator adds them, both ends
// included.
struct PictureRange
{
    int first = 1;
    int last = 1;
};

struct GeneratorOptions
{
    int rowCount = 100'000;
    // Every pictureEvery-th row gets a picture; 0 for none. A picture in
    // each of 100,000 rows makes a 30 GB file and takes minutes to write,
    // while reading the scalar columns does not depend on it.
    int pictureEvery = 100;
    // Rows that get a picture whatever pictureEvery says.
    std::optional<PictureRange> pictureRows;
    quint32 seed = 1;
    // Rows per committed transaction.
    int batchSize = 5'000;
};

// Throws std::invalid_argument for a negative row count or picture
// interval, a batch size below 1, or a picture range not within 1..rowCount.
void checkGeneratorOptions(const GeneratorOptions& options);

// Adds options.rowCount realistic rows (see SampleRowMaker) to the catalogue
// at path, an existing file made by createCatalogue, and fills the
// photographer, theme and keyword lists with the words the rows use when the
// theme list is empty. Rows go in through one prepared INSERT, committed
// once per batch, with forced writes off for the fill and on again after it
// (also when it fails), as a new catalogue has them. Pictures are one real
// JPEG of about 250 KB (samplePictureJpeg), stored anew in each row that
// gets one.
//
// In a catalogue that was empty, row n of the generator is record n of the
// catalogue dataset, since the rows come in ascending shooting date.
//
// Checks the options first (checkGeneratorOptions); throws
// db::DatabaseError when the database refuses.
void fillCatalogue(const QString& path, const GeneratorOptions& options);

/*
 * Fills an existing catalogue file with generated rows for the benchmarks. fillCatalogue checks
 * the options, switches forced writes off, and calls insertRows. insertRows fills the
 * photographer, theme and keyword lists when THEME is empty, then prepares one INSERT with a
 * placeholder per column of insertColumns. It binds each SampleRowMaker row through rowValues,
 * whose order must match insertColumns, and commits every batchSize rows. Forced writes are
 * switched back on afterwards, and also when the fill throws.
 */
#include "bench/catalogue/CatalogueGenerator.h"
#include "catalogue/CatalogueColumns.h"
#include "bench/catalogue/ForcedWrites.h"
#include "bench/catalogue/SamplePicture.h"
#include "bench/catalogue/SampleRows.h"
#include "bench/catalogue/SampleVocabulary.h"
#include "catalogue/ConnectionParameters.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <stdexcept>

namespace {

// A row gets a picture inside the explicit range or on every multiple of pictureEvery. With a
// range of {3, 5} and pictureEvery = 100, rows 3, 4, 5, 100, 200 and so on get one. The
// pictureEvery > 0 test keeps the modulo from dividing by zero.
bool hasPicture(const GeneratorOptions& o, int rowNumber)
{
    if (o.pictureRows && rowNumber >= o.pictureRows->first && rowNumber <= o.pictureRows->last)
        return true;
    return o.pictureEvery > 0 && rowNumber % o.pictureEvery == 0;
}

// A null string becomes SQL NULL, while an empty but non-null string is stored as an empty string.
QVariant orNull(const QString& text)
{
    return text.isNull() ? QVariant() : QVariant(text);
}

QVariant orNull(const QDate& date)
{
    return date.isValid() ? QVariant(date) : QVariant();
}

// A fresh statement per call, with parameters bound by position from 0.
void execute(db::Transaction& transaction, const QString& sql, const QVariantList& params)
{
    db::Statement statement(transaction);
    statement.setSql(sql);
    for (int i = 0; i < params.size(); ++i)
        statement.setParam(i, params[i]);
    statement.execute();
}

// The statement is closed before it is returned from.
bool themeListIsEmpty(db::Transaction& transaction)
{
    db::Statement count(transaction);
    count.setSql(QStringLiteral("SELECT COUNT(*) FROM THEME"));
    count.execQuery();
    const bool empty = count.value(0).toInt() == 0;
    count.close();
    return empty;
}

// DISPORDER is each entry's index in its list. Keywords are numbered from 0 within their theme and
// stored with that theme's name.
void fillLists(db::Transaction& transaction)
{
    const QStringList& people = samplePhotographers();
    for (int i = 0; i < people.size(); ++i)
        execute(
            transaction, QStringLiteral("INSERT INTO SATUEISHA (DISPORDER, SATUEISHA) VALUES (?, ?)"), {i, people[i]});
    const QList<SampleTheme>& themes = sampleThemes();
    for (int i = 0; i < themes.size(); ++i) {
        execute(
            transaction, QStringLiteral("INSERT INTO THEME (DISPORDER, THEME) VALUES (?, ?)"), {i, themes[i].theme});
        for (int k = 0; k < themes[i].keywords.size(); ++k)
            execute(transaction, QStringLiteral("INSERT INTO KEYWORD (DISPORDER, THEME, KEYWORD) VALUES (?, ?, ?)"),
                {k, themes[i].theme, themes[i].keywords[k]});
    }
}

// The INSERT's columns, in the order SampleRow values are bound.
const QStringList& insertColumns()
{
    using namespace catalogue;
    // The list is built once. Its 23 names must stay in the same order as the 23 values of
    // rowValues; GAZOU is the ninth column, matching picture.
    static const QStringList columns = {
        col::SATUEIBI,
        col::SATUEISHA,
        col::SATUEITI,
        col::THEME,
        col::KEYWORD,
        col::TITLE,
        col::HOZONBI,
        col::SATUEIYOUSI,
        col::GAZOU,
        col::DIRNAME,
        col::FILENAME,
        col::MAKER,
        col::CAMERA,
        col::OUBOSAKI,
        col::OUBOBI,
        col::OUBOTHEME,
        col::OUBOTITLE,
        col::SIMEKIRIBI,
        col::BIKOU,
        col::OKINIIRI,
        col::JUUYOU,
        col::OUBOSAKUHINKA,
        col::REGISTRANT,
    };
    return columns;
}

// satueibi and the three marks go in as they are, since the marks may already be NULL.
QVariantList rowValues(const SampleRow& r, const QVariant& picture)
{
    return {
        r.satueibi,
        orNull(r.satueisha),
        orNull(r.satueiti),
        orNull(r.theme),
        orNull(r.keyword),
        orNull(r.title),
        orNull(r.hozonbi),
        orNull(r.satueiyousi),
        picture,
        orNull(r.dirname),
        orNull(r.filename),
        orNull(r.maker),
        orNull(r.camera),
        orNull(r.oubosaki),
        orNull(r.oubobi),
        orNull(r.oubotheme),
        orNull(r.oubotitle),
        orNull(r.simekiribi),
        orNull(r.bikou),
        r.okiniiri,
        r.juuyou,
        r.oubosakuhinka,
        orNull(r.registrant),
    };
}

void insertRows(const QString& path, const GeneratorOptions& options)
{
    db::Connection connection;
    connection.setDatabaseName(path);
    connection.setParameters(catalogueConnectionParameters());
    connection.open();
    db::Transaction transaction(connection);

    if (themeListIsEmpty(transaction))
        fillLists(transaction);

    // There is one "?" per column, 23 in all.
    QStringList marks;
    for (qsizetype i = 0; i < insertColumns().size(); ++i)
        marks << QStringLiteral("?");
    db::Statement insert(transaction);
    insert.setSql(
        QStringLiteral("INSERT INTO TAVOLIN (%1) VALUES (%2)").arg(insertColumns().join(u','), marks.join(u',')));

    // The JPEG is only encoded when some row can get it. If pictureEvery exceeds rowCount, for
    // example 100 with 50 rows, no multiple of it falls in 1..rowCount.
    const bool anyPicture
        = options.pictureRows || (options.pictureEvery > 0 && options.pictureEvery <= options.rowCount);
    // One QVariant holding the picture bytes is bound for every row that gets a picture.
    const QVariant picture = anyPicture ? QVariant(samplePictureJpeg()) : QVariant();

    SampleRowMaker maker(options.seed, options.rowCount);
    for (int n = 1; n <= options.rowCount; ++n) {
        const QVariantList values = rowValues(maker.next(), hasPicture(options, n) ? picture : QVariant());
        for (int i = 0; i < values.size(); ++i)
            insert.setParam(i, values[i]);
        insert.execute();
        if (n % options.batchSize == 0)
            transaction.commit();
    }
    transaction.commit();
    connection.close();
}

} // namespace

// A row count of 0 passes, but then no picture range can, since last must not exceed rowCount.
void checkGeneratorOptions(const GeneratorOptions& o)
{
    if (o.rowCount < 0)
        throw std::invalid_argument("generator options: negative row count");
    if (o.pictureEvery < 0)
        throw std::invalid_argument("generator options: negative picture interval");
    if (o.batchSize < 1)
        throw std::invalid_argument("generator options: batch size must be at least 1");
    if (o.pictureRows
        && (o.pictureRows->first < 1 || o.pictureRows->last < o.pictureRows->first || o.pictureRows->last > o.rowCount))
        throw std::invalid_argument("generator options: picture range must lie within 1..rowCount");
}

void fillCatalogue(const QString& path, const GeneratorOptions& options)
{
    checkGeneratorOptions(options);
    setForcedWrites(path, false);
    try {
        insertRows(path, options);
    } catch (...) {
        // Leave the file as safe as it was, whatever stopped the fill.
        try {
            // A failure while switching forced writes back on is swallowed, so the exception that
            // stopped the fill is the one rethrown.
            setForcedWrites(path, true);
        } catch (const std::exception&) {
        }
        throw;
    }
    setForcedWrites(path, true);
}

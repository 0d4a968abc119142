/*
 * Generates catalogue rows from the sample vocabulary with one seeded random engine, so the same
 * seed and row count give the same rows in the same order. A clock moves forward by a random gap
 * before each row, which keeps shooting times strictly ascending.
 */
#include "bench/catalogue/SampleRows.h"
#include "bench/catalogue/SampleVocabulary.h"

#include <QStringList>

namespace {

// About twenty years in seconds, leap days ignored: 630,720,000.
constexpr qint64 kSpanSeconds = 20LL * 365 * 24 * 3600;

} // namespace

// The mean gap spreads rowCount rows over the span, with a minimum of 2 seconds. For 100,000 rows
// it is 630,720,000 / 100,000 = 6,307 seconds. qMax(1, rowCount) keeps a count of 0 from dividing
// by zero.
SampleRowMaker::SampleRowMaker(quint32 seed, int rowCount)
    : m_random(seed)
    , m_clock(QDate(2004, 1, 1), QTime(6, 0), Qt::UTC)
    , m_meanGapSeconds(qMax<qint64>(2, kSpanSeconds / qMax(1, rowCount)))
{ }

// size must be at least 1, since the range is 0..size-1.
int SampleRowMaker::pick(int size)
{
    return int(std::uniform_int_distribution<int>(0, size - 1)(m_random));
}

bool SampleRowMaker::chance(int oneIn)
{
    return pick(oneIn) == 0;
}

// The result is 1 with a chance of 1 in oneIn; otherwise 0 and NULL are equally likely. mark(10)
// gives 1 for 10% of rows, 0 for 45% and NULL for 45%.
QVariant SampleRowMaker::mark(int oneIn)
{
    if (chance(oneIn))
        return 1;
    return chance(2) ? QVariant(0) : QVariant();
}

SampleRow SampleRowMaker::next()
{
    ++m_made;
    // Gaps of at least a second keep the order strict, so no two rows tie.
    m_clock = m_clock.addSecs(1 + std::uniform_int_distribution<qint64>(0, 2 * m_meanGapSeconds - 2)(m_random));

    SampleRow row;
    row.satueibi = m_clock;
    const QDate shot = m_clock.date();

    const int person = pick(int(samplePhotographers().size()));
    row.satueisha = samplePhotographers()[person];
    // The registrant is the next photographer in the list, wrapping from the last one to the
    // first.
    row.registrant = samplePhotographers()[(person + 1) % samplePhotographers().size()];
    row.satueiti = samplePlaces()[pick(int(samplePlaces().size()))];
    const SampleTheme& theme = sampleThemes()[pick(int(sampleThemes().size()))];
    row.theme = theme.theme;
    row.keyword = theme.keywords[pick(int(theme.keywords.size()))];
    row.title = sampleTitleMoods()[pick(int(sampleTitleMoods().size()))]
        + sampleTitleSubjects()[pick(int(sampleTitleSubjects().size()))];
    // A third of the titles get a suffix " その1" to " その9".
    if (chance(3))
        row.title += QStringLiteral(" その%1").arg(1 + pick(9));
    row.hozonbi = shot.addDays(pick(30));

    QStringList summary;
    // Each summary joins 1 to 3 sentences, with no separator between them.
    for (int n = 1 + pick(3); n > 0; --n)
        summary << sampleSummarySentences()[pick(int(sampleSummarySentences().size()))];
    row.satueiyousi = summary.join(QString());
    if (chance(3))
        row.bikou = sampleNoteSentences()[pick(int(sampleNoteSentences().size()))];

    row.dirname = QStringLiteral("/home/%1/ピクチャ/写真/%2年/%3 %4")
                      .arg(QStringLiteral("写真家"), QString::number(shot.year()),
                          shot.toString(QStringLiteral("MM月dd日")), row.satueiti);
    // The row number is zero-padded to six digits, so row 42 gives "<keyword>_000042.JPG".
    row.filename = QStringLiteral("%1_%2.JPG").arg(row.keyword).arg(m_made, 6, 10, QLatin1Char('0'));
    const int maker = pick(int(sampleMakers().size()));
    row.maker = sampleMakers()[maker];
    // The same maker index selects the camera list, so every camera belongs to its maker.
    row.camera = sampleCameras()[maker][pick(int(sampleCameras()[maker].size()))];

    row.okiniiri = mark(10);
    row.juuyou = mark(20);
    row.oubosakuhinka = mark(5);
    // Contest fields are only filled for rows marked 1. The entry date falls 10 to 119 days after
    // the shot, and the deadline 0 to 14 days after the entry date.
    if (row.oubosakuhinka.toInt() == 1) {
        row.oubosaki = sampleContests()[pick(int(sampleContests().size()))];
        row.oubobi = shot.addDays(10 + pick(110));
        row.simekiribi = row.oubobi.addDays(pick(15));
        row.oubotheme = sampleContestThemes()[pick(int(sampleContestThemes().size()))];
        row.oubotitle = QStringLiteral("「%1」").arg(row.title);
    }
    return row;
}

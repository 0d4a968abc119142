/*
 * Checks the catalogue's display formatting of dates, times and field values by calling
 * formatDateTime, formatDate and displayText directly with table-driven rows. The format codes are
 * case-insensitive letters such as yyyy, m, d, ddd, hh, n, ss and zzz. The m code means minutes
 * after an hour code or before a seconds code, and month otherwise. Weekday names are Japanese
 * whatever the default QLocale is, and a null value or empty format has its own fixed result.
 */
#include "catalogue/DisplayFormat.h"

#include <QLocale>
#include <QTest>

class tst_DisplayFormat : public QObject
{
    Q_OBJECT

private slots:
    void dateTimes_data();
    void dateTimes();
    void weekdayIsJapaneseWhateverTheSystemLocale();
    void fieldValues_data();
    void fieldValues();
};

// clang-format off
void tst_DisplayFormat::dateTimes_data()
{
    QTest::addColumn<QDateTime>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");

    // Values are made in UTC, so no local time zone shift can change the expected hour or date.
    const auto at = [](int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
        return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
    };
    const QString shooting = QStringLiteral("yyyy年m月d日(ddd) hh:mm:ss");
    QTest::newRow("shooting date, Saturday")         << at(2024, 6, 1, 9, 5, 7)    << shooting << "2024年6月1日(土) 09:05:07";
    QTest::newRow("shooting date, two-digit parts")  << at(2023, 12, 31, 23, 59, 58) << shooting << "2023年12月31日(日) 23:59:58";
    QTest::newRow("shooting date, midnight")         << at(2024, 2, 29)            << shooting << "2024年2月29日(木) 00:00:00";
    QTest::newRow("date stored")                     << at(2024, 6, 1, 18, 30)     << "yyyy/m/d"      << "2024/6/1";
    QTest::newRow("entry date with weekday")         << at(2024, 11, 3)            << "yyyy/m/d(ddd)" << "2024/11/3(日)";
    // In "yyyy/mm/dd hh:mm:ss" the first mm is the month and the second is minutes, because it
    // follows hh.
    QTest::newRow("edit mask: mm after hh is minutes") << at(2024, 6, 1, 9, 5, 7)  << "yyyy/mm/dd hh:mm:ss" << "2024/06/01 09:05:07";
    QTest::newRow("mm before ss is minutes")         << at(2024, 6, 1, 9, 5, 7)    << "mm:ss"         << "05:07";
    // n always means minutes, and single-letter codes are not padded: 9:05:07 becomes "9:5:7".
    QTest::newRow("n is minutes")                    << at(2024, 6, 1, 9, 5, 7)    << "h:n:s"         << "9:5:7";
    QTest::newRow("long weekday")                    << at(2024, 6, 3)             << "dddd"          << "月曜日";
    QTest::newRow("two-digit year")                  << at(2009, 1, 2)             << "yy/mm/dd"      << "09/01/02";
    // yyyy always gives four digits, so the year 987 is padded to "0987".
    QTest::newRow("year below 1000 keeps 4 digits")  << at(987, 7, 4)              << "yyyy/m/d"      << "0987/7/4";
    // Upper-case codes behave like lower-case ones, and MM after HH still means minutes, giving
    // "09:05".
    QTest::newRow("codes in either case")       << at(2024, 6, 1, 9, 5, 7)    << "YYYY/M/D HH:MM" << "2024/6/1 09:05";
    // Text inside single or double quotes is copied as it is, so the quoted m is not read as a
    // month.
    QTest::newRow("quoted text is copied")           << at(2024, 6, 1)             << "'day' d \"m\"" << "day 1 m";
    // zzz gives milliseconds in three digits: 45 becomes "045".
    QTest::newRow("milliseconds")                    << QDateTime(QDate(2024, 6, 1), QTime(1, 2, 3, 45), Qt::UTC) << "ss.zzz" << "03.045";
    QTest::newRow("null shows nothing")              << QDateTime()                << shooting        << "";
}
// clang-format on

void tst_DisplayFormat::dateTimes()
{
    QFETCH(QDateTime, value);
    QFETCH(QString, format);
    QTEST(formatDateTime(value, format), "expected");
}

void tst_DisplayFormat::weekdayIsJapaneseWhateverTheSystemLocale()
{
    // The previous default locale is saved and restored before the comparison, so a failure cannot
    // leave the English default in place for later tests.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString text = formatDate(QDate(2024, 6, 1), QStringLiteral("yyyy/m/d(ddd)"));
    QLocale::setDefault(before);
    QCOMPARE(text, QStringLiteral("2024/6/1(土)"));
}

// clang-format off
void tst_DisplayFormat::fieldValues_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");

    QTest::newRow("date in its format")          << QVariant(QDate(2024, 6, 1)) << "yyyy/m/d(ddd)" << "2024/6/1(土)";
    // With an empty format, a date falls back to zero-padded "yyyy/MM/dd" and a timestamp also
    // gets "hh:mm:ss".
    QTest::newRow("date without format")         << QVariant(QDate(2024, 6, 1)) << ""              << "2024/06/01";
    QTest::newRow("timestamp without format")
        << QVariant(QDateTime(QDate(2024, 6, 1), QTime(9, 5, 7), Qt::UTC)) << "" << "2024/06/01 09:05:07";
    QTest::newRow("null")                        << QVariant()                  << "yyyy/m/d"      << "";
    QTest::newRow("text unchanged")              << QVariant(QStringLiteral("花火")) << ""         << "花火";
    // Values that are not dates are turned into plain text; the format is not applied to them.
    QTest::newRow("number as text")              << QVariant(1)                 << ""              << "1";
}
// clang-format on

void tst_DisplayFormat::fieldValues()
{
    QFETCH(QVariant, value);
    QFETCH(QString, format);
    QTEST(displayText(value, format), "expected");
}

QTEST_GUILESS_MAIN(tst_DisplayFormat)
#include "tst_displayformat.moc"

// Tests of the reader's value types: TExifRational, the error texts and the
// Exif date-time text.
#include "exif/ExifDateText.h"
#include "exif/ExifError.h"
#include "exif/ExifRational.h"

#include <QtTest>

#include <limits>

// Tests of TExifRational, the error texts and ParseExifDateTime, in separate data-driven slots.
class TestExifValues : public QObject
{
    Q_OBJECT

private slots:
    void rationalText_data();
    void rationalText();
    void rationalValue_data();
    void rationalValue();
    void rationalWithoutValue();
    void errorTexts_data();
    void errorTexts();
    void dateText_data();
    void dateText();
};

// clang-format off
void TestExifValues::rationalText_data()
{
    // The smallest qint32 checks that moving a sign does not overflow: -2147483648 has no positive
    // 32-bit counterpart, yet both parts print as 2147483648.
    constexpr qint32 min = std::numeric_limits<qint32>::min();
    QTest::addColumn<qint32>("numerator");
    QTest::addColumn<qint32>("denominator");
    QTest::addColumn<QString>("text");
    QTest::newRow("1 over 250") << 1 << 250 << "1/250";
    QTest::newRow("negative numerator") << -1 << 3 << "-1/3";
    // Text moves any sign onto the numerator, so 1/-3 prints as -1/3; two minus signs cancel, and
    // -2/-4 prints as 2/4 without being reduced.
    QTest::newRow("negative denominator") << 1 << -3 << "-1/3";
    QTest::newRow("both negative") << -2 << -4 << "2/4";
    QTest::newRow("zero numerator") << 0 << 5 << "0/5";
    // A zero denominator still has a text, though Value refuses it.
    QTest::newRow("zero denominator") << 7 << 0 << "7/0";
    QTest::newRow("smallest 32-bit numerator") << min << 1 << "-2147483648/1";
    QTest::newRow("smallest 32-bit both") << min << min << "2147483648/2147483648";
}
// clang-format on

void TestExifValues::rationalText()
{
    QFETCH(qint32, numerator);
    QFETCH(qint32, denominator);
    QFETCH(QString, text);
    const TExifRational r(numerator, denominator);
    // Text normalises the signs, but Namerator and Denominator give back the parts exactly as
    // stored, e.g. 1 and -3 for "-1/3".
    QCOMPARE(r.Text(), text);
    QCOMPARE(r.Namerator(), numerator);
    QCOMPARE(r.Denominator(), denominator);
}

// clang-format off
void TestExifValues::rationalValue_data()
{
    QTest::addColumn<qint32>("numerator");
    QTest::addColumn<qint32>("denominator");
    QTest::addColumn<double>("value");
    // Value divides in double precision, so -2/-4 gives 0.5 and 0/9 gives 0.0; QCOMPARE on doubles
    // allows for rounding.
    QTest::newRow("quarter") << 1 << 4 << 0.25;
    QTest::newRow("minus a third") << -1 << 3 << -1.0 / 3;
    QTest::newRow("both negative") << -2 << -4 << 0.5;
    QTest::newRow("zero") << 0 << 9 << 0.0;
}
// clang-format on

void TestExifValues::rationalValue()
{
    QFETCH(qint32, numerator);
    QFETCH(qint32, denominator);
    QFETCH(double, value);
    QCOMPARE(TExifRational(numerator, denominator).Value(), value);
}

void TestExifValues::rationalWithoutValue()
{
    // A default-constructed TExifRational also counts as denominator 0. Each of these raises on
    // Value with the fixed message instead of returning infinity or NaN.
    for (const TExifRational& r : {TExifRational(1, 0), TExifRational(0, 0), TExifRational()}) {
        try {
            r.Value();
            QFAIL("a rational with denominator 0 gave a value");
        } catch (const EExifError& e) {
            QCOMPARE(e.message(), QStringLiteral("TExifInfo: 分母が0の有理数には値がありません"));
        }
    }
    // Assign copies both parts, after which operator== holds.
    TExifRational target(1, 2);
    target.Assign(TExifRational(-3, 7));
    QCOMPARE(target, TExifRational(-3, 7));
}

// clang-format off
void TestExifValues::errorTexts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    // Codes -1 to -8 each have their own text; any code outside that range, on either side, gives
    // the unknown-error text.
    QTest::newRow("-1") << -1 << "ファイルが見つかりません";
    QTest::newRow("-2") << -2 << "Exif、またはDCF形式ではありません";
    QTest::newRow("-3") << -3 << "ユーザコメントは不明な形式です";
    QTest::newRow("-4") << -4 << "ASCII文字以外は書き込みできません";
    QTest::newRow("-5") << -5 << "不正なストリーム";
    QTest::newRow("-6") << -6 << "不正なインデックス";
    QTest::newRow("-7") << -7 << "タグが見つかりません";
    QTest::newRow("-8") << -8 << "日時は不明です";
    QTest::newRow("-9 is unknown") << -9 << "不明なエラーです";
    QTest::newRow("0 is unknown") << 0 << "不明なエラーです";
}
// clang-format on

void TestExifValues::errorTexts()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QCOMPARE(ExifErrorText(code), text);
    // fromCode keeps the code. message() and the UTF-8 bytes of what() are both the text behind
    // the "TExifInfo: " prefix.
    const EExifError error = EExifError::fromCode(code);
    QCOMPARE(error.errorCode(), code);
    QCOMPARE(error.message(), "TExifInfo: " + text);
    QCOMPARE(QString::fromUtf8(error.what()), "TExifInfo: " + text);
}

// clang-format off
void TestExifValues::dateText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected"); // invalid: EExifError -8

    const QDateTime none;
    // The fields are taken from the fixed places of the 19-character form "YYYY:MM:DD HH:MM:SS".
    QTest::newRow("Exif form") << "2009:01:02 03:04:05" << QDateTime(QDate(2009, 1, 2), QTime(3, 4, 5));
    QTest::newRow("separators are not examined")
        << "2009/01/02-03:04:05" << QDateTime(QDate(2009, 1, 2), QTime(3, 4, 5));
    QTest::newRow("blanks inside fields are trimmed")
        << " 999: 1: 2  3: 4: 5" << QDateTime(QDate(999, 1, 2), QTime(3, 4, 5));
    QTest::newRow("plus sign") << "2009:+1:02 03:04:05" << QDateTime(QDate(2009, 1, 2), QTime(3, 4, 5));
    // Only the first 19 characters count.
    QTest::newRow("text after the seconds is ignored")
        << "2009:01:02 03:04:05 JST" << QDateTime(QDate(2009, 1, 2), QTime(3, 4, 5));
    QTest::newRow("leap day") << "2016:02:29 23:59:59" << QDateTime(QDate(2016, 2, 29), QTime(23, 59, 59));
    QTest::newRow("empty") << "" << none;
    QTest::newRow("no colon") << "2009/01/02 03.04.05" << none;
    // Text that ends before the time fields gives no date.
    QTest::newRow("date only") << "2009:01:02" << none;
    QTest::newRow("letters in a field") << "2009:AB:02 03:04:05" << none;
    QTest::newRow("blank fields") << "    :  :     :  :  " << none;
    // -1 becomes 65535, which is no month.
    QTest::newRow("minus one is 65535") << "2009:-1:02 03:04:05" << none;
    // The numbers must form a real date and time: month 0, hour 24, second 60 and days past the
    // month's end are all refused, and 29 February passes only in a leap year.
    QTest::newRow("all zero") << "0000:00:00 00:00:00" << none;
    QTest::newRow("hour 24") << "2009:01:02 24:00:00" << none;
    QTest::newRow("second 60") << "2009:01:02 23:59:60" << none;
    QTest::newRow("31 February") << "2009:02:31 00:00:00" << none;
    QTest::newRow("29 February of a common year") << "2015:02:29 00:00:00" << none;
}
// clang-format on

void TestExifValues::dateText()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    // Rows with a valid expected value must parse to it; the rest must raise DateUnknown with its
    // fixed message.
    if (expected.isValid()) {
        QCOMPARE(ParseExifDateTime(text), expected);
        return;
    }
    try {
        ParseExifDateTime(text);
        QFAIL("the text gave a date");
    } catch (const EExifError& e) {
        QCOMPARE(e.errorCode(), ExifErrorCode::DateUnknown);
        QCOMPARE(e.message(), QStringLiteral("TExifInfo: 日時は不明です"));
    }
}

QTEST_GUILESS_MAIN(TestExifValues)
#include "tst_exifvalues.moc"

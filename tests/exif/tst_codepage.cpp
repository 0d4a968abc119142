// Tests of the 8-bit code pages of Exif texts: CP932, UTF-8 detection and
// ISO-2022-JP as code page 50220 writes it.
#include "exif/CodePage.h"

#include <QtTest>

namespace {

// Lets rows write their expected text as UTF-8 source literals; QString::fromUtf8 reads the bytes
// as UTF-8 whatever the compiler's execution character set is.
QString u(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

// Qt Test runs each private slot; a slot ending in _data fills the rows for the slot of the same
// name, which then runs once per row and reads it with QFETCH.
class TestCodePage : public QObject
{
    Q_OBJECT

private slots:
    void decodeExifText_data();
    void decodeExifText();
    void cp932RoundTrip_data();
    void cp932RoundTrip();
    void cp932Unrepresentable();
    void decodeIso2022Jp_data();
    void decodeIso2022Jp();
    void encodeIso2022Jp_data();
    void encodeIso2022Jp();
};

// clang-format off
void TestCodePage::decodeExifText_data()
{
    // Each row pairs raw Exif bytes with the exact QString that decodeExifText must return for
    // them.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("ASCII") << QByteArray("Canon EOS") << "Canon EOS";
    QTest::newRow("backslash and tilde stay ASCII") << QByteArray("a\\b~c") << "a\\b~c";
    {
        // Pure ASCII skips the converter; it must give what CP932 gives.
        QByteArray all;
        QString expected;
        // Covers bytes 0x01 to 0x7F, 127 in all, each expected back as the code point of the same
        // value; byte 0 has its own row below.
        for (int b = 1; b < 0x80; ++b) {
            all.append(char(b));
            expected.append(QChar(b));
        }
        QTest::newRow("every ASCII byte is itself") << all << expected;
    }
    // The explicit length 3 is needed because the char* constructor would stop at the embedded
    // zero; the row requires the zero to stay a QChar(0) inside the text rather than end it.
    QTest::newRow("zero bytes are characters") << QByteArray("A\0B", 3) << QString("A") + QChar(0) + "B";
    // The UTF-8 and CP932 rows expect the same text from different bytes, so the decoder has to
    // choose the encoding from the bytes themselves.
    QTest::newRow("UTF-8 Japanese") << QByteArray("\xE6\x97\xA5\xE6\x9C\xAC") << u("日本");
    QTest::newRow("UTF-8 accented") << QByteArray("Caf\xC3\xA9") << u("Café");
    QTest::newRow("CP932 Japanese") << QByteArray("\x93\xFA\x96\x7B") << u("日本");
    QTest::newRow("CP932 half-width katakana") << QByteArray("\xC3\xBD\xC4") << u("ﾃｽﾄ");
    QTest::newRow("CP932 NEC special") << QByteArray("\x87\x40") << u("①");
    QTest::newRow("CP932 IBM extension") << QByteArray("\xFA\x40") << u("ⅰ");
    QTest::newRow("CP932 wave dash is the full-width tilde") << QByteArray("\x81\x60") << u("～");
    // These two rows require a truncated or undefined byte to become one U+FFFD, with decoding
    // going on after it.
    QTest::newRow("lone lead byte at the end") << QByteArray("ab\x81") << QString("ab") + QChar::ReplacementCharacter;
    QTest::newRow("undefined byte in the middle")
        << QByteArray("a\xA0z") << QString("a") + QChar::ReplacementCharacter + "z";
    QTest::newRow("empty") << QByteArray() << QString();
}
// clang-format on

void TestCodePage::decodeExifText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    // The global qualifier is needed because this slot has the same name as the free function;
    // unqualified, the call would find the member slot.
    QCOMPARE(::decodeExifText(bytes), text);
}

// clang-format off
void TestCodePage::cp932RoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("ASCII") << "Hello, world";
    QTest::newRow("kana and kanji") << u("ひらがなカタカナ漢字");
    QTest::newRow("half-width katakana") << u("ｶﾀｶﾅ");
    QTest::newRow("NEC specials") << u("①Ⅹ㈱");
    QTest::newRow("full-width forms") << u("ＡＢＣ～－");
}
// clang-format on

void TestCodePage::cp932RoundTrip()
{
    QFETCH(QString, text);
    // Encoding and then decoding must give back the text unchanged, so every character in these
    // rows needs a CP932 form.
    const QByteArray bytes = encodeCp932(text);
    QCOMPARE(decodeCp932(bytes), text);
}

void TestCodePage::cp932Unrepresentable()
{
    // Characters without a CP932 form each become one '?'; the emoji is two QChars (a surrogate
    // pair) yet yields a single '?', so the encoder works on whole code points.
    QCOMPARE(encodeCp932(u("a€b")), QByteArray("a?b"));
    QCOMPARE(encodeCp932(u("x😀y")), QByteArray("x?y"));
    QCOMPARE(encodeCp932(QString()), QByteArray());
}

// clang-format off
void TestCodePage::decodeIso2022Jp_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("kanji then ASCII") << QByteArray("\x1B$BF|K\\\x1B(Babc") << u("日本abc");
    QTest::newRow("old kanji escape") << QByteArray("\x1B$@F|\x1B(B") << u("日");
    QTest::newRow("JIS Roman") << QByteArray("\x1B(Jabc\x1B(B") << u("abc");
    QTest::newRow("katakana by escape") << QByteArray("\x1B(I12\x1B(B") << u("ｱｲ");
    // The literal is split after \x0F because 'b' is a hex digit: written as one string, "\x0Fb"
    // would be read as a single escape.
    QTest::newRow("katakana by shift out") << QByteArray("a\x0E\x31\x32\x0F" "b") << u("aｱｲb");
    QTest::newRow("eight-bit katakana") << QByteArray("\xB1\xB2") << u("ｱｲ");
    QTest::newRow("NEC special row 13") << QByteArray("\x1B$B-!\x1B(B") << u("①");
    // A line break inside kanji mode passes through as itself, and kanji mode is still in force
    // for the bytes after it.
    QTest::newRow("line break inside kanji mode") << QByteArray("\x1B$BF|\nK\\") << u("日\n本");
    // The row expects the ESC of an escape the decoder does not know to become one U+FFFD, with
    // the bytes after it read as plain ASCII.
    QTest::newRow("unknown escape") << QByteArray("a\x1B%Gb") << QString("a") + QChar::ReplacementCharacter + "%Gb";
    QTest::newRow("incomplete kanji at the end")
        << QByteArray("\x1B$BF|K") << u("日") + QChar::ReplacementCharacter;
    QTest::newRow("JIS X 0212 has no CP932 form")
        << QByteArray("\x1B$(D\x22\x2F\x1B(Bx") << QString(QChar::ReplacementCharacter) + "x";
    QTest::newRow("plain ASCII") << QByteArray("plain") << u("plain");
}
// clang-format on

void TestCodePage::decodeIso2022Jp()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    // Qualified for the same reason as in decodeExifText: the slot shares the function's name.
    QCOMPARE(::decodeIso2022Jp(bytes), text);
}

// clang-format off
void TestCodePage::encodeIso2022Jp_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("decoded");
    QTest::newRow("kanji then ASCII") << u("日本abc") << QByteArray("\x1B$BF|K\\\x1B(Babc") << u("日本abc");
    // The encoder switches back to ASCII at the end of its output, even when the text ends in
    // kanji.
    QTest::newRow("ends in ASCII mode") << u("日") << QByteArray("\x1B$BF|\x1B(B") << u("日");
    QTest::newRow("ASCII only") << u("abc") << QByteArray("abc") << u("abc");
    QTest::newRow("half-width katakana become full-width")
        << u("ｶﾞｲ") << QByteArray("\x1B$B%,%$\x1B(B") << u("ガイ");
    QTest::newRow("NEC special") << u("①") << QByteArray("\x1B$B-!\x1B(B") << u("①");
    QTest::newRow("unrepresentable") << u("€") << QByteArray("?") << u("?");
}
// clang-format on

void TestCodePage::encodeIso2022Jp()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, decoded);
    // Each row checks both directions: first the encoder's bytes, then what decoding those bytes
    // gives; the decoded column differs from the input wherever encoding loses something, as with
    // half-width katakana turned full-width or € turned into '?'.
    QCOMPARE(::encodeIso2022Jp(text), bytes);
    QCOMPARE(::decodeIso2022Jp(bytes), decoded);
}

// QTEST_GUILESS_MAIN runs the tests with a QCoreApplication only; the .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestCodePage)
#include "tst_codepage.moc"

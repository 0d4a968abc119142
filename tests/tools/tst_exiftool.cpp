// Tests of quillmoor-exif, run as the built program: JPEG files with chosen
// Exif directories go in, the JSON (or table) and the exit code come out.
#include "tests/support/ExifJpegBuilder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace testsupport;

using Setup = std::function<void(ExifJpegBuilder&)>;
// With these metatypes, a lambda that fills a builder and a byte order can be columns of data
// rows.
Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(testsupport::TiffByteOrder)

namespace {

// This path comes from the QUILLMOOR_EXIF macro; initTestCase stops the whole case if the file
// does not exist there.
const QString kTool = QStringLiteral(QUILLMOOR_EXIF);

// Error texts of the reader, as the tool must pass them on.
const QString kBadStream = QStringLiteral("TExifInfo: 不正なストリーム");
// The rows below pair kBadStream with code -5 and kBadIndex with code -6.
const QString kBadIndex = QStringLiteral("TExifInfo: 不正なインデックス");

// Builds the JSON the tool is expected to print for one rational: numerator, denominator and their
// quotient as a double. For example, rational(28, 10) gives value 2.8, and a zero denominator
// gives a JSON null value instead of a division.
QJsonObject rational(qint32 n, qint32 d)
{
    return {{"numerator", n}, {"denominator", d}, {"value", d == 0 ? QJsonValue() : QJsonValue(double(n) / d)}};
}

// A value the reader failed on is expected as an object with the reader's text and its negative
// code, in place of the value.
QJsonObject error(const QString& text, int code)
{
    return {{"error", text}, {"code", code}};
}

// A key the tool must leave out of the object.
const QJsonValue kNoKey(QJsonValue::Undefined);

// What a camera writes, the values of the Exif detail report included.
void cameraTags(ExifJpegBuilder& b)
{
    // Each value written here has a counterpart in cameraValues, so changing one needs the same
    // change in the other. Where a tag holds several values, such as the pair 200, 400, the report
    // expects only the first.
    b.ifd0().ascii(0x010F, "Canon").ascii(0x0110, "Canon EOS 5D Mark IV").shorts(0x0112, {6});
    b.ifd0().longs(0x0100, {6720}).shorts(0x0101, {4480});
    b.exif()
        .rationals(0x829A, {{1, 250}})
        .rationals(0x829D, {{28, 10}})
        .shorts(0x8822, {2})
        .shorts(0x8827, {200, 400})
        .undefined(0x9000, "0230")
        .ascii(0x9003, "2016:11:03 10:22:33")
        .srationals(0x9204, {{-2, 3}})
        .shorts(0x9207, {5})
        .shorts(0x9208, {1})
        .shorts(0x9209, {0x19})
        .rationals(0x920A, {{50, 1}})
        .shorts(0xA403, {1})
        .shorts(0xA405, {80});
    b.gps()
        .ascii(0x0001, "N")
        .rationals(0x0002, {{35, 1}, {39, 1}, {2910, 100}})
        .ascii(0x0003, "E")
        .rationals(0x0004, {{139, 1}, {44, 1}, {2850, 100}})
        .rationals(0x0006, {{40, 1}});
    b.ifd1().shorts(0x0112, {1});
    // The thumbnail is 16 x 12, while cameraValues expects JpegWidth 32 and JpegHeight 24, which
    // come from the main frame m_image. So the test also shows that the thumbnail's size is not
    // reported.
    b.setThumbnail(makeJpegImage(16, 12));
}

// Holds every key of one report except "file" and "GPSInfoIFDPointer", which cameraFile takes out
// first because they vary. absentTagsAreNull reuses this key list.
QJsonObject cameraValues()
{
    return {
        {"IsExif", true},
        {"DateTimeOriginalText", "2016:11:03 10:22:33"},
        {"Make", "Canon"},
        {"Model", "Canon EOS 5D Mark IV"},
        {"Orientation", 6},
        {"ImageWidth", 6720},
        {"ImageLength", 4480},
        {"JpegWidth", 32},
        {"JpegHeight", 24},
        {"FNumber", rational(28, 10)},
        {"ExposureTime", rational(1, 250)},
        {"ISOSpeedRatings", 200},
        {"ExposureBiasValue", rational(-2, 3)},
        {"FocalLength", rational(50, 1)},
        {"FocalLengthIn35mmFilm", 80},
        {"MeteringMode", 5},
        {"Flash", true},
        {"ExposureProgram", 2},
        {"LightSource", 1},
        {"WhiteBalance", 1},
        {"ExifVersionText", "2.30"},
        {"GPSLatitudeRef", "N"},
        {"GPSLatitude", QJsonArray{rational(35, 1), rational(39, 1), rational(2910, 100)}},
        {"GPSLongitudeRef", "E"},
        {"GPSLongitude", QJsonArray{rational(139, 1), rational(44, 1), rational(2850, 100)}},
        {"GPSAltitude", rational(40, 1)},
    };
}

// The value is wrapped in a one-element array, because QJsonDocument cannot hold a bare scalar;
// compact output keeps the failure message on one line.
QByteArray jsonText(const QJsonValue& v)
{
    return QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
}

// QCOMPARE that shows both sides as JSON when they differ.
#define COMPARE_JSON(actual, expected)                                                                                 \
    QVERIFY2(QJsonValue(actual) == QJsonValue(expected),                                                               \
        ("\n  actual:   " + jsonText(actual) + "\n  expected: " + jsonText(expected)).constData())

// The defaults, exit code -1 and empty outputs, are what run returns when the tool times out or
// crashes.
struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

} // namespace

// Builds JPEG files with chosen Exif directories in a temporary folder, runs the built tool on
// them, and compares its JSON or table output and its exit code with what is expected.
class TestExifTool : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cameraFile_data();
    void cameraFile();
    void absentTagsAreNull();
    void values_data();
    void values();
    void exitCode_data();
    void exitCode();
    void usageErrors_data();
    void usageErrors();
    void table();

private:
    QString write(const QString& name, const QByteArray& bytes) { return writeTestFile(m_dir, name, bytes); }
    // Fills a fresh builder through setup and writes the resulting JPEG around the shared frame
    // m_image. The byte order defaults to Intel.
    QString build(const QString& name, const Setup& setup, TiffByteOrder order = TiffByteOrder::Intel);
    Run run(const QStringList& args);
    // Runs --json on one file, expects exit code 0 and returns its object.
    QJsonObject jsonOf(const QString& path);

    QTemporaryDir m_dir;
    // This 32 x 24 frame is made once in initTestCase; every built file and "plain.jpg" wrap this
    // one image.
    QByteArray m_image;
};

void TestExifTool::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY2(QFileInfo::exists(kTool), qPrintable(kTool));
    m_image = makeJpegImage(32, 24);
}

QString TestExifTool::build(const QString& name, const Setup& setup, TiffByteOrder order)
{
    ExifJpegBuilder b(order);
    setup(b);
    return write(name, b.jpeg(m_image));
}

// Runs the tool with a one-minute limit; a timeout or crash gives a Run with exit code -1.
Run TestExifTool::run(const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // ExifVersionText uses the locale's decimal separator.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(env);
    p.start(kTool, args);
    // An abnormal end is reported through the default Run, so the callers' exit code checks fail
    // instead of hanging.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return {};
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

// Returns an empty object whenever the tool fails, the output is not JSON, or the array does not
// hold exactly one element, and logs the reason. Callers then fail on the comparison that follows;
// values checks for the empty object directly.
QJsonObject TestExifTool::jsonOf(const QString& path)
{
    const Run r = run({QStringLiteral("--json"), path});
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(r.out, &parseError);
    if (r.exitCode != 0 || !doc.isArray() || doc.array().size() != 1) {
        qWarning("exit %d, %s\n%s", r.exitCode, qPrintable(parseError.errorString()), r.err.constData());
        return {};
    }
    return doc.array().at(0).toObject();
}

// clang-format off
void TestExifTool::cameraFile_data()
{
    QTest::addColumn<TiffByteOrder>("order");
    QTest::newRow("Intel") << TiffByteOrder::Intel;
    QTest::newRow("Motorola") << TiffByteOrder::Motorola;
}
// clang-format on

void TestExifTool::cameraFile()
{
    QFETCH(TiffByteOrder, order);
    // A name that needs escaping in JSON.
    const QString path = build(QStringLiteral("camera \"写真\" 1.jpg"), cameraTags, order);
    QJsonObject got = jsonOf(path);
    // take removes "file" from the object, so the final comparison sees only the keys cameraValues
    // lists.
    QCOMPARE(got.take(QStringLiteral("file")).toString(), path);

    // Where the builder put the GPS directory is its own business; the tool
    // must pass on a real offset inside the TIFF block.
    const QJsonValue gpsPointer = got.take(QStringLiteral("GPSInfoIFDPointer"));
    QVERIFY(gpsPointer.isDouble());
    // The same tags are built again in the same byte order only to learn the size of the TIFF
    // block. The pointer must lie at least 8 bytes in, which is past the TIFF header, and inside
    // that block.
    ExifJpegBuilder b(order);
    cameraTags(b);
    QVERIFY(gpsPointer.toInteger() >= 8 && gpsPointer.toInteger() < b.tiff().size());

    COMPARE_JSON(got, cameraValues());
}

// Every value reads null when its tag is missing, not the accessor's
// default: no Orientation 1, no LightSource 0, no frame width for
// ImageWidth; and without a GPS pointer there are no GPS keys at all.
void TestExifTool::absentTagsAreNull()
{
    // Only Make is written, so every other value the report lists must come out null.
    const QString path
        = build(QStringLiteral("make-only.jpg"), [](ExifJpegBuilder& b) { b.ifd0().ascii(0x010F, "Maker"); });
    QJsonObject expected;
    // The expected object starts as all report keys set to null, minus the GPS keys; insert then
    // replaces the few values that are present.
    for (const QString& key : cameraValues().keys()) {
        if (!key.startsWith(QLatin1String("GPS")))
            expected.insert(key, QJsonValue());
    }
    // The GPS pointer key is still reported as null, while the other GPS keys are absent.
    expected.insert(QStringLiteral("GPSInfoIFDPointer"), QJsonValue());
    expected.insert(QStringLiteral("IsExif"), true);
    expected.insert(QStringLiteral("Make"), QStringLiteral("Maker"));
    // The frame size is read from the JPEG itself, so it is present even when every Exif value is
    // missing.
    expected.insert(QStringLiteral("JpegWidth"), 32);
    expected.insert(QStringLiteral("JpegHeight"), 24);
    expected.insert(QStringLiteral("file"), path);

    COMPARE_JSON(jsonOf(path), expected);
}

// clang-format off
void TestExifTool::values_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("expected");

    // Each row carries a builder lambda, the key to check, and the expected JSON value; kNoKey
    // means the key must be absent, not null.
    const auto row = [](const char* name, Setup setup, const char* key, QJsonValue expected) {
        QTest::newRow(name) << setup << QString::fromLatin1(key) << expected;
    };

    row("rational with denominator 0 has no value", [](ExifJpegBuilder& b) { b.exif().rationals(0x829A, {{1, 0}}); },
        "ExposureTime", rational(1, 0));
    // The unsigned 0x80000000 is reported as the signed qint32 value -2147483648.
    row("RATIONAL above 2^31 reads signed", [](ExifJpegBuilder& b) { b.exif().rationals(0x920A, {{0x80000000u, 1}}); },
        "FocalLength", rational(qint32(0x80000000u), 1));
    row("text with quotes, backslash and control characters",
        [](ExifJpegBuilder& b) { b.ifd0().ascii(0x010F, "A \"B\" \\C\tD\x01"); }, "Make",
        QStringLiteral("A \"B\" \\C\tD\x01"));
    row("CP932 text", [](ExifJpegBuilder& b) { b.ifd0().ascii(0x0110, "\x83\x4C\x83\x84\x83\x6D\x83\x93"); }, "Model",
        QStringLiteral("キヤノン"));
    row("flash not fired", [](ExifJpegBuilder& b) { b.exif().shorts(0x9209, {0x10}); }, "Flash", false);
    // An empty text stays an empty string; only a missing tag gives null.
    row("empty text is not null", [](ExifJpegBuilder& b) { b.ifd0().ascii(0x0110, ""); }, "Model", QString());
    // 6000 pixels at 6000*254/240 pixels per inch span 240/254 inch, which is 24 mm; the other
    // side works out to 16 mm. A 36 mm frame over 24 mm gives the factor 1.5, and 33 x 1.5 = 49.5
    // is truncated to 49.
    row("35mm value computed from the sensor size",
        [](ExifJpegBuilder& b) {
            b.exif()
                .rationals(0x920A, {{33, 1}})
                .longs(0xA002, {6000})
                .longs(0xA003, {4000})
                .rationals(0xA20E, {{6000 * 254, 240}}) // pixels per inch of a 24 x 16 mm sensor
                .rationals(0xA20F, {{4000 * 254, 160}})
                .shorts(0xA210, {2});
        },
        "FocalLengthIn35mmFilm", 49); // 33 mm x 1.5, truncated
    // The value 7 lies outside the accepted range and is reported as -1.
    row("white balance out of range", [](ExifJpegBuilder& b) { b.exif().shorts(0xA403, {7}); }, "WhiteBalance", -1);
    // A version text whose major part is 0 comes out as an empty string, not as "0.00".
    row("version with major 0 is an empty text", [](ExifJpegBuilder& b) { b.exif().undefined(0x9000, "0000"); },
        "ExifVersionText", QString());
    row("GPS pointer without coordinates", [](ExifJpegBuilder& b) { b.gps().rationals(0x0006, {{12, 1}}); },
        "GPSLatitude", QJsonValue());
    row("GPS pointer of type SHORT is no GPS data",
        [](ExifJpegBuilder& b) {
            b.gps().ascii(0x0001, "N");
            b.ifd0().shorts(0x8825, {8});
        },
        "GPSLatitudeRef", kNoKey);

    // A value stored with the wrong type gives the stream error (-5); an entry with no values
    // gives the index error (-6).
    row("rational of type SHORT raises", [](ExifJpegBuilder& b) { b.exif().shorts(0x829D, {28}); },
        "FNumber", error(kBadStream, -5));
    row("dimension of type ASCII raises", [](ExifJpegBuilder& b) { b.ifd0().ascii(0x0100, "wide"); },
        "ImageWidth", error(kBadStream, -5));
    row("rational without a value raises", [](ExifJpegBuilder& b) { b.exif().rationals(0x829A, {}); },
        "ExposureTime", error(kBadIndex, -6));
    // Only the missing third component turns into an error object; the first two are still read.
    row("coordinate with two values: the third raises alone",
        [](ExifJpegBuilder& b) { b.gps().ascii(0x0001, "S").rationals(0x0002, {{35, 1}, {39, 1}}); }, "GPSLatitude",
        QJsonArray{rational(35, 1), rational(39, 1), error(kBadIndex, -6)});
}
// clang-format on

void TestExifTool::values()
{
    QFETCH(Setup, setup);
    QFETCH(QString, key);
    QFETCH(QJsonValue, expected);

    const QJsonObject got = jsonOf(build(QStringLiteral("values.jpg"), setup));
    QVERIFY(!got.isEmpty());
    // A key expected as undefined must be missing from the object, and a key expected with any
    // other value must be present, including a null value.
    QCOMPARE(got.contains(key), !expected.isUndefined());
    COMPARE_JSON(got.value(key), expected);
}

// clang-format off
void TestExifTool::exitCode_data()
{
    // Each kind names a file to make. The tool's exit code is 1 when at least one file cannot be
    // read, and it still reports every file.
    QTest::addColumn<QStringList>("kinds");
    QTest::addColumn<int>("exitCode");

    // Kinds ending in "!" cannot be read: their objects carry "error".
    QTest::newRow("camera file") << QStringList{"camera"} << 0;
    QTest::newRow("JPEG without Exif is read") << QStringList{"plain"} << 0;
    // A file that is not a JPEG at all is read as having no Exif, not as an error.
    QTest::newRow("text file is read as without Exif") << QStringList{"text"} << 0;
    QTest::newRow("missing file among readable ones") << QStringList{"camera", "missing!", "plain"} << 1;
    QTest::newRow("folder") << QStringList{"folder!"} << 1;
    QTest::newRow("Exif pointer beyond the data") << QStringList{"plain", "broken!"} << 1;
    QTest::newRow("ends before the frame header") << QStringList{"truncated!", "camera"} << 1;
}
// clang-format on

void TestExifTool::exitCode()
{
    QFETCH(QStringList, kinds);
    QFETCH(int, exitCode);

    QStringList paths;
    for (const QString& kind : kinds) {
        // The trailing "!" only marks the kind as unreadable; chopped strips it before the name is
        // matched.
        const QString name = kind.chopped(kind.endsWith(u'!') ? 1 : 0);
        if (name == QLatin1String("camera"))
            paths << build(QStringLiteral("camera.jpg"), cameraTags);
        else if (name == QLatin1String("plain"))
            paths << write(QStringLiteral("plain.jpg"), m_image);
        else if (name == QLatin1String("text"))
            paths << write(QStringLiteral("notes.txt"), "no picture here\n");
        else if (name == QLatin1String("missing"))
            paths << m_dir.filePath(QStringLiteral("missing.jpg"));
        else if (name == QLatin1String("folder"))
            paths << m_dir.path();
        else if (name == QLatin1String("broken"))
            paths << build(QStringLiteral("broken.jpg"), [](ExifJpegBuilder& b) {
                // With automatic pointers turned off, the builder keeps the pointer value written
                // by hand, which lies far beyond the data.
                b.setAutomaticPointers(false);
                b.ifd0().ascii(0x010F, "Maker").longs(0x8769, {0x7FFF0000});
            });
        else if (name == QLatin1String("truncated"))
            paths << write(QStringLiteral("truncated.jpg"), [] {
                ExifJpegBuilder b;
                b.ifd0().ascii(0x010F, "Maker");
                // The frame is only the two-byte start marker, so the file ends right after the
                // Exif segment.
                return b.jpeg(QByteArray("\xFF\xD8", 2)); // SOI, APP1, nothing more
            }());
        else
            QFAIL(qPrintable(kind));
    }

    const Run r = run(QStringList{QStringLiteral("--json")} + paths);
    QCOMPARE(r.exitCode, exitCode);
    // The array must hold one object per path, in the order given on the command line.
    const QJsonArray files = QJsonDocument::fromJson(r.out).array();
    QCOMPARE(files.size(), kinds.size());
    for (int i = 0; i < kinds.size(); ++i) {
        const QJsonObject o = files.at(i).toObject();
        QCOMPARE(o.value(QStringLiteral("file")).toString(), paths.at(i));
        const bool unreadable = kinds.at(i).endsWith(u'!');
        QCOMPARE(o.contains(QStringLiteral("error")), unreadable);
        // A readable file always has a Make key, even as null; an unreadable one has "error"
        // instead.
        QCOMPARE(o.contains(QStringLiteral("Make")), !unreadable);
        if (unreadable)
            QVERIFY2(r.err.contains(paths.at(i).toUtf8()), r.err.constData());
    }
}

// clang-format off
void TestExifTool::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no file") << QStringList{};
    QTest::newRow("--json without a file") << QStringList{"--json"};
    QTest::newRow("unknown option") << QStringList{"--yaml", "a.jpg"};
}
// clang-format on

void TestExifTool::usageErrors()
{
    QFETCH(QStringList, args);
    const Run r = run(args);
    // Usage errors end with exit code 2 and print nothing on stdout; the usage line goes to
    // stderr.
    QCOMPARE(r.exitCode, 2);
    QVERIFY(r.out.isEmpty());
    QVERIFY2(r.err.contains("quillmoor-exif [--json] FILE..."), r.err.constData());
}

// The readable form: one "key  value" line per value, in the report's
// order, and a blank line between files.
void TestExifTool::table()
{
    const QString path = build(QStringLiteral("table.jpg"), [](ExifJpegBuilder& b) {
        b.ifd0().ascii(0x010F, "Canon");
        b.exif().shorts(0x829D, {28}).srationals(0x9204, {{-2, 3}}).shorts(0x9209, {1});
        b.gps().rationals(0x0004, {{139, 1}, {44, 1}, {2850, 100}});
    });
    const QString plain = write(QStringLiteral("plain.jpg"), m_image);
    // Without --json the tool prints the table form.
    const Run r = run({path, plain});
    QCOMPARE(r.exitCode, 0);

    // Exactly one blank line separates the two files, so the output splits into two blocks.
    const QStringList blocks = QString::fromUtf8(r.out).split(QStringLiteral("\n\n"));
    QCOMPARE(blocks.size(), 2);
    const QStringList cameraLines = blocks[0].split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(cameraLines.first(), QStringLiteral("== ") + path);
    QStringList keys;
    QMap<QString, QString> values;
    for (const QString& line : cameraLines.mid(1)) {
        // A key ends where the first run of two spaces begins; the value is whatever follows,
        // trimmed.
        const qsizetype gap = line.indexOf(QStringLiteral("  "));
        QVERIFY2(gap > 0, qPrintable(line));
        keys << line.left(gap);
        values.insert(line.left(gap), line.mid(gap).trimmed());
    }
    QCOMPARE(keys.mid(0, 3), (QStringList{"IsExif", "DateTimeOriginalText", "Make"}));
    QCOMPARE(values.value("IsExif"), QStringLiteral("true"));
    // Texts are quoted, missing values show as "-", and errors appear as "エラー:" followed by the
    // reader's text and its code in parentheses.
    QCOMPARE(values.value("Make"), QStringLiteral("\"Canon\""));
    QCOMPARE(values.value("Model"), QStringLiteral("-"));
    // FNumber was written as SHORT, so it shows the stream error, as in the values test.
    QCOMPARE(values.value("FNumber"), QStringLiteral("エラー: TExifInfo: 不正なストリーム (-5)"));
    QCOMPARE(values.value("ExposureBiasValue"), QStringLiteral("-2/3 (-0.666666666666667)"));
    QCOMPARE(values.value("Flash"), QStringLiteral("true"));
    QCOMPARE(values.value("GPSLatitude"), QStringLiteral("-"));
    // Several rationals are joined with ", ", and each is shown as n/d with its decimal value in
    // parentheses.
    QCOMPARE(values.value("GPSLongitude"), QStringLiteral("139/1 (139), 44/1 (44), 2850/100 (28.5)"));
    QVERIFY(blocks[1].startsWith(QStringLiteral("== ") + plain + QStringLiteral("\nIsExif ")));
    // Without Exif, Make shows "-" after a padding of spaces.
    QVERIFY(blocks[1].contains(QRegularExpression(QStringLiteral("\nMake +-\n"))));
}

QTEST_GUILESS_MAIN(TestExifTool)
#include "tst_exiftool.moc"

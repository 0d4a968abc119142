// The Exif detail report: its lines for JPEG files made here with chosen
// Exif data, the button of the catalogue window that shows it, and the
// dialog that holds it.
#include "WindowFixture.h"
#include "db/Dataset.h"
#include "tests/support/ExifJpegBuilder.h"
#include "window/ExifDetailReport.h"
#include "window/ExifReportCommand.h"
#include "window/FormExifInfo.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTimer>

#include <functional>

using testsupport::ExifJpegBuilder;
using testsupport::TiffByteOrder;
using Setup = std::function<void(ExifJpegBuilder&)>;
// Registers the std::function alias with Qt's meta-type system so that a QTest data column can
// carry one builder callback per row; QFETCH(Setup, ...) needs this to copy the callback back out
// of the row.
Q_DECLARE_METATYPE(Setup)

namespace {

// Fixed label prefixes of the report's lines, with the ideographic spaces (U+3000) that pad them.
// Expected lines are built by appending value text to these, so any change to a label's padding in
// the report must be made here too.
const QString kDate = QStringLiteral("撮影日時\u3000 ：");
const QString kSize16x8 = QStringLiteral("大きさ\u3000\u3000 ：16×8ピクセル");
const QString kExposure = QStringLiteral("露出時間\u3000 ：");
const QString kBias = QStringLiteral("露出補正\u3000 ：");
const QString kLight = QStringLiteral("光源\u3000\u3000\u3000 ：");
const QString kVersion = QStringLiteral("Exifﾊﾞｰｼﾞｮﾝ：");
const QString kGps = QStringLiteral("GPS情報==============");
// Text of the box the command shows when building the report throws; messages() compares it for
// broken.jpg.
const QString kNoReport = QStringLiteral("詳細情報がありません。");

// A camera's file: maker, model, shooting time and Exif version 2.30, a
// 16 x 8 picture. setup adds what the case is about.
QString writeCameraFile(const QTemporaryDir& dir, const Setup& setup, const QString& name = "photo.jpg")
{
    // Intel (little-endian) TIFF order here; reportWithoutShootingTimeOrVersion builds a Motorola
    // file, so the reader is exercised in both byte orders.
    ExifJpegBuilder b(TiffByteOrder::Intel);
    // Maker and model in the main directory give the report's second and third lines, copied as
    // written.
    b.ifd0().ascii(0x010F, "Velmont").ascii(0x0110, "QM-1");
    // The shooting time is written with colons and comes back with slashes (see cameraReport). The
    // version is four undefined bytes, "0230", which the report shows as 2.30.
    b.exif().ascii(0x9003, "2016:11:03 10:22:33").undefined(0x9000, "0230");
    // Runs after the fixed tags, so a case can add tags to any directory or rewrite a tag set
    // above. An empty Setup(), as in the "no optional tags" row, is skipped.
    if (setup)
        setup(b);
    // A 16 by 8 picture, which is what kSize16x8 expects. The returned path is the one the reader
    // is later pointed at.
    return testsupport::writeTestFile(dir, name, b.jpeg(testsupport::makeJpegImage(16, 8)));
}

// The report of writeCameraFile's file: the four lines every report has,
// `middle`, the version line, then `tail`.
QStringList cameraReport(const QStringList& middle, const QStringList& tail = {})
{
    // Lines in report order: date, maker, model, size, then the case's own lines, the version, and
    // any GPS lines last. For example, cameraReport({kExposure + "1/250秒"}) has six entries, with
    // the exposure line fifth.
    return QStringList{kDate + "2016/11/03 10:22:33", QStringLiteral("メーカー\u3000 ：Velmont"),
               QStringLiteral("カメラ名\u3000 ：QM-1"), kSize16x8}
    + middle + QStringList{kVersion + "2.30"} + tail;
}

// Builds the report the way the window does: a reader given the file name, then exifDetailReport
// on it. Exceptions are not caught here, so failures() can call the same two steps and expect a
// throw.
QStringList reportOf(const QString& path)
{
    TExifInfo exif;
    exif.SetImageFileName(path);
    return exifDetailReport(exif);
}

// GPS coordinates of a place in Tokyo, with the given references.
void gpsPosition(ExifJpegBuilder& b, const char* latitudeRef, const char* longitudeRef)
{
    // Each coordinate is three rationals: degrees, minutes and seconds. 2915/100 is 29.15 seconds
    // and 3057/100 is 30.57, which is what kNorth and kEast show.
    b.gps()
        .ascii(0x0001, latitudeRef)
        .rationals(0x0002, {{35, 1}, {39, 1}, {2915, 100}})
        .ascii(0x0003, longitudeRef)
        .rationals(0x0004, {{139, 1}, {44, 1}, {3057, 100}});
}

// Expected lines for the "N" and "E" references used by gpsPosition. The south and west forms are
// written out in the rows that need them.
const QString kNorth = QStringLiteral("北緯\u3000\u3000\u3000 ：35度39分29.15秒");
const QString kEast = QStringLiteral("東経\u3000\u3000\u3000 ：139度44分30.57秒");

// Runs while the Exif dialog's modal loop does: notes what it showed, lets
// `act` work on it, and closes it when `act` has not. Stops when it goes
// out of scope, so it never acts on a later showing.
class ModalExifDialog
{
public:
    // click() on the report button does not return until the modal dialog closes, so the dialog
    // cannot be inspected after the click. A zero-interval timer fires inside that modal loop
    // instead. act is copied into the lambda, but dialog is captured by reference, so the dialog
    // must outlive this object.
    explicit ModalExifDialog(TFormExifInfo& dialog, std::function<void(TFormExifInfo&)> act = {})
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this, &dialog, act] {
            // The timer also fires before the dialog appears, and all the time when no dialog is
            // shown at all, as in messages(). Those ticks return without doing anything.
            if (QApplication::activeModalWidget() != &dialog)
                return;
            // Stopping first means the rest runs once per object, even if act or a later click
            // shows the dialog again.
            m_poll.stop();
            shown = true;
            // Both values are taken before act runs. They describe the dialog as it opened, not
            // the selection act makes afterwards.
            report = dialog.EditorExifInfo->toPlainText();
            copyEnabled = dialog.cxButtonCopyAndClose->isEnabled();
            if (act)
                act(dialog);
            // If act left the dialog open, reject ends the modal loop so click() can return;
            // without this step the test would block forever. When act already closed the dialog,
            // for example through its copy button, the step is skipped.
            if (dialog.isVisible())
                dialog.reject();
        });
        m_poll.start(0);
    }

    // Stays false when the dialog never became the active modal widget. messages() relies on this
    // to show that only a message box appeared.
    bool shown = false;
    QString report;
    // Starts true, so a test that expects false shows the button state was actually read.
    bool copyEnabled = true;

private:
    // The timer is a member, so it is destroyed with this object, and that ends the connection.
    // This is how the "stops when it goes out of scope" rule is kept.
    QTimer m_poll;
};

// A catalogue window whose one record names folder/file as its photo file.
struct ReportWindow : WindowFixture
{
    // The row is changed through edit, setValue and post so the window's folder and file boxes
    // hold the values before the button is pressed. Both values are stored as given: messages()
    // passes "/" and "" for the root folder case.
    ReportWindow(const QString& folder, const QString& file)
        : WindowFixture({"INSERT INTO TAVOLIN (SATUEIBI, TITLE) VALUES ('2024-02-01 09:00', '昼')"})
    {
        photo().edit();
        photo().setValue("DIRNAME", folder);
        photo().setValue("FILENAME", file);
        photo().post();
    }
};

// Selects the whole of line `line` (0-based) of the memo.
void selectLine(QPlainTextEdit* memo, int line)
{
    // The cursor starts at the beginning of the block. Moving to EndOfBlock with KeepAnchor then
    // selects the whole line, without its line break.
    QTextCursor c(memo->document()->findBlockByNumber(line));
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    memo->setTextCursor(c);
}

} // namespace

class tst_ExifReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void reportLines_data();
    void reportLines();
    void reportWithoutShootingTimeOrVersion();
    void failures_data();
    void failures();
    void numberText_data();
    void numberText();
    void numberTextUsesLocaleSeparator();
    void whiteBalanceText_data();
    void whiteBalanceText();

    void buttonShowsReportModally();
    void messages_data();
    void messages();
    void commandReadsTheBoxesItIsGiven();
    void copyButtonFollowsSelection();
    void copyAndCloseCopiesSelection();
    void closeLeavesClipboard();
    void dialogLayout();
};

// Runs once before the first test. numberTextUsesLocaleSeparator switches the default locale for a
// moment and then puts this one back.
void tst_ExifReport::initTestCase()
{
    // Japanese regional settings: "." between the digits.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
}

// clang-format off
void tst_ExifReport::reportLines_data()
{
    // Each row pairs a builder callback with the whole expected report, compared line by line.
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("no optional tags") << Setup() << cameraReport({});

    // Each exposure row writes one unsigned rational. The rows show the rule: 1 second or less is
    // shown as 1/x, and longer times in plain seconds through exifNumberText.
    auto exposure = [](quint32 n, quint32 d) {
        return Setup([=](ExifJpegBuilder& b) { b.exif().rationals(0x829A, {{n, d}}); });
    };
    QTest::newRow("exposure 1/250") << exposure(1, 250) << cameraReport({kExposure + "1/250秒"});
    QTest::newRow("exposure 1/3") << exposure(1, 3) << cameraReport({kExposure + "1/3秒"});
    // 2/5 is 0.4 s. Its reciprocal, 2.5, rounds half to even and gives 2, so the line reads 1/2
    // rather than 1/3.
    QTest::newRow("exposure 2/5 rounds to even") << exposure(2, 5) << cameraReport({kExposure + "1/2秒"});
    // Exactly one second still takes the fraction form, 1/1.
    QTest::newRow("exposure 1 s") << exposure(1, 1) << cameraReport({kExposure + "1/1秒"});
    QTest::newRow("exposure 1.5 s in seconds") << exposure(3, 2) << cameraReport({kExposure + "1.5秒"});
    QTest::newRow("exposure 2 s in seconds") << exposure(2, 1) << cameraReport({kExposure + "2秒"});
    QTest::newRow("exposure 30 s in seconds") << exposure(30, 1) << cameraReport({kExposure + "30秒"});

    // Compensation is a signed rational put through exifNumberText. -2/3 becomes
    // -0.666666666666667 at 15 significant digits. Positive values get an explicit plus sign, and
    // zero gets a word instead of a number.
    auto bias = [](qint32 n, qint32 d) {
        return Setup([=](ExifJpegBuilder& b) { b.exif().srationals(0x9204, {{n, d}}); });
    };
    QTest::newRow("compensation -2/3")
        << bias(-2, 3) << cameraReport({kBias + "-0.666666666666667ステップ"});
    QTest::newRow("compensation +1/3")
        << bias(1, 3) << cameraReport({kBias + "+0.333333333333333ステップ"});
    QTest::newRow("compensation 0") << bias(0, 1) << cameraReport({kBias + "なし"});

    // Only some values have a text. 16 is not listed, so its line shows dashes rather than being
    // left out.
    auto light = [](quint16 value) {
        return Setup([=](ExifJpegBuilder& b) { b.exif().shorts(0x9208, {value}); });
    };
    QTest::newRow("light source 0") << light(0) << cameraReport({kLight + "不明"});
    QTest::newRow("light source 3") << light(3) << cameraReport({kLight + "タングステン（白熱電球）"});
    QTest::newRow("light source 16, not listed") << light(16) << cameraReport({kLight + "----"});
    QTest::newRow("light source 24") << light(24) << cameraReport({kLight + "ISOスタジオ・タングステン"});
    QTest::newRow("light source 255") << light(255) << cameraReport({kLight + "その他"});

    // Only 0 and 1 give a line in the report. For 2 the line is dropped (cameraReport({})),
    // whereas WhiteBalanceText on its own returns an "unrecognised value" text.
    auto whiteBalance = [](quint16 value) {
        return Setup([=](ExifJpegBuilder& b) { b.exif().shorts(0xA403, {value}); });
    };
    QTest::newRow("white balance auto") << whiteBalance(0) << cameraReport({"ﾎﾜｲﾄﾊﾞﾗﾝｽ  ：自動"});
    QTest::newRow("white balance manual") << whiteBalance(1) << cameraReport({"ﾎﾜｲﾄﾊﾞﾗﾝｽ  ：マニュアル"});
    QTest::newRow("white balance out of range") << whiteBalance(2) << cameraReport({});

    // 0x10 has bit 0 clear, and 0x19 in the full row below has it set. The report shows the two
    // cases with different words.
    QTest::newRow("flash did not fire")
        << Setup([](ExifJpegBuilder& b) { b.exif().shorts(0x9209, {0x10}); })
        << cameraReport({"ﾌﾗｯｼｭ発光  ：なし"});

    // F-number 28/10 becomes F2.8 and focal length 185/10 becomes 18.5mm. The expected list fixes
    // the report's own line order, whatever order the tags were written in.
    QTest::newRow("every parameter, in report order")
        << Setup([](ExifJpegBuilder& b) {
               // Written out of order on purpose: the report has its own.
               b.exif()
                   .shorts(0xA403, {1})
                   .shorts(0x9208, {1})
                   .shorts(0x8822, {2})
                   .shorts(0x9209, {0x19})
                   .shorts(0x9207, {5})
                   .shorts(0xA405, {28})
                   .rationals(0x920A, {{185, 10}})
                   .srationals(0x9204, {{1, 3}})
                   .shorts(0x8827, {200})
                   .rationals(0x829A, {{1, 250}})
                   .rationals(0x829D, {{28, 10}});
           })
        << cameraReport({
               QStringLiteral("絞り値\u3000\u3000 ：F2.8"),
               kExposure + "1/250秒",
               QStringLiteral("ISO感度 \u3000 ：200"),
               kBias + "+0.333333333333333ステップ",
               QStringLiteral("焦点距離\u3000 ：18.5mm"),
               QStringLiteral("35mm換算 ：28mm"),
               QStringLiteral("測光モード ：分割測光"),
               QStringLiteral("ﾌﾗｯｼｭ発光  ：あり"),
               QStringLiteral("露出ﾌﾟﾛｸﾞﾗﾑ：ノーマルプログラム"),
               kLight + "昼光",
               QStringLiteral("ﾎﾜｲﾄﾊﾞﾗﾝｽ  ：マニュアル"),
           });

    // A reference byte of 0 with 403/10 gives a positive 40.3m line after the two coordinate
    // lines.
    QTest::newRow("GPS north, east, altitude")
        << Setup([](ExifJpegBuilder& b) {
               gpsPosition(b, "N", "E");
               b.gps().bytes(0x0005, QByteArray(1, '\0')).rationals(0x0006, {{403, 10}});
           })
        << cameraReport({}, {kGps, kNorth, kEast, QStringLiteral("高度\u3000\u3000\u3000 ：40.3m")});
    QTest::newRow("GPS references S and W")
        << Setup([](ExifJpegBuilder& b) { gpsPosition(b, "S", "W"); })
        << cameraReport({}, {kGps, QStringLiteral("南緯\u3000\u3000\u3000 ：35度39分29.15秒"),
                             QStringLiteral("西経\u3000\u3000\u3000 ：139度44分30.57秒")});
    // Any latitude reference other than exactly "N" is shown as south, and any longitude reference
    // other than "E" as west. The lowercase "n" shows the test is case-sensitive.
    QTest::newRow("GPS references other than N and E")
        << Setup([](ExifJpegBuilder& b) { gpsPosition(b, "n", "X"); })
        << cameraReport({}, {kGps, QStringLiteral("南緯\u3000\u3000\u3000 ：35度39分29.15秒"),
                             QStringLiteral("西経\u3000\u3000\u3000 ：139度44分30.57秒")});
    // An altitude of exactly 0 gives no altitude line at all.
    QTest::newRow("GPS altitude 0")
        << Setup([](ExifJpegBuilder& b) {
               gpsPosition(b, "N", "E");
               b.gps().rationals(0x0006, {{0, 1}});
           })
        << cameraReport({}, {kGps, kNorth, kEast});
    // A reference byte of 1 makes the altitude negative: 15/1 is shown as -15m.
    QTest::newRow("GPS altitude below sea level")
        << Setup([](ExifJpegBuilder& b) {
               gpsPosition(b, "N", "E");
               b.gps().bytes(0x0005, QByteArray(1, '\1')).rationals(0x0006, {{15, 1}});
           })
        << cameraReport({}, {kGps, kNorth, kEast, QStringLiteral("高度\u3000\u3000\u3000 ：-15m")});
    // A GPS directory with no position still gives its header line, and nothing under it.
    QTest::newRow("GPS directory holding only its version")
        << Setup([](ExifJpegBuilder& b) { b.gps().bytes(0x0000, QByteArray("\2\3\0\0", 4)); })
        << cameraReport({}, {kGps});
    // Without its reference, the latitude line is dropped, but the longitude is still shown.
    QTest::newRow("GPS latitude without its reference")
        << Setup([](ExifJpegBuilder& b) {
               b.gps()
                   .rationals(0x0002, {{35, 1}, {39, 1}, {2915, 100}})
                   .ascii(0x0003, "E")
                   .rationals(0x0004, {{139, 1}, {44, 1}, {3057, 100}});
           })
        << cameraReport({}, {kGps, kEast});
    // References without any coordinates add nothing beyond the header.
    QTest::newRow("GPS references without coordinates")
        << Setup([](ExifJpegBuilder& b) { b.gps().ascii(0x0001, "N").ascii(0x0003, "E"); })
        << cameraReport({}, {kGps});

    // Cameras without a GPS fix write their values as 0/0.
    QTest::newRow("GPS without a fix: every value 0/0")
        << Setup([](ExifJpegBuilder& b) {
               // When every part is 0/0 the value counts as absent, not as an error. Compare
               // failures(), where a single zero denominator among valid parts throws.
               b.gps()
                   .ascii(0x0001, "N")
                   .rationals(0x0002, {{0, 0}, {0, 0}, {0, 0}})
                   .ascii(0x0003, "E")
                   .rationals(0x0004, {{0, 0}, {0, 0}, {0, 0}})
                   .bytes(0x0005, QByteArray(1, '\0'))
                   .rationals(0x0006, {{0, 0}});
           })
        << cameraReport({}, {kGps});
    // Only the 0/0 latitude is dropped. No altitude reference is written, and the 40.3m altitude
    // is still shown as positive.
    QTest::newRow("GPS latitude 0/0, longitude and altitude given")
        << Setup([](ExifJpegBuilder& b) {
               b.gps()
                   .ascii(0x0001, "N")
                   .rationals(0x0002, {{0, 0}, {0, 0}, {0, 0}})
                   .ascii(0x0003, "E")
                   .rationals(0x0004, {{139, 1}, {44, 1}, {3057, 100}})
                   .rationals(0x0006, {{403, 10}});
           })
        << cameraReport({}, {kGps, kEast, QStringLiteral("高度\u3000\u3000\u3000 ：40.3m")});
    // All three denominators are zero, with non-zero numerators, and the longitude is still
    // treated as absent rather than failing.
    QTest::newRow("GPS longitude with zero denominators, latitude given")
        << Setup([](ExifJpegBuilder& b) {
               b.gps()
                   .ascii(0x0001, "N")
                   .rationals(0x0002, {{35, 1}, {39, 1}, {2915, 100}})
                   .ascii(0x0003, "E")
                   .rationals(0x0004, {{139, 0}, {44, 0}, {3057, 0}});
           })
        << cameraReport({}, {kGps, kNorth});
    // A 0/0 altitude is dropped while the position stays.
    QTest::newRow("GPS altitude 0/0, position given")
        << Setup([](ExifJpegBuilder& b) {
               gpsPosition(b, "N", "E");
               b.gps().rationals(0x0006, {{0, 0}});
           })
        << cameraReport({}, {kGps, kNorth, kEast});
    // A single altitude rational with denominator 0 is also dropped silently, unlike the f-number
    // or compensation cases in failures().
    QTest::newRow("GPS altitude with denominator 0")
        << Setup([](ExifJpegBuilder& b) {
               gpsPosition(b, "N", "E");
               b.gps().rationals(0x0006, {{10, 0}});
           })
        << cameraReport({}, {kGps, kNorth, kEast});
}
// clang-format on

void tst_ExifReport::reportLines()
{
    QFETCH(Setup, setup);
    QFETCH(QStringList, expected);
    // The temporary folder is removed when the test returns, after the report has been read.
    QTemporaryDir dir;
    QCOMPARE(reportOf(writeCameraFile(dir, setup)), expected);
}

void tst_ExifReport::reportWithoutShootingTimeOrVersion()
{
    QTemporaryDir dir;
    // Motorola (big-endian) order, with only the maker tag: no model, no shooting time and no
    // version.
    ExifJpegBuilder b(TiffByteOrder::Motorola);
    b.ifd0().ascii(0x010F, "Velmont");
    const QString path = testsupport::writeTestFile(dir, "bare.jpg", b.jpeg(testsupport::makeJpegImage(16, 8)));
    // All five lines still appear; a missing tag leaves its label with an empty value. The date
    // line keeps only its separators, "// ".
    QCOMPARE(reportOf(path),
        (QStringList{kDate + "// ", QStringLiteral("メーカー\u3000 ：Velmont"), QStringLiteral("カメラ名\u3000 ："),
            kSize16x8, kVersion}));
}

// clang-format off
void tst_ExifReport::failures_data()
{
    // Each row adds one malformed tag to an otherwise valid camera file from writeCameraFile.
    QTest::addColumn<Setup>("setup");
    // A zero exposure time has no reciprocal to show as 1/x.
    QTest::newRow("exposure time 0") << Setup([](ExifJpegBuilder& b) { b.exif().rationals(0x829A, {{0, 1}}); });
    // A signed rational written under the exposure tag.
    QTest::newRow("negative exposure time")
        << Setup([](ExifJpegBuilder& b) { b.exif().srationals(0x829A, {{-1, 250}}); });
    QTest::newRow("exposure time with denominator 0") << Setup([](ExifJpegBuilder& b) { b.exif().rationals(0x829A, {{1, 0}}); });
    QTest::newRow("f-number with denominator 0") << Setup([](ExifJpegBuilder& b) { b.exif().rationals(0x829D, {{28, 0}}); });
    QTest::newRow("compensation with denominator 0") << Setup([](ExifJpegBuilder& b) { b.exif().srationals(0x9204, {{1, 0}}); });
    // The right tag with a SHORT value instead of a rational is also rejected.
    QTest::newRow("f-number of the wrong type") << Setup([](ExifJpegBuilder& b) { b.exif().shorts(0x829D, {28}); });
    QTest::newRow("GPS latitude seconds with denominator 0") << Setup([](ExifJpegBuilder& b) {
        b.gps().ascii(0x0001, "N").rationals(0x0002, {{35, 1}, {39, 1}, {2915, 0}});
    });
    // Two rationals where three are expected.
    QTest::newRow("GPS latitude without seconds")
        << Setup([](ExifJpegBuilder& b) { b.gps().ascii(0x0001, "N").rationals(0x0002, {{35, 1}, {39, 1}}); });
    // Only the degrees are 0/0. Unlike the all-0/0 rows in reportLines, a partly missing value is
    // an error.
    QTest::newRow("GPS longitude with only its degrees 0/0") << Setup([](ExifJpegBuilder& b) {
        b.gps().ascii(0x0003, "E").rationals(0x0004, {{0, 0}, {44, 1}, {3057, 100}});
    });
    // Every part is 0/0 but one is missing, so the "no fix" rule does not apply.
    QTest::newRow("GPS latitude 0/0 without seconds")
        << Setup([](ExifJpegBuilder& b) { b.gps().ascii(0x0001, "N").rationals(0x0002, {{0, 0}, {0, 0}}); });
    // Two signed longs under the altitude tag: the values are 0/0, but the type is still wrong.
    QTest::newRow("GPS altitude 0/0 of the wrong type")
        << Setup([](ExifJpegBuilder& b) { b.gps().slongs(0x0006, {0, 0}); });
}
// clang-format on

void tst_ExifReport::failures()
{
    QFETCH(Setup, setup);
    QTemporaryDir dir;
    const QString path = writeCameraFile(dir, setup);
    TExifInfo exif;
    exif.SetImageFileName(path);
    // Passes for std::exception or any class derived from it. A report that returns normally fails
    // the row.
    QVERIFY_THROWS_EXCEPTION(std::exception, exifDetailReport(exif));
}

// clang-format off
void tst_ExifReport::numberText_data()
{
    // 15 significant digits with trailing zeros dropped. Values from 0.0001 up to just below 10^15
    // are shown in plain form; outside that range the exponent form is used, with "E" and no plus
    // sign or leading zeros in the exponent.
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("integral") << 4.0 << "4";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("one decimal") << 5.6 << "5.6";
    QTest::newRow("a third, 15 digits") << 1.0 / 3 << "0.333333333333333";
    // 2/3 rounds at the fifteenth digit to ...667.
    QTest::newRow("two thirds, last digit rounded") << 2.0 / 3 << "0.666666666666667";
    QTest::newRow("negative") << -18.5 << "-18.5";
    QTest::newRow("0.0001 still plain") << 0.0001 << "0.0001";
    QTest::newRow("below 0.0001 in exponent form") << 0.00001 << "1E-5";
    QTest::newRow("exponent form with a fraction") << 0.000015 << "1.5E-5";
    QTest::newRow("15 digits still plain") << 123456789012345.0 << "123456789012345";
    QTest::newRow("10^15 in exponent form") << 1e15 << "1E15";
    // 999999999999999.9 rounds at 15 digits to 10^15. The choice of exponent form is made after
    // that rounding, so the result is 1E15.
    QTest::newRow("rounding up to 10^15") << 999999999999999.9 << "1E15";
    QTest::newRow("large with a fraction") << 1.5e20 << "1.5E20";
    // 29.15 has no exact binary form, yet at 15 digits it prints without a long tail.
    QTest::newRow("trailing zeros of 15 digits dropped") << 29.15 << "29.15";
}
// clang-format on

void tst_ExifReport::numberText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(exifNumberText(value), text);
}

void tst_ExifReport::numberTextUsesLocaleSeparator()
{
    // Saves the default locale set by initTestCase. It is restored before the compares because a
    // failing QCOMPARE returns at once and would otherwise leave German in place for later tests.
    const QLocale japanese;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString shortText = exifNumberText(5.6);
    const QString exponentText = exifNumberText(0.000015);
    QLocale::setDefault(japanese);
    // The decimal separator comes from the default locale, in both the plain and the exponent
    // form.
    QCOMPARE(shortText, "5,6");
    QCOMPARE(exponentText, "1,5E-5");
}

// clang-format off
void tst_ExifReport::whiteBalanceText_data()
{
    // -1 means the tag is absent and gives empty text. Any value other than 0 and 1, negative ones
    // included, gives the bracketed text with the number.
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("absent") << -1 << "";
    QTest::newRow("automatic") << 0 << "自動";
    QTest::newRow("manual") << 1 << "マニュアル";
    QTest::newRow("other") << 5 << "[Unrecognised value (5)]";
    QTest::newRow("other negative") << -3 << "[Unrecognised value (-3)]";
}
// clang-format on

void tst_ExifReport::whiteBalanceText()
{
    QFETCH(int, value);
    QFETCH(QString, text);
    QCOMPARE(WhiteBalanceText(value), text);
}

void tst_ExifReport::buttonShowsReportModally()
{
    QTemporaryDir dir;
    // An exposure time is written so the new report can be told apart from a bare one.
    const QString path = writeCameraFile(dir, [](ExifJpegBuilder& b) { b.exif().rationals(0x829A, {{1, 250}}); });
    ReportWindow w(dir.path(), "photo.jpg");
    // The window keeps one dialog object for every showing. Giving it an old report with a
    // selection first proves the click replaces both.
    TFormExifInfo& dialog = w.window->exifInfoDialog();
    dialog.setReport({"an earlier report"});
    selectLine(dialog.EditorExifInfo, 0);

    // Must exist before the click, because the click only returns once the modal loop has ended.
    ModalExifDialog modal(dialog);
    w.window->ui().BitBtnExifInfo->click();

    QVERIFY(modal.shown);
    QCOMPARE(modal.report, cameraReport({kExposure + "1/250秒"}).join('\n'));
    QVERIFY(!modal.copyEnabled); // the new report took the old selection with it
    // No message box: a readable file goes straight to the dialog.
    QVERIFY(w.messages.boxes().isEmpty());
    QVERIFY(!dialog.isVisible());
    // The dialog keeps its report, and the reader the file, until the next one.
    QCOMPARE(dialog.EditorExifInfo->toPlainText(), modal.report);
    QCOMPARE(w.window->ExifInfo1.ImageFileName(), path);
}

// clang-format off
void tst_ExifReport::messages_data()
{
    // Rows expect exactly one box and no dialog; the type is compared as an int.
    QTest::addColumn<QString>("folder"); // <tmp>: a folder holding photo.jpg and plain.jpg
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");

    const int warning = int(MessageType::Warning);
    QTest::newRow("no file at the path") << "<tmp>" << "other.jpg" << warning << "ファイルがありません。";
    // The path "/" with an empty name is a folder, so it counts as no file, like "sub".
    QTest::newRow("the root folder") << "/" << "" << warning << "ファイルがありません。";
    QTest::newRow("a folder") << "<tmp>" << "sub" << warning << "ファイルがありません。";
    // plain.jpg is a JPEG with no Exif block, and notes.txt is not a JPEG at all; both give the
    // same information box.
    QTest::newRow("a file without Exif data")
        << "<tmp>" << "plain.jpg" << int(MessageType::Information) << "このファイルにはEXIF情報がありません。";
    QTest::newRow("a text file") << "<tmp>" << "notes.txt" << int(MessageType::Information)
                                 << "このファイルにはEXIF情報がありません。";
    // broken.jpg has an exposure time of 0, which failures() shows makes the report throw. The
    // command catches that and shows a confirmation box with an OK button.
    QTest::newRow("a report that fails")
        << "<tmp>" << "broken.jpg" << int(MessageType::Confirmation) << kNoReport;
}
// clang-format on

void tst_ExifReport::messages()
{
    QFETCH(QString, folder);
    QFETCH(QString, file);
    QFETCH(int, type);
    QFETCH(QString, text);
    QTemporaryDir dir;
    // The fixture files are the same for every row; each row picks one by name.
    testsupport::writeTestFile(dir, "plain.jpg", testsupport::makeJpegImage(16, 8));
    testsupport::writeTestFile(dir, "notes.txt", "撮影メモ\n");
    writeCameraFile(
        dir,
        [](ExifJpegBuilder& b) {
            b.exif().rationals(0x829A, {{0, 1}});
        },
        "broken.jpg");
    QVERIFY(QDir(dir.path()).mkdir("sub"));
    // Rows with "/" are left unchanged by the replace.
    folder.replace("<tmp>", dir.path());

    ReportWindow w(folder, file);
    // Created before the click only to prove that the dialog never opens. If it did open, the
    // reject would end the modal loop instead of hanging.
    ModalExifDialog modal(w.window->exifInfoDialog());
    w.window->ui().BitBtnExifInfo->click();

    QVERIFY(!modal.shown);
    QCOMPARE(w.messages.boxes().size(), 1);
    QCOMPARE(int(w.messages.boxes()[0].type), type);
    QCOMPARE(w.messages.boxes()[0].text, text);
    // Every message here offers only OK.
    QCOMPARE(w.messages.boxes()[0].buttons, MessageButtons(MessageButton::Ok));
}

// The command without a window: the two boxes, the reader and the dialog it
// is given are all it works with.
void tst_ExifReport::commandReadsTheBoxesItIsGiven()
{
    QTemporaryDir dir;
    const QString path = writeCameraFile(dir, [](ExifJpegBuilder& b) { b.exif().rationals(0x829A, {{1, 250}}); });
    QLineEdit folder(dir.path());
    QLineEdit file(QStringLiteral("other.jpg"));
    TExifInfo exif;
    ScriptedMessageService messages;
    TFormExifInfo dialog;
    int dialogsAsked = 0;
    // The factory lambda counts its calls; the command can reach the dialog only through it.
    ExifReportCommand command(exif, messages, folder, file, [&]() -> TFormExifInfo& {
        ++dialogsAsked;
        return dialog;
    });

    // other.jpg does not exist, so a warning is shown and no dialog is asked for.
    command.showReport();
    QCOMPARE(messages.boxes().size(), 1);
    QCOMPARE(messages.boxes()[0].text, QStringLiteral("ファイルがありません。"));
    QCOMPARE(dialogsAsked, 0); // asked for only when there is a report

    messages.clear();
    // Changing the box after the command was built is enough. The command reads the folder and
    // file boxes again on each showReport.
    file.setText(QStringLiteral("photo.jpg"));
    // Created after the first call and before the second, so its timer runs during the showing
    // that opens the dialog.
    ModalExifDialog modal(dialog);
    command.showReport();
    QVERIFY(modal.shown);
    QCOMPARE(modal.report, cameraReport({kExposure + "1/250秒"}).join('\n'));
    QVERIFY(messages.boxes().isEmpty());
    // The reader keeps the path it was last given.
    QCOMPARE(exif.ImageFileName(), path);
    QCOMPARE(dialogsAsked, 1);
}

void tst_ExifReport::copyButtonFollowsSelection()
{
    TFormExifInfo dialog;
    // Shown and exposed so that key and mouse events reach the memo.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QPlainTextEdit* memo = dialog.EditorExifInfo;
    QPushButton* copy = dialog.cxButtonCopyAndClose;
    // A new report with nothing selected leaves copying disabled.
    dialog.setReport(cameraReport({}));
    QVERIFY(!copy->isEnabled());

    memo->setFocus();
    // The cursor starts at the top, so Shift+End selects the first line.
    QTest::keyClick(memo, Qt::Key_End, Qt::ShiftModifier);
    QVERIFY(copy->isEnabled());
    // Right collapses the selection; the button follows at once.
    QTest::keyClick(memo, Qt::Key_Right); // a key that removes the selection
    QVERIFY(!copy->isEnabled());

    QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(copy->isEnabled());
    // A click at 5,5 inside the viewport places the cursor and drops the selection.
    QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, {5, 5});
    QVERIFY(!copy->isEnabled());

    QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(copy->isEnabled());
    // The memo is editable, so typing replaces the whole text with "x", and the button follows the
    // empty selection that results.
    QTest::keyClick(memo, Qt::Key_X); // typing over the selection
    QVERIFY(!copy->isEnabled());
    QCOMPARE(memo->toPlainText(), "x");

    QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(copy->isEnabled());
    // setReport drops an existing selection, not only the text.
    dialog.setReport(cameraReport({}));
    QVERIFY(!copy->isEnabled());
}

void tst_ExifReport::copyAndCloseCopiesSelection()
{
    QTemporaryDir dir;
    writeCameraFile(dir, {});
    ReportWindow w(dir.path(), "photo.jpg");
    // Primed so that any change to the clipboard can be seen.
    QApplication::clipboard()->setText("before");

    ModalExifDialog modal(w.window->exifInfoDialog(), [](TFormExifInfo& dialog) {
        // Starts at block 1, the maker line, then moves to the next block and its end, so the
        // selection covers the maker and model lines. The clipboard gets them joined by "\n".
        QTextCursor c(dialog.EditorExifInfo->document()->findBlockByNumber(1));
        c.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        dialog.EditorExifInfo->setTextCursor(c);
        // On failure this returns only from the lambda, but QTest still records the failure.
        QVERIFY(dialog.cxButtonCopyAndClose->isEnabled());
        // Copying also closes the dialog, so ModalExifDialog's own reject is skipped.
        dialog.cxButtonCopyAndClose->click();
    });
    w.window->ui().BitBtnExifInfo->click();

    QVERIFY(modal.shown);
    QVERIFY(!w.window->exifInfoDialog().isVisible());
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("メーカー\u3000 ：Velmont\nカメラ名\u3000 ：QM-1"));
}

void tst_ExifReport::closeLeavesClipboard()
{
    QTemporaryDir dir;
    writeCameraFile(dir, {});
    ReportWindow w(dir.path(), "photo.jpg");
    QApplication::clipboard()->setText("before");

    ModalExifDialog modal(w.window->exifInfoDialog(), [](TFormExifInfo& dialog) {
        selectLine(dialog.EditorExifInfo, 0);
        // The close button ends the dialog without copying, even with a line selected.
        dialog.BitBtnClose->click();
    });
    w.window->ui().BitBtnExifInfo->click();

    QVERIFY(modal.shown);
    QVERIFY(!w.window->exifInfoDialog().isVisible());
    QCOMPARE(QApplication::clipboard()->text(), "before");
}

void tst_ExifReport::dialogLayout()
{
    QWidget owner;
    // A parent makes the dialog a child window of owner; the flags below are checked on that
    // window.
    TFormExifInfo dialog(&owner);
    QCOMPARE(dialog.windowTitle(), "Exif情報");
    QVERIFY(!(dialog.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(dialog.windowFlags() & Qt::WindowMinimizeButtonHint);
    QCOMPARE(dialog.EditorExifInfo->objectName(), "EditorExifInfo");
    // Editable on purpose; copyButtonFollowsSelection types into it.
    QVERIFY(!dialog.EditorExifInfo->isReadOnly());
    QCOMPARE(dialog.EditorExifInfo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(dialog.cxButtonCopyAndClose->text(), "選択部分をクリップボードにコピーして閉じる");
    // 297 wide, or wider where the font needs it: the caption is never cut.
    QCOMPARE(dialog.cxButtonCopyAndClose->height(), 35);
    QVERIFY(dialog.cxButtonCopyAndClose->width() >= 297);
    // At least the button's size hint, which depends on the font in use.
    QVERIFY(dialog.cxButtonCopyAndClose->width() >= dialog.cxButtonCopyAndClose->sizeHint().width());
    QVERIFY(!dialog.cxButtonCopyAndClose->isEnabled());
    QCOMPARE(dialog.BitBtnClose->text(), "閉じる(&C)");
    QCOMPARE(dialog.BitBtnClose->size(), QSize(105, 35));
    QCOMPARE(dialog.Panel1->height(), 44);

    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // The close button stands right-most, the copy button beside it.
    QCOMPARE(dialog.BitBtnClose->geometry().right(), dialog.Panel1->width() - 1);
    QVERIFY(dialog.cxButtonCopyAndClose->geometry().right() < dialog.BitBtnClose->geometry().left());
    // Alt+C presses the close button, which clicks after its press animation.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
    QTRY_VERIFY(!dialog.isVisible());
}

QTEST_MAIN(tst_ExifReport)
#include "tst_exifreport.moc"

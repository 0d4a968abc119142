#include "CatalogueFixture.h"
#include "catalogue/CatalogueColumns.h"
#include "catalogue/CatalogueFields.h"
#include "core/ScriptedMessageService.h"
#include "db/Dataset.h"
#include "imaging/JpegCodec.h"
#include "window/DecodedPictureCache.h"
#include "window/JpegPictureView.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QSet>
#include <QTest>
#include <QThread>

#include <memory>
#include <mutex>

Q_DECLARE_METATYPE(QSize)

namespace {

// A real JPEG: left half red, right half blue.
QByteArray twoColourJpeg(int width, int height)
{
    imaging::Raster r = imaging::Raster::allocate(width, height);
    for (int y = 0; y < height; ++y) {
        unsigned char* p = r.row(y);
        for (int x = 0; x < width; ++x, p += 3) {
            const bool left = x < width / 2;
            p[0] = left ? 230 : 20;
            p[1] = 20;
            p[2] = left ? 20 : 230;
        }
    }
    return imaging::encodeJpeg(r, 90);
}

// A real JPEG of one colour.
QByteArray solidJpeg(const QColor& colour, int width = 64, int height = 48)
{
    imaging::Raster r = imaging::Raster::allocate(width, height);
    for (int y = 0; y < height; ++y) {
        unsigned char* p = r.row(y);
        for (int x = 0; x < width; ++x, p += 3) {
            p[0] = static_cast<unsigned char>(colour.red());
            p[1] = static_cast<unsigned char>(colour.green());
            p[2] = static_cast<unsigned char>(colour.blue());
        }
    }
    return imaging::encodeJpeg(r, 90);
}

// Ten pictures told apart by their colour, as a record's are by their bytes.
const QList<QColor> kColours = {Qt::red, Qt::green, Qt::blue, Qt::cyan, Qt::magenta, Qt::yellow, Qt::darkRed,
    Qt::darkGreen, Qt::darkBlue, Qt::darkYellow};

QList<QByteArray> colourJpegs()
{
    QList<QByteArray> jpegs;
    for (const QColor& c : kColours)
        jpegs << solidJpeg(c);
    return jpegs;
}

// True when the middle of view is painted in expected, within the few
// steps a JPEG moves a flat colour.
bool showsColour(JpegPictureView& view, const QColor& expected)
{
    const QColor shown = view.grab().toImage().pixelColor(view.width() / 2, view.height() / 2);
    const bool near = qAbs(shown.red() - expected.red()) < 12 && qAbs(shown.green() - expected.green()) < 12
        && qAbs(shown.blue() - expected.blue()) < 12;
    if (!near)
        qWarning("shows %s, expected %s", qPrintable(shown.name()), qPrintable(expected.name()));
    return near;
}

// Decodes as the program does and notes, once each decode has returned,
// which of pictures it was and on which thread it ran. One picture's decode
// on the read-ahead thread can be held back: until release(), or with
// untilStopped until its thread is asked to stop.
class DecodeLog
{
public:
    explicit DecodeLog(QList<QByteArray> pictures, int held = -1, bool untilStopped = false)
        : m_pictures(std::move(pictures))
        , m_held(held)
        , m_untilStopped(untilStopped)
    { }

    PictureDecoder decoder()
    {
        return [this](const QByteArray& jpeg, const QSize& space) { return decode(jpeg, space); };
    }

    // True once the held decode has begun (a guard against a hang, not a
    // measure of time).
    bool heldBegun() { return m_heldBegun.tryAcquire(1, 10'000); }
    void release() { m_gate.release(); }

    QList<int> onReadAhead() const
    {
        const std::lock_guard lock(m_mutex);
        return m_readAhead;
    }
    QList<int> onGui() const
    {
        const std::lock_guard lock(m_mutex);
        return m_gui;
    }

private:
    DecodedPicture decode(const QByteArray& jpeg, const QSize& space)
    {
        const int index = int(m_pictures.indexOf(jpeg));
        const bool onGui = QThread::currentThread() == QCoreApplication::instance()->thread();
        if (!onGui && index == m_held) {
            m_heldBegun.release();
            if (m_untilStopped) {
                while (!QThread::currentThread()->isInterruptionRequested())
                    QThread::yieldCurrentThread();
            } else {
                m_gate.acquire();
            }
        }
        DecodedPicture picture = decodePictureFor(jpeg, space);
        const std::lock_guard lock(m_mutex);
        (onGui ? m_gui : m_readAhead) << index;
        return picture;
    }

    const QList<QByteArray> m_pictures;
    const int m_held;
    const bool m_untilStopped;
    QSemaphore m_heldBegun;
    QSemaphore m_gate;
    mutable std::mutex m_mutex;
    QList<int> m_readAhead; // guarded by m_mutex
    QList<int> m_gui;       // guarded by m_mutex
};

// A catalogue whose records hold the pictures of kColours in this order,
// but for noPicture, which holds none; the dataset is on the first record.
struct ColourCatalogue
{
    CatalogueFixture file;
    std::unique_ptr<db::Dataset> photos;
    QList<QByteArray> jpegs = colourJpegs();

    explicit ColourCatalogue(int noPicture = -1)
    {
        photos = file.openDataset(catalogue::table::TAVOLIN, tavolinFields(), catalogue::col::SATUEIBI);
        for (int i = 0; i < jpegs.size(); ++i) {
            photos->append();
            photos->setValue(catalogue::col::SATUEIBI, QDateTime(QDate(2024, 5, i + 1), QTime(9, 0), Qt::UTC));
            photos->setValue(catalogue::col::TITLE, QStringLiteral("写真%1").arg(i + 1));
            if (i != noPicture)
                photos->setValue(catalogue::col::GAZOU, jpegs.at(i));
            photos->post();
        }
        photos->first();
    }
};

} // namespace

class tst_JpegPictureView : public QObject
{
    Q_OBJECT

private slots:
    void decodesAtTheSmallestScaleThatFills_data();
    void decodesAtTheSmallestScaleThatFills();
    void keepsAspectRatioCentred();
    void noPictureOrBrokenBytesShowNothing();
    void preparedPicturesAreTheSame();
    void resizeWithinTheScaleOnlyRescales();
    void readAheadForRecordsLeftIsDropped();
    void endWaitsForTheRunningDecodeOnly();
    void showsTheCurrentRecordAfterMoves_data();
    void showsTheCurrentRecordAfterMoves();
    void stepsShowPicturesMadeAhead();
};

// clang-format off
void tst_JpegPictureView::decodesAtTheSmallestScaleThatFills_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("view");
    QTest::addColumn<int>("scale");
    QTest::newRow("tiny view: eighth") << QSize(1600, 1200) << QSize(200, 150) << 8;
    QTest::newRow("just over an eighth: quarter") << QSize(1600, 1200) << QSize(201, 151) << 4;
    QTest::newRow("half") << QSize(1600, 1200) << QSize(700, 525) << 2;
    QTest::newRow("view larger than picture: full") << QSize(320, 240) << QSize(640, 480) << 1;
    QTest::newRow("tall view, wide picture: by width") << QSize(1600, 400) << QSize(400, 900) << 4;
}
// clang-format on

void tst_JpegPictureView::decodesAtTheSmallestScaleThatFills()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, view);
    QFETCH(int, scale);
    JpegPictureView w;
    w.resize(view);
    w.setJpeg(twoColourJpeg(picture.width(), picture.height()));
    const QImage image = w.decodedImage();
    QCOMPARE(w.decodedScale(), scale);
    QCOMPARE(image.size(), QSize((picture.width() + scale - 1) / scale, (picture.height() + scale - 1) / scale));
    // A reduced decode still covers the space it is shown in.
    const QSize fitted = picture.scaled(view, Qt::KeepAspectRatio);
    if (scale > 1)
        QVERIFY(image.width() >= fitted.width() && image.height() >= fitted.height());
}

void tst_JpegPictureView::keepsAspectRatioCentred()
{
    JpegPictureView w;
    QPalette p = w.palette();
    p.setColor(QPalette::Window, Qt::white);
    w.setPalette(p);
    w.resize(400, 400);
    w.setJpeg(twoColourJpeg(800, 400));
    const QImage shot = w.grab().toImage();
    // 400 x 200, centred: white bands above and below, red left, blue right.
    QCOMPARE(shot.pixelColor(200, 50), QColor(Qt::white));
    QCOMPARE(shot.pixelColor(200, 350), QColor(Qt::white));
    const QColor left = shot.pixelColor(50, 200);
    const QColor right = shot.pixelColor(350, 200);
    QVERIFY2(left.red() > 180 && left.blue() < 80, qPrintable(left.name()));
    QVERIFY2(right.blue() > 180 && right.red() < 80, qPrintable(right.name()));
}

void tst_JpegPictureView::noPictureOrBrokenBytesShowNothing()
{
    JpegPictureView w;
    w.resize(100, 100);
    w.setJpeg(twoColourJpeg(64, 64));
    QVERIFY(!w.decodedImage().isNull());
    w.setJpeg(QByteArray());
    QVERIFY(w.decodedImage().isNull());
    QByteArray truncated = twoColourJpeg(64, 64).left(20);
    w.setJpeg(truncated);
    QVERIFY(w.decodedImage().isNull());
    w.setJpeg(QByteArray("not a picture"));
    QVERIFY(w.decodedImage().isNull());
    w.grab(); // paints without throwing
}

void tst_JpegPictureView::preparedPicturesAreTheSame()
{
    // Made ahead on a worker or made when asked: the same pixels.
    QList<QByteArray> pictures;
    for (int i = 0; i < 6; ++i)
        pictures << twoColourJpeg(640 + 16 * i, 480);
    const QSize space(300, 225);
    DecodedPictureCache cache;
    QList<PictureRequest> requests;
    for (const QByteArray& jpeg : pictures)
        requests.append({jpeg, space});
    cache.prepare(requests); // more than it keeps: the oldest go
    for (const QByteArray& jpeg : pictures) {
        const DecodedPicture made = cache.take(jpeg, space);
        const DecodedPicture direct = decodePictureFor(jpeg, space);
        QCOMPARE(made.scale, 2);
        QCOMPARE(made.decoded, direct.decoded);
        QCOMPARE(made.shown, direct.shown);
        QCOMPARE(made.shown.size(), space);
    }
    QVERIFY(cache.take(QByteArray("no picture"), space).decoded.isNull());
    cache.prepare({{QByteArray("no picture either"), space}});
    QVERIFY(cache.take(QByteArray("no picture either"), space).shown.isNull());

    // The view takes what it prepared.
    JpegPictureView w;
    w.resize(400, 300);
    w.prepare({pictures[1], QByteArray("not a picture")});
    w.setJpeg(pictures[1]);
    QCOMPARE(w.decodedImage(), decodePictureFor(pictures[1], QSize(400, 300)).decoded);
}

void tst_JpegPictureView::resizeWithinTheScaleOnlyRescales()
{
    JpegPictureView w;
    w.resize(300, 225);
    w.setJpeg(twoColourJpeg(1600, 1200));
    const QImage first = w.decodedImage();
    QCOMPARE(w.decodedScale(), 4);
    // Still a quarter: the same decode serves, only scaled anew.
    w.resize(360, 270);
    QCOMPARE(w.decodedImage().constBits(), first.constBits());
    QCOMPARE(w.grab().size(), QSize(360, 270));
    // Beyond a quarter's pixels: decoded again at half size.
    w.resize(600, 450);
    QCOMPARE(w.decodedImage().size(), QSize(800, 600));
    QCOMPARE(w.decodedScale(), 2);
}

void tst_JpegPictureView::readAheadForRecordsLeftIsDropped()
{
    const QList<QByteArray> jpegs = colourJpegs();
    DecodeLog log(jpegs, 0);
    JpegPictureView w(nullptr, log.decoder());
    w.resize(160, 120);
    // What the picture link does at each move: the record's picture, then
    // its neighbours ahead.
    const auto moveTo = [&](int record) {
        w.setJpeg(jpegs.at(record));
        w.prepare({jpegs.at(record - 1), jpegs.at(record + 1)});
    };
    moveTo(1);
    QVERIFY(log.heldBegun()); // picture 0 is being decoded ahead, and held
    for (int record = 2; record <= 8; ++record)
        moveTo(record); // moves quicker than the read-ahead
    log.release();

    // Picture 0 was running when it went stale: it ends, and nothing else
    // queued for a record left behind runs; what runs is the last record's
    // own picture (queued when it was a neighbour) and its two neighbours.
    QTRY_COMPARE(log.onReadAhead(), (QList<int>{0, 8, 7, 9}));
    QVERIFY(showsColour(w, kColours.at(8)));
    QCOMPARE(log.onGui(), QList<int>()); // shown as made ahead

    // Picture 0's late result was thrown away: showing it decodes it.
    w.setJpeg(jpegs.at(0));
    QVERIFY(showsColour(w, kColours.at(0)));
    QCOMPARE(log.onGui(), QList<int>{0});
    QCOMPARE(log.onReadAhead(), (QList<int>{0, 8, 7, 9}));
}

void tst_JpegPictureView::endWaitsForTheRunningDecodeOnly()
{
    // The view ends (the window closes) while its read-ahead thread is in
    // the middle of a decode, with two more queued. Under the sanitizer
    // build a thread left running on the freed view is reported.
    const QList<QByteArray> jpegs = colourJpegs();
    DecodeLog log(jpegs, 0, true);
    auto w = std::make_unique<JpegPictureView>(nullptr, log.decoder());
    w->resize(160, 120);
    w->prepare({jpegs.at(0), jpegs.at(1), jpegs.at(2)});
    QVERIFY(log.heldBegun());
    w.reset();
    // The running decode had returned before the view was gone; the queued
    // ones never ran.
    QCOMPARE(log.onReadAhead(), QList<int>{0});
    QCOMPARE(log.onGui(), QList<int>());
}

// clang-format off
void tst_JpegPictureView::showsTheCurrentRecordAfterMoves_data()
{
    QTest::addColumn<QStringList>("moves");
    QTest::addColumn<bool>("idleBetween");  // time to read ahead after each move
    const QStringList forward = {"next", "next", "next", "next", "next", "next"};
    QTest::newRow("forward one at a time") << forward << true;
    QTest::newRow("forward in one burst") << forward << false;
    QTest::newRow("back one at a time") << QStringList{"last", "prior", "prior", "prior", "prior"} << true;
    QTest::newRow("to and fro") << QStringList{"next", "next", "prior", "next", "prior", "prior", "next"} << true;
    QTest::newRow("to and fro in one burst") << QStringList{"next", "next", "prior", "next", "prior", "prior", "next"}
                                             << false;
    QTest::newRow("ends and back") << QStringList{"last", "first", "last", "prior", "first", "next"} << true;
}
// clang-format on

void tst_JpegPictureView::showsTheCurrentRecordAfterMoves()
{
    QFETCH(QStringList, moves);
    QFETCH(bool, idleBetween);
    // Record 4 has no picture: it shows nothing, and its neighbours still
    // show theirs.
    constexpr int kNoPicture = 3;
    ColourCatalogue catalogue(kNoPicture);
    db::Dataset& photos = *catalogue.photos;
    ScriptedMessageService messages;
    JpegPictureView w;
    w.resize(160, 120);
    new JpegPictureLink(&w, photos, catalogue::col::GAZOU, messages);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    const auto showsCurrent = [&] {
        const int record = photos.recNo() - 1;
        if (record == kNoPicture)
            return !w.hasPicture() && w.decodedImage().isNull();
        return showsColour(w, kColours.at(record));
    };
    QVERIFY(showsCurrent());
    for (const QString& move : moves) {
        if (move == "next")
            photos.next();
        else if (move == "prior")
            photos.prior();
        else if (move == "first")
            photos.first();
        else
            photos.last();
        if (idleBetween) {
            QCoreApplication::processEvents();
            QVERIFY2(showsCurrent(), qPrintable(QStringLiteral("record %1 after %2").arg(photos.recNo()).arg(move)));
        }
    }
    QVERIFY2(showsCurrent(), qPrintable(QStringLiteral("record %1 at the end").arg(photos.recNo())));
    QCOMPARE(messages.boxes().size(), 0);
}

void tst_JpegPictureView::stepsShowPicturesMadeAhead()
{
    // Stepping through the records with the program idle in between: every
    // picture but the first was decoded ahead on the view's own thread.
    ColourCatalogue catalogue;
    db::Dataset& photos = *catalogue.photos;
    DecodeLog log(catalogue.jpegs);
    ScriptedMessageService messages;
    JpegPictureView w(nullptr, log.decoder());
    w.resize(160, 120);
    new JpegPictureLink(&w, photos, catalogue::col::GAZOU, messages);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(showsColour(w, kColours.at(0)));
    QCOMPARE(log.onGui(), QList<int>{0});

    for (int record = 1; record < 5; ++record) {
        // A logged decode has returned: its picture is made, or about to be
        // handed over, and showing it waits rather than decodes.
        QTRY_VERIFY(log.onReadAhead().contains(record));
        photos.next();
        QVERIFY(showsColour(w, kColours.at(record)));
        QCOMPARE(log.onGui(), QList<int>{0});
    }
    // Each picture once: those shown before come from the view's cache.
    QTRY_VERIFY(log.onReadAhead().contains(5));
    const QList<int> ahead = log.onReadAhead();
    QCOMPARE(QSet<int>(ahead.begin(), ahead.end()).size(), ahead.size());
    QCOMPARE(messages.boxes().size(), 0);
}

QTEST_MAIN(tst_JpegPictureView)
#include "tst_jpegpictureview.moc"

/*
 * Produces the JPEG files the Exif benchmark reads. One noisy gradient image serves as the body of
 * every file. Each file wraps it in Exif directories whose values follow the file's index, so the
 * serial text alone makes every file's metadata unique. writeCameraFiles encodes a single 160 x
 * 120 thumbnail, then asks cameraFile to assemble each file through ExifJpegBuilder, and writes
 * the files in index order.
 */
#include "bench/exif/CameraFiles.h"

#include "imaging/JpegCodec.h"
#include "imaging/Raster.h"
#include "tests/support/ExifJpegBuilder.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <random>
#include <stdexcept>

namespace exifbench {

using testsupport::ExifJpegBuilder;
using testsupport::TiffByteOrder;

QByteArray makePhotoBody(int width, int height)
{
    imaging::Raster raster = imaging::Raster::allocate(width, height);
    std::minstd_rand grain(20161103); // fixed: every run measures the same bytes
    std::uniform_int_distribution<int> noise(-24, 24);
    // Adds noise in the range -24..24 to a base level and clamps the result into a byte: base 250
    // reaches at most 255, and base 10 falls to at least 0.
    const auto channel = [&](int base) { return static_cast<unsigned char>(std::clamp(base + noise(grain), 0, 255)); };
    for (int y = 0; y < height; ++y) {
        unsigned char* row = raster.row(y);
        for (int x = 0; x < width; ++x) {
            // The first channel rises from left to right and the second from top to bottom. The
            // third alternates between 128 and 192 in blocks 200 wide and 150 high; for example,
            // x=250, y=0 gives 128+64*1=192.
            row[3 * x] = channel(255 * x / width);
            row[3 * x + 1] = channel(255 * y / height);
            row[3 * x + 2] = channel(128 + 64 * ((x / 200 + y / 150) % 2));
        }
    }
    return imaging::encodeJpeg(raster, 90);
}

namespace {

QByteArray dateText(int i)
{
    // Spreads index i over November 2016: the day is 1 + (i/1440 mod 28), and the second is i*7
    // mod 60. For example, i=61 gives "2016:11:01 01:01:07". Days wrap after 40,320 files.
    return QStringLiteral("2016:11:%1 %2:%3:%4")
        .arg(1 + i / 1440 % 28, 2, 10, QLatin1Char('0'))
        .arg(i / 60 % 24, 2, 10, QLatin1Char('0'))
        .arg(i % 60, 2, 10, QLatin1Char('0'))
        .arg(i * 7 % 60, 2, 10, QLatin1Char('0'))
        .toLatin1();
}

QByteArray cameraFile(int i, const QByteArray& body, const QByteArray& thumbnail)
{
    // Cycles of six and seven values, so the combination of the two repeats only every 42 files.
    static const quint16 isos[] = {100, 200, 400, 800, 1600, 3200};
    static const quint32 exposures[] = {30, 60, 125, 250, 500, 1000, 4000};
    const QByteArray date = dateText(i);

    // Every fourth file (i=3, 7, ...) is big-endian and the rest are little-endian, so one run
    // reads both byte orders.
    ExifJpegBuilder b(i % 4 == 3 ? TiffByteOrder::Motorola : TiffByteOrder::Intel);
    b.ifd0()
        .ascii(0x010F, "Canon")
        .ascii(0x0110, i % 2 ? "Canon EOS 5D Mark IV" : "Canon EOS R6")
        .shorts(0x0112, {quint16(i % 5 == 0 ? 6 : 1)})
        .rationals(0x011A, {{72, 1}})
        .rationals(0x011B, {{72, 1}})
        .shorts(0x0128, {2})
        .ascii(0x0131, "Firmware Version 1.2.3")
        .ascii(0x0132, date)
        .ascii(0x013B, "")
        .ascii(0x8298, "")
        .shorts(0x0213, {2});
    // Many values follow i. The second rational is (28 + i mod 50)/10, so i=5 gives 33/10, and the
    // serial text is 123456 + i.
    b.exif()
        .rationals(0x829A, {{1, exposures[i % 7]}})
        .rationals(0x829D, {{quint32(28 + i % 50), 10}})
        .shorts(0x8822, {quint16(1 + i % 4)})
        .shorts(0x8827, {isos[i % 6]})
        .undefined(0x9000, "0231")
        .ascii(0x9003, date)
        .ascii(0x9004, date)
        .undefined(0x9101, QByteArray("\x01\x02\x03\x00", 4))
        .srationals(0x9201, {{7965784, 1000000}})
        .rationals(0x9202, {{3, 1}})
        .srationals(0x9204, {{qint32(i % 7) - 3, 3}})
        .rationals(0x9205, {{3, 1}})
        .shorts(0x9207, {5})
        .shorts(0x9208, {0})
        .shorts(0x9209, {quint16(i % 3 ? 0x10 : 0x09)})
        .rationals(0x920A, {{quint32(24 + i % 81), 1}})
        .undefined(0x9286, QByteArray(264, '\0'))
        .ascii(0x9290, "44")
        .ascii(0x9291, "44")
        .ascii(0x9292, "44")
        .undefined(0xA000, "0100")
        .shorts(0xA001, {1})
        .longs(0xA002, {6720})
        .longs(0xA003, {4480})
        .rationals(0xA20E, {{6720000, 1420}})
        .rationals(0xA20F, {{4480000, 945}})
        .shorts(0xA210, {2})
        .shorts(0xA401, {0})
        .shorts(0xA402, {0})
        .shorts(0xA403, {quint16(i % 2)})
        .shorts(0xA406, {0})
        .ascii(0xA431, QByteArray::number(123456 + i))
        .rationals(0xA432, {{24, 1}, {105, 1}, {0, 1}, {0, 1}})
        .ascii(0xA434, "EF24-105mm f/4L IS USM");
    b.interop().ascii(0x0001, "R98").undefined(0x0002, "0100");
    // The third rational of two entries varies. In the first, 100*(i mod 60)/100 steps by one
    // whole unit per file; in the second, (2850 + i)/100 grows by 0.01. For example, i=150 gives
    // 30 in both.
    b.gps()
        .bytes(0x0000, QByteArray("\x02\x03\x00\x00", 4))
        .ascii(0x0001, "N")
        .rationals(0x0002, {{35, 1}, {39, 1}, {quint32(100 * (i % 60)), 100}})
        .ascii(0x0003, "E")
        .rationals(0x0004, {{139, 1}, {44, 1}, {quint32(2850 + i), 100}})
        .bytes(0x0005, QByteArray(1, '\0'))
        .rationals(0x0006, {{quint32(4000 + 10 * i), 100}})
        .rationals(0x0007, {{1, 1}, {22, 1}, {33, 1}})
        .ascii(0x0012, "WGS-84")
        .ascii(0x001D, "2016:11:03");
    b.ifd1().rationals(0x011A, {{72, 1}}).rationals(0x011B, {{72, 1}}).shorts(0x0128, {2});
    b.setThumbnail(thumbnail);
    return b.jpeg(body);
}

} // namespace

QStringList writeCameraFiles(const QString& folder, int count, const QByteArray& body)
{
    const QByteArray thumbnail = makePhotoBody(160, 120);
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        // Numbering starts at 1 and pads to four digits, so i=0 gives IMG_0001.JPG; past 9999 the
        // name simply grows a digit.
        const QString path = QDir(folder).filePath(QStringLiteral("IMG_%1.JPG").arg(i + 1, 4, 10, QLatin1Char('0')));
        const QByteArray bytes = cameraFile(i, body, thumbnail);
        QFile file(path);
        // A short write also counts as failure, and files written before the throw remain in the
        // folder.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            throw std::runtime_error("cannot write " + path.toStdString());
        paths << path;
    }
    return paths;
}

} // namespace exifbench

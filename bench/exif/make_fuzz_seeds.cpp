// exif-fuzz-seeds DIR
// Writes the seed corpus of fuzz-exifreader into DIR: small JPEG files whose
// Exif data reach every part of the reader (both byte orders, every
// directory, every value type, values in the entry and out of line, an
// embedded thumbnail, an uncompressed one, segments and stray bytes around
// APP1, an XMP segment before it, a pointer back at IFD0, one leading
// nowhere).
#include "tests/support/ExifJpegBuilder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

using namespace testsupport;

namespace {

// Fills the IFD0, Exif, Interoperability and GPS directories at once; several seeds call it and
// then add their own change.
void cameraTags(ExifJpegBuilder& b)
{
    b.ifd0()
        .ascii(0x010F, "Canon")
        .ascii(0x0110, "Canon EOS 5D Mark IV")
        .shorts(0x0112, {6})
        .rationals(0x011A, {{72, 1}})
        .rationals(0x011B, {{72, 1}})
        .shorts(0x0128, {2})
        .ascii(0x0132, "2016:11:03 10:22:33")
        .shorts(0x0213, {2});
    // Includes short and long values that fit inside the entry and rationals stored out of line.
    // The 17-byte comment opens with an ASCII prefix padded to eight bytes.
    b.exif()
        .rationals(0x829A, {{1, 250}})
        .rationals(0x829D, {{28, 10}})
        .shorts(0x8822, {2})
        .shorts(0x8827, {200})
        .undefined(0x9000, "0230")
        .ascii(0x9003, "2016:11:03 10:22:33")
        .undefined(0x9101, QByteArray("\x01\x02\x03\x00", 4))
        .srationals(0x9204, {{-1, 3}})
        .shorts(0x9207, {5})
        .shorts(0x9209, {0x10})
        .rationals(0x920A, {{50, 1}})
        .undefined(0x9286, QByteArray("ASCII\0\0\0a comment", 17))
        .ascii(0x9290, "050")
        .shorts(0xA001, {1})
        .longs(0xA002, {6720})
        .longs(0xA003, {4480})
        .rationals(0xA20E, {{6720000, 1420}})
        .rationals(0xA20F, {{4480000, 945}})
        .shorts(0xA210, {2})
        .shorts(0xA403, {0});
    b.interop().ascii(0x0001, "R98").undefined(0x0002, "0100");
    b.gps()
        .bytes(0x0000, QByteArray("\x02\x03\x00\x00", 4))
        .ascii(0x0001, "N")
        .rationals(0x0002, {{35, 1}, {39, 1}, {2910, 100}})
        .ascii(0x0003, "E")
        .rationals(0x0004, {{139, 1}, {44, 1}, {2850, 100}})
        .bytes(0x0005, QByteArray(1, '\0'))
        .rationals(0x0006, {{40, 1}})
        .ascii(0x0012, "WGS-84");
}

// Gives every value type at least one entry. It also adds a raw entry of type 13, an ASCII value
// with no terminating zero, and 0x9286 as ASCII, where cameraTags gives it type undefined.
void everyType(ExifJpegBuilder& b)
{
    b.ifd0().bytes(0x0100, QByteArray("\x01\x02\x03\x04\x05", 5)).sshorts(0x0101, {-1, 2, -3});
    b.exif()
        .slongs(0x9201, {-7})
        .floats(0x9202, {2.5f, 1.0f})
        .doubles(0x9203, {-0.5})
        .bytes(0xA405, QByteArray("\x50", 1), TiffType::SByte)
        .raw(0x9999, 13, 1, QByteArray("\x00\x00\x00\x00", 4))
        .asciiBytes(0x9004, "no zero byte")
        .ascii(0x9286, "ASCII user comment");
}

using Seed = std::pair<const char*, std::function<QByteArray(const QByteArray&)>>;

std::vector<Seed> seeds()
{
    // Binds a byte order and a setup function into a maker. Each call builds a fresh
    // ExifJpegBuilder, so seeds share nothing but the main image passed in.
    const auto built = [](TiffByteOrder order, std::function<void(ExifJpegBuilder&)> setup) {
        return [order, setup](const QByteArray& image) {
            ExifJpegBuilder b(order);
            setup(b);
            return b.jpeg(image);
        };
    };
    // Names must differ, or a later seed would overwrite an earlier one in DIR.
    return {
        {"camera-intel.jpg", built(TiffByteOrder::Intel, cameraTags)},
        {"camera-motorola.jpg", built(TiffByteOrder::Motorola, cameraTags)},
        {"thumbnail.jpg",
            built(TiffByteOrder::Intel,
                [](ExifJpegBuilder& b) {
                    cameraTags(b);
                    // IFD1 gets Exif and Interoperability directories of its own beside the 16 x
                    // 12 JPEG thumbnail, so those directories also occur under the thumbnail.
                    b.ifd1().shorts(0x0112, {1}).rationals(0x011A, {{72, 1}});
                    b.ifd1Exif().shorts(0x8827, {100});
                    b.ifd1Interop().ascii(0x0001, "THM");
                    b.setThumbnail(makeJpegImage(16, 12));
                })},
        {"jfif-first.jpg",
            built(TiffByteOrder::Motorola,
                [](ExifJpegBuilder& b) {
                    // An APP0 JFIF segment placed ahead of the Exif APP1, so APP1 is not the first
                    // segment.
                    b.addSegmentBefore(0xE0, QByteArray("JFIF\0\x01\x02\0\0\x01\0\x01\0\0", 14));
                    b.ifd0().ascii(0x010F, "Maker");
                })},
        {"every-type.jpg", built(TiffByteOrder::Intel, everyType)},
        {"pointer-to-ifd0.jpg",
            built(TiffByteOrder::Intel,
                [](ExifJpegBuilder& b) {
                    // With automatic pointers off, both sub-directory pointers are written as
                    // given: offset 8, where IFD0 starts, so following them leads back into IFD0.
                    b.setAutomaticPointers(false);
                    b.ifd0().ascii(0x010F, "Maker").longs(0x8769, {8}).longs(0x8825, {8});
                })},
        {"uncompressed-thumbnail.jpg",
            built(TiffByteOrder::Motorola,
                [](ExifJpegBuilder& b) {
                    cameraTags(b);
                    // An 8 x 6 thumbnail stored uncompressed instead of as JPEG, inside big-endian
                    // data.
                    b.setUncompressedThumbnail(8, 6);
                })},
        {"xmp-stray-bytes.jpg",
            built(TiffByteOrder::Intel,
                [](ExifJpegBuilder& b) {
                    // Puts data that is not Exif on both sides of the Exif segment: an XMP APP1
                    // and three stray bytes before it, and two zero bytes after.
                    b.addSegmentBefore(0xE1, xmpSegment().mid(4));
                    b.addBytesBefore(QByteArray("\x00\x0D\x0A", 3));
                    b.ifd0().ascii(0x010F, "Maker");
                    b.setBytesAfter(QByteArray("\x00\x00", 2));
                })},
        {"interop-pointer-astray.jpg",
            built(TiffByteOrder::Intel,
                [](ExifJpegBuilder& b) {
                    cameraTags(b);
                    // An Interoperability pointer written by hand with offset 0x00FFFF00, far past
                    // the end of any seed file.
                    b.exif().field(0xA005, TiffType::Long, 1, 0x00FFFF00);
                })},
        {"odd-byte-order.jpg",
            built(TiffByteOrder::Motorola,
                [](ExifJpegBuilder& b) {
                    // A byte-order mark that is neither "II" nor "MM", placed ahead of ordinary
                    // camera entries.
                    b.setByteOrderMark("XY");
                    cameraTags(b);
                })},
    };
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    // Exit code 2 means wrong usage; 1 means DIR could not be made or a file could not be written.
    if (app.arguments().size() != 2) {
        err << "使い方: exif-fuzz-seeds DIR\n";
        return 2;
    }
    // mkpath creates DIR and any missing parents, and it also succeeds when DIR already exists.
    const QDir dir(app.arguments().at(1));
    if (!dir.mkpath(QStringLiteral("."))) {
        err << "exif-fuzz-seeds: cannot create " << dir.path() << '\n';
        return 1;
    }
    // One 24 x 16 image is the main image of every seed, which keeps the corpus small.
    const QByteArray image = makeJpegImage(24, 16);
    for (const auto& [name, make] : seeds()) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        const QByteArray bytes = make(image);
        // Opening write-only truncates an existing file, so a rerun refreshes the corpus. The
        // first failure stops the run, and files already written remain.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            err << "exif-fuzz-seeds: cannot write " << file.fileName() << '\n';
            return 1;
        }
    }
    return 0;
}

// Tests of TExifInfo's typed accessors: one table of rows, each building a
// file, reading it and calling one accessor, with the result expected when
// the tag is present, absent or of another type, and what an OnError
// handler that suppresses the error gets back.
#include "ExifTestUtil.h"

#include "exif/CodePage.h"
#include "exif/ExifTags.h"

#include <QtTest>

#include <functional>

using namespace exiftest;
namespace T = ExifTag;

using Setup = std::function<void(ExifJpegBuilder&)>;
using Access = std::function<QVariant(const TExifInfo&)>;
// QTest data columns only take types known to QMetaType, so both std::function aliases are
// registered here before being used as column types.
Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(Access)

namespace {

// Results in one comparable form: integers as qint64, rationals as their
// text, characters as one-character strings, doubles to 12 digits.
QVariant v(const QString& s)
{
    return s;
}
QVariant v(QChar c)
{
    // A null QChar maps to an empty string, which lets a row expect "" for a character accessor
    // that returns nothing.
    return c.isNull() ? QString() : QString(c);
}
QVariant v(const TExifRational& r)
{
    // Rationals compare by their text, so numerator and denominator are checked separately: 28/10
    // stays "28/10" and is not reduced to 14/5.
    return r.Text();
}
QVariant v(bool b)
{
    return b;
}
QVariant v(double d)
{
    // Twelve significant digits hide floating-point noise; for example the square root of 2 raised
    // to the power 5 prints as "5.65685424949".
    return QString::number(d, 'g', 12);
}
QVariant v(const QDateTime& d)
{
    // Compares to the second, in a fixed form independent of locale.
    return d.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}
// Integers and enums of any width or signedness all become qint64, so one expected column serves
// quint16, quint32, int and enum accessors; bool has its own overload above, which is preferred
// over this template because it is not a template.
template <typename I, typename = std::enable_if_t<std::is_integral_v<I> || std::is_enum_v<I>>>
QVariant v(I i)
{
    return qint64(i);
}

// None: the accessor returns expected. ThroughOnError: the error goes through OnError, and a
// suppressing handler gets the fallback. Directly: the error is thrown whether or not a handler is
// attached.
enum class Raise { None, ThroughOnError, Directly };

// The values must follow the order of the addColumn calls in accessor_data and valueTexts_data:
// setup, access, expected, code, raise, fallback; raise is stored as int because its column is
// declared as int.
void addRow(const QByteArray& name, Setup setup, Access access, QVariant expected, int code = 0,
    Raise raise = Raise::None, QVariant fallback = {})
{
    QTest::newRow(name.constData()) << setup << access << expected << code << int(raise) << fallback;
}

// A row that must succeed: error code 0, Raise::None and no fallback.
void ok(const QByteArray& name, Setup setup, Access access, QVariant expected)
{
    addRow(name, std::move(setup), std::move(access), std::move(expected));
}

// Raises code through OnError; a handler that suppresses it gets fallback.
void raises(const QByteArray& name, Setup setup, Access access, int code, QVariant fallback)
{
    addRow(name, std::move(setup), std::move(access), {}, code, Raise::ThroughOnError, std::move(fallback));
}

// Raises EExifError with code whatever the handler does.
void raisesDirectly(const QByteArray& name, Setup setup, Access access, int code)
{
    addRow(name, std::move(setup), std::move(access), {}, code, Raise::Directly);
}

// A setup that adds no tag, used for the rows that test an absent tag.
const Setup nothing = [](ExifJpegBuilder&) {};

// Maps a kind of directory and the thumbnail flag to the builder's directory; GPS ignores the flag
// because the builder offers only one GPS directory, and any kind not named, eiInteroperability
// included, falls to the interop directories.
TiffDirectory& dirOf(ExifJpegBuilder& b, TExifIFD ifd, bool thumbnail)
{
    switch (ifd) {
    case eiTIFF:
        return thumbnail ? b.ifd1() : b.ifd0();
    case eiExif:
        return thumbnail ? b.ifd1Exif() : b.exif();
    case eiGPS:
        return b.gps();
    default:
        return thumbnail ? b.ifd1Interop() : b.interop();
    }
}

// Gives the bytes a CP932 file would hold for a text written in UTF-8 in the source.
QByteArray cp932(const char* utf8)
{
    return encodeCp932(QString::fromUtf8(utf8));
}

} // namespace

// accessor and valueTexts share one body and one set of columns; each row builds a JPEG, reads it
// back and calls one accessor.
class TestExifAccessors : public QObject
{
    Q_OBJECT

private slots:
    void accessor_data();
    void accessor();
    void valueTexts_data();
    void valueTexts();
    void rationalAccessorsShareOneObject();
    void copyFromMakerNote();
    void exifVersionTextUsesTheLocaleSeparator();
    void readingAFileWithIfd0AndExifOnly();
};

// ------------------------------------------------------------------ the table

// clang-format off
void TestExifAccessors::accessor_data()
{
    // Every row fills all six columns; expected is read only when raise is None, and code and
    // fallback only otherwise.
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<Access>("access");
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("raise");
    QTest::addColumn<QVariant>("fallback");

    // The tables below give each tag as the Exif standard numbers it, not
    // by the reader's constant, so that a wrong constant fails its rows; the
    // rows of section 16 do the same for the accessors tested one by one.

    // 1. Texts of the main list.
    struct TextAccessor {
        const char* name;
        quint16 tag;
        TExifIFD ifd;
        // True when an absent tag raises -7 through OnError rather than returning an empty text.
        bool raisesWhenAbsent;
        // Pointer to a const member function; rows call it as (e.*a.get)().
        QString (TExifInfo::*get)() const;
    };
    const TextAccessor texts[] = {
        {"Artist", 0x013B, eiTIFF, false, &TExifInfo::Artist},
        {"Copyright", 0x8298, eiTIFF, false, &TExifInfo::Copyright},
        {"DateTimeText", 0x0132, eiTIFF, false, &TExifInfo::DateTimeText},
        {"DateTimeOriginalText", 0x9003, eiExif, false, &TExifInfo::DateTimeOriginalText},
        {"DateTimeDigitizedText", 0x9004, eiExif, false, &TExifInfo::DateTimeDigitizedText},
        {"Make", 0x010F, eiTIFF, false, &TExifInfo::Make},
        {"Model", 0x0110, eiTIFF, false, &TExifInfo::Model},
        {"Software", 0x0131, eiTIFF, false, &TExifInfo::Software},
        {"ImageDescription", 0x010E, eiTIFF, true, &TExifInfo::ImageDescription},
        {"SpectralSensivity", 0x8824, eiExif, true, &TExifInfo::SpectralSensivity},
        {"RelatedSoundFile", 0xA004, eiExif, true, &TExifInfo::RelatedSoundFile},
        {"InteroperabilityIndex", 0x0001, eiInteroperability, true,
         &TExifInfo::InteroperabilityIndex},
        {"RelatedImageFileFormat", 0x1000, eiInteroperability, true,
         &TExifInfo::RelatedImageFileFormat},
        {"GPSMapDatum", 0x0012, eiGPS, true, &TExifInfo::GPSMapDatum},
        {"GPSSatellites", 0x0008, eiGPS, true, &TExifInfo::GPSSatellites},
    };
    // Each entry gives three rows: the tag present, the tag absent, and the same tag placed only
    // in another directory.
    for (const TextAccessor& a : texts) {
        const QByteArray n(a.name);
        // Every lambda captures the entry by value, because the rows run after this function has
        // returned and the table is gone by then.
        const Access get = [a](const TExifInfo& e) { return v((e.*a.get)()); };
        ok(n + " present", [a](ExifJpegBuilder& b) { dirOf(b, a.ifd, false).ascii(a.tag, "Some text 12"); }, get,
           "Some text 12");
        if (a.raisesWhenAbsent)
            raises(n + " absent", nothing, get, -7, "");
        else
            ok(n + " absent", nothing, get, "");
        // The same tag in another directory, or in the thumbnail list, is not it.
        ok(n + " in another directory", [a](ExifJpegBuilder& b) {
            // The tag goes into the Exif directory when it belongs to TIFF and into TIFF
            // otherwise; the row then checks through TagExists that its own directory still lacks
            // it.
            dirOf(b, a.ifd == eiTIFF ? eiExif : eiTIFF, false).ascii(a.tag, "x");
            if (a.ifd != eiGPS) // the thumbnail list has no GPS directory
                dirOf(b, a.ifd, true).ascii(a.tag, "x");
        }, [a](const TExifInfo& e) { return v(e.TagExists(a.tag, a.ifd)); }, false);
    }
    const Access make = [](const TExifInfo& e) { return v(e.Make()); };
    // A Make stored with the wrong type or with no bytes reads as an empty text, not as an error.
    ok("Make of type SHORT gives no text", [](ExifJpegBuilder& b) { b.ifd0().shorts(T::Make, {65}); }, make, "");
    ok("Make of count 0 gives no text", [](ExifJpegBuilder& b) { b.ifd0().asciiBytes(T::Make, {}); }, make, "");
    // The CP932 and UTF-8 rows both go through the same accessor, which must tell the two
    // encodings apart from the bytes.
    ok("Make in CP932", [](ExifJpegBuilder& b) { b.ifd0().ascii(T::Make, cp932("ｶﾒﾗ日本")); }, make,
       QString::fromUtf8("ｶﾒﾗ日本"));
    ok("Make in UTF-8", [](ExifJpegBuilder& b) { b.ifd0().ascii(T::Make, "カメラ"); }, make,
       QString::fromUtf8("カメラ"));

    // 2. Thumbnail texts.
    const TextAccessor thmTexts[] = {
        {"ThmArtist", 0x013B, eiTIFF, true, &TExifInfo::ThmArtist},
        {"ThmCopyright", 0x8298, eiTIFF, true, &TExifInfo::ThmCopyright},
        {"ThmDateTimeText", 0x0132, eiTIFF, false, &TExifInfo::ThmDateTimeText},
        {"ThmImageDescription", 0x010E, eiTIFF, true, &TExifInfo::ThmImageDescription},
        {"ThmMake", 0x010F, eiTIFF, true, &TExifInfo::ThmMake},
        {"ThmModel", 0x0110, eiTIFF, true, &TExifInfo::ThmModel},
        {"ThmSoftware", 0x0131, eiTIFF, true, &TExifInfo::ThmSoftware},
        {"ThmInteroperabilityIndex", 0x0001, eiInteroperability, true,
         &TExifInfo::ThmInteroperabilityIndex},
    };
    for (const TextAccessor& a : thmTexts) {
        const QByteArray n(a.name);
        const Access get = [a](const TExifInfo& e) { return v((e.*a.get)()); };
        ok(n + " present", [a](ExifJpegBuilder& b) {
            b.ifd1().shorts(T::Compression, {6}); // IFD1 and its Exif directory must exist for Interop
            b.ifd1Exif().shorts(T::ColorSpace, {1});
            dirOf(b, a.ifd, true).ascii(a.tag, "Thumb text");
        }, get, "Thumb text");
        // The tag exists only in the main list; the thumbnail accessor must not take it from
        // there.
        const Setup mainOnly = [a](ExifJpegBuilder& b) { dirOf(b, a.ifd, false).ascii(a.tag, "Main"); };
        if (a.raisesWhenAbsent)
            raises(n + " absent (main list has it)", mainOnly, get, -7, "");
        else
            ok(n + " absent (main list has it)", mainOnly, get, "");
    }
    const Access thmMake = [](const TExifInfo& e) { return v(e.ThmMake()); };
    // ThmMake also accepts the UNDEFINED type, and its text stops at the first zero byte:
    // "Und\0ef" gives "Und".
    ok("ThmMake of type UNDEFINED up to its zero",
       [](ExifJpegBuilder& b) { b.ifd1().undefined(T::Make, QByteArray("Und\0ef", 6)); }, thmMake, "Und");
    ok("ThmMake of type SHORT", [](ExifJpegBuilder& b) { b.ifd1().shorts(T::Make, {65}); }, thmMake, "");

    // 3. GPS characters.
    struct CharAccessor {
        const char* name;
        quint16 tag;
        // Each of these accessors returns one QChar read from an ASCII tag of the GPS directory.
        QChar (TExifInfo::*get)() const;
    };
    const CharAccessor chars[] = {
        {"GPSLatitudeRef", 0x0001, &TExifInfo::GPSLatitudeRef},
        {"GPSLongitudeRef", 0x0003, &TExifInfo::GPSLongitudeRef},
        {"GPSStatus", 0x0009, &TExifInfo::GPSStatus},
        {"GPSMeasureMode", 0x000A, &TExifInfo::GPSMeasureMode},
        {"GPSSpeedRef", 0x000C, &TExifInfo::GPSSpeedRef},
        {"GPSTrackRef", 0x000E, &TExifInfo::GPSTrackRef},
        {"GPSImgDirectionRef", 0x0010, &TExifInfo::GPSImgDirectionRef},
        {"GPSDestLatitudeRef", 0x0013, &TExifInfo::GPSDestLatitudeRef},
        {"GPSDestLongitudeRef", 0x0015, &TExifInfo::GPSDestLongitudeRef},
        {"GPSDestBearingRef", 0x0017, &TExifInfo::GPSDestBearingRef},
        {"GPSDestDistanceRef", 0x0019, &TExifInfo::GPSDestDistanceRef},
    };
    for (const CharAccessor& a : chars) {
        const QByteArray n(a.name);
        const Access get = [a](const TExifInfo& e) { return v((e.*a.get)()); };
        // "SW" gives 'S': only the first character of the text is returned.
        ok(n + " present", [a](ExifJpegBuilder& b) { b.gps().ascii(a.tag, "SW"); }, get, "S");
        raises(n + " absent", nothing, get, -7, "");
    }
    // An empty text gives a null QChar, which v turns into "".
    ok("GPSLatitudeRef of an empty text", [](ExifJpegBuilder& b) { b.gps().ascii(T::GPSLatitudeRef, ""); },
       [](const TExifInfo& e) { return v(e.GPSLatitudeRef()); }, "");

    // 4. Rationals.
    struct RationalAccessor {
        const char* name;
        quint16 tag;
        TExifIFD ifd;
        bool thumbnail;
        const TExifRational& (TExifInfo::*get)() const;
        const char* absent; // null: raises -7
    };
    const RationalAccessor rationals[] = {
        {"ExposureTime", 0x829A, eiExif, false, &TExifInfo::ExposureTime, nullptr},
        {"FNumber", 0x829D, eiExif, false, &TExifInfo::FNumber, nullptr},
        {"CompressedBitsPerPixel", 0x9102, eiExif, false, &TExifInfo::CompressedBitsPerPixel,
         nullptr},
        {"ShutterSpeedValue", 0x9201, eiExif, false, &TExifInfo::ShutterSpeedValue, nullptr},
        {"ApertureValue", 0x9202, eiExif, false, &TExifInfo::ApertureValue, nullptr},
        {"BrightnessValue", 0x9203, eiExif, false, &TExifInfo::BrightnessValue, nullptr},
        {"ExposureBiasValue", 0x9204, eiExif, false, &TExifInfo::ExposureBiasValue, nullptr},
        {"MaxApatureValue", 0x9205, eiExif, false, &TExifInfo::MaxApatureValue, nullptr},
        {"SubjectDistance", 0x9206, eiExif, false, &TExifInfo::SubjectDistance, nullptr},
        {"FocalLength", 0x920A, eiExif, false, &TExifInfo::FocalLength, nullptr},
        {"FlashEnergy", 0xA20B, eiExif, false, &TExifInfo::FlashEnergy, nullptr},
        {"FocalPlaneXResolution", 0xA20E, eiExif, false, &TExifInfo::FocalPlaneXResolution,
         nullptr},
        {"FocalPlaneYResolution", 0xA20F, eiExif, false, &TExifInfo::FocalPlaneYResolution,
         nullptr},
        {"ExposureIndex", 0xA215, eiExif, false, &TExifInfo::ExposureIndex, nullptr},
        {"GPSAltitude", 0x0006, eiGPS, false, &TExifInfo::GPSAltitude, nullptr},
        {"GPSDOP", 0x000B, eiGPS, false, &TExifInfo::GPSDOP, nullptr},
        {"GPSSpeed", 0x000D, eiGPS, false, &TExifInfo::GPSSpeed, nullptr},
        {"GPSTrack", 0x000F, eiGPS, false, &TExifInfo::GPSTrack, nullptr},
        {"GPSImgDirection", 0x0011, eiGPS, false, &TExifInfo::GPSImgDirection, nullptr},
        {"GPSDestBearing", 0x0018, eiGPS, false, &TExifInfo::GPSDestBearing, nullptr},
        {"GPSDestDistance", 0x001A, eiGPS, false, &TExifInfo::GPSDestDistance, nullptr},
        {"XResolution", 0x011A, eiTIFF, false, &TExifInfo::XResolution, "72/1"},
        {"YResolution", 0x011B, eiTIFF, false, &TExifInfo::YResolution, "72/1"},
        {"ThmXResolution", 0x011A, eiTIFF, true, &TExifInfo::ThmXResolution, "72/1"},
        {"ThmYResolution", 0x011B, eiTIFF, true, &TExifInfo::ThmYResolution, "72/1"},
    };
    for (const RationalAccessor& a : rationals) {
        const QByteArray n(a.name);
        const Access get = [a](const TExifInfo& e) { return v((e.*a.get)()); };
        // Two rationals are stored and the first one, 7/3, is returned.
        ok(n + " RATIONAL", [a](ExifJpegBuilder& b) { dirOf(b, a.ifd, a.thumbnail).rationals(a.tag, {{7, 3}, {1, 1}}); },
           get, "7/3");
        // The signed type is accepted too and keeps its sign.
        ok(n + " SRATIONAL", [a](ExifJpegBuilder& b) { dirOf(b, a.ifd, a.thumbnail).srationals(a.tag, {{-1, 3}}); },
           get, "-1/3");
        // The resolutions default to 72/1 when absent; all other rationals raise -7 and give 0/0
        // to a suppressing handler.
        if (a.absent)
            ok(n + " absent", nothing, get, a.absent);
        else
            raises(n + " absent", nothing, get, -7, "0/0");
        // A tag of the wrong type raises -5 through OnError.
        raises(n + " of type SHORT", [a](ExifJpegBuilder& b) { dirOf(b, a.ifd, a.thumbnail).shorts(a.tag, {7}); },
               get, -5, "0/0");
    }
    const Access fNumber = [](const TExifInfo& e) { return v(e.FNumber()); };
    // A RATIONAL tag with count 0 has no value to return: -6 is thrown directly, whatever the
    // handler does.
    raisesDirectly("FNumber with no value", [](ExifJpegBuilder& b) { b.exif().raw(T::FNumber, TiffType::Rational, 0, {}); },
                   fNumber, -6);
    // The numerator 0xFFFFFFFF of an unsigned RATIONAL comes back as -1, so the reader handles
    // numerators as signed 32-bit values even for this type.
    ok("RATIONAL of 2^32-1 reads negative",
       [](ExifJpegBuilder& b) { b.exif().rationals(T::FNumber, {{0xFFFFFFFF, 2}}); }, fNumber, "-1/2");

    // Each pair is a name, a GPS tag and an indexed accessor; the lambdas below capture tag = tag
    // and get = get because C++17 lambdas cannot capture structured bindings themselves.
    for (const auto& [name, tag, get] :
         {std::tuple{QByteArray("GPSLatitude"), quint16(0x0002), &TExifInfo::GPSLatitude},
          std::tuple{QByteArray("GPSLongitude"), quint16(0x0004), &TExifInfo::GPSLongitude}}) {
        const Setup dms = [tag = tag](ExifJpegBuilder& b) { b.gps().rationals(tag, {{35, 1}, {40, 1}, {3012, 100}}); };
        const char* expected[] = {"35/1", "40/1", "3012/100"};
        // Indexes 0 to 2 return the three stored rationals in order.
        for (int i = 0; i < 3; ++i)
            ok(name + " index " + QByteArray::number(i), dms,
               [get = get, i](const TExifInfo& e) { return v((e.*get)(i)); }, expected[i]);
        // Indexes outside 0 to 2 raise -6 through OnError; index 2 of a tag holding only two
        // values raises -6 directly instead.
        raises(name + " index 3", dms, [get = get](const TExifInfo& e) { return v((e.*get)(3)); }, -6, "0/0");
        raises(name + " index -1", dms, [get = get](const TExifInfo& e) { return v((e.*get)(-1)); }, -6, "0/0");
        raises(name + " absent", nothing, [get = get](const TExifInfo& e) { return v((e.*get)(0)); }, -7, "0/0");
        raisesDirectly(name + " index 2 of two values",
                       [tag = tag](ExifJpegBuilder& b) { b.gps().rationals(tag, {{35, 1}, {40, 1}}); },
                       [get = get](const TExifInfo& e) { return v((e.*get)(2)); }, -6);
    }

    // 5. Unsigned 16-bit values.
    struct ShortAccessor {
        const char* name;
        quint16 tag;
        TExifIFD ifd;
        bool thumbnail;
        quint16 (TExifInfo::*get)() const;
        // The value expected when the tag is absent; -1 means an absent tag raises -7 and gives 0
        // to a suppressing handler.
        int absent; // -1: raises -7
    };
    const ShortAccessor shorts[] = {
        {"Photometric", 0x0106, eiTIFF, false, &TExifInfo::Photometric, -1},
        {"Compression", 0x0103, eiTIFF, false, &TExifInfo::Compression, -1},
        {"SamplesPerPixel", 0x0115, eiTIFF, false, &TExifInfo::SamplesPerPixel, 3},
        {"ResolutionUnit", 0x0128, eiTIFF, false, &TExifInfo::ResolutionUnit, 2},
        {"ExposureProgram", 0x8822, eiExif, false, &TExifInfo::ExposureProgram, -1},
        {"MeteringMode", 0x9207, eiExif, false, &TExifInfo::MeteringMode, -1},
        {"LightSource", 0x9208, eiExif, false, &TExifInfo::LightSource, 0},
        {"FlashValue", 0x9209, eiExif, false, &TExifInfo::FlashValue, -1},
        {"ColorSpace", 0xA001, eiExif, false, &TExifInfo::ColorSpace, -1},
        {"FocalPlaneResolutionUnit", 0xA210, eiExif, false,
         &TExifInfo::FocalPlaneResolutionUnit, 2},
        {"SensingMethod", 0xA217, eiExif, false, &TExifInfo::SensingMethod, -1},
        {"SubjectLocationX", 0xA214, eiExif, false, &TExifInfo::SubjectLocationX, -1},
        {"ThmCompression", 0x0103, eiTIFF, true, &TExifInfo::ThmCompression, -1},
        {"ThmPhotometric", 0x0106, eiTIFF, true, &TExifInfo::ThmPhotometric, -1},
        {"ThmSamplesPerPixel", 0x0115, eiTIFF, true, &TExifInfo::ThmSamplesPerPixel, 3},
        {"ThmResolutionUnit", 0x0128, eiTIFF, true, &TExifInfo::ThmResolutionUnit, 2},
    };
    for (const ShortAccessor& a : shorts) {
        const QByteArray n(a.name);
        const Access get = [a](const TExifInfo& e) { return v((e.*a.get)()); };
        // 65535 comes back unchanged, so the value is read unsigned, and of the two values stored
        // only the first is returned.
        ok(n + " SHORT", [a](ExifJpegBuilder& b) { dirOf(b, a.ifd, a.thumbnail).shorts(a.tag, {65535, 4}); }, get,
           65535);
        // A LONG value is not read as a SHORT and gives 0; FocalPlaneResolutionUnit turns that 0
        // into its default 2, hence the ternary.
        ok(n + " LONG gives 0 (or the default of a 0)",
           [a](ExifJpegBuilder& b) { dirOf(b, a.ifd, a.thumbnail).longs(a.tag, {5}); }, get,
           a.tag == T::FocalPlaneResolutionUnit ? 2 : 0);
        if (a.absent >= 0)
            ok(n + " absent", nothing, get, a.absent);
        else
            raises(n + " absent", nothing, get, -7, 0);
    }
    const Access unit = [](const TExifInfo& e) { return v(e.FocalPlaneResolutionUnit()); };
    // A stored 0 also becomes 2, matching the absent case.
    ok("FocalPlaneResolutionUnit stored 0", [](ExifJpegBuilder& b) { b.exif().shorts(T::FocalPlaneResolutionUnit, {0}); },
       unit, 2);
    // SubjectLocation holds two values; SubjectLocationX reads the first (10) and SubjectLocationY
    // the second (20).
    const Setup location = [](ExifJpegBuilder& b) { b.exif().shorts(T::SubjectLocation, {10, 20}); };
    ok("SubjectLocationY", location, [](const TExifInfo& e) { return v(e.SubjectLocationY()); }, 20);
    raises("SubjectLocationY absent", nothing, [](const TExifInfo& e) { return v(e.SubjectLocationY()); }, -7, 0);
    const Setup iso = [](ExifJpegBuilder& b) { b.exif().shorts(T::ISOSpeedRatings, {100, 200}); };
    // An out-of-range index returns 0 without raising anything, unlike the GPS coordinates above,
    // which raise -6.
    ok("ISOSpeedRatings index 1", iso, [](const TExifInfo& e) { return v(e.ISOSpeedRatings(1)); }, 200);
    ok("ISOSpeedRatings index 2 of two", iso, [](const TExifInfo& e) { return v(e.ISOSpeedRatings(2)); }, 0);
    ok("ISOSpeedRatings index -1", iso, [](const TExifInfo& e) { return v(e.ISOSpeedRatings(-1)); }, 0);
    raises("ISOSpeedRatings absent", nothing, [](const TExifInfo& e) { return v(e.ISOSpeedRatings(0)); }, -7, 0);
    const Access altitudeRef = [](const TExifInfo& e) { return v(e.GPSAltitudeRef()); };
    // GPSAltitudeRef is read only from a BYTE: the same 1 stored as SHORT gives 0, just as an
    // absent tag does.
    ok("GPSAltitudeRef BYTE", [](ExifJpegBuilder& b) { b.gps().bytes(T::GPSAltitudeRef, "\x01"); }, altitudeRef, 1);
    ok("GPSAltitudeRef SHORT", [](ExifJpegBuilder& b) { b.gps().shorts(T::GPSAltitudeRef, {1}); }, altitudeRef, 0);
    ok("GPSAltitudeRef absent", nothing, altitudeRef, 0);

    // 6. Dimensions.
    struct DimensionAccessor {
        const char* name;
        quint16 tag;
        TExifIFD ifd;
        bool thumbnail;
        // SHORT and LONG values are both widened to quint32.
        quint32 (TExifInfo::*get)() const;
    };
    const DimensionAccessor dimensions[] = {
        {"RowsPerStrip", 0x0116, eiTIFF, false, &TExifInfo::RowsPerStrip},
        {"PixelXDimension", 0xA002, eiExif, false, &TExifInfo::PixelXDimension},
        {"PixelYDimension", 0xA003, eiExif, false, &TExifInfo::PixelYDimension},
        {"RelatedImageWidth", 0x1001, eiInteroperability, false, &TExifInfo::RelatedImageWidth},
        {"RelatedImageLength", 0x1002, eiInteroperability, false, &TExifInfo::RelatedImageLength},
        {"ThmImageWidth", 0x0100, eiTIFF, true, &TExifInfo::ThmImageWidth},
        {"ThmImageLength", 0x0101, eiTIFF, true, &TExifInfo::ThmImageLength},
        {"ThmRowsPerStrip", 0x0116, eiTIFF, true, &TExifInfo::ThmRowsPerStrip},
    };
    for (const DimensionAccessor& a : dimensions) {
        const QByteArray n(a.name);
        const Access get = [a](const TExifInfo& e) { return v((e.*a.get)()); };
        ok(n + " SHORT", [a](ExifJpegBuilder& b) { dirOf(b, a.ifd, a.thumbnail).shorts(a.tag, {640}); }, get, 640);
        ok(n + " LONG", [a](ExifJpegBuilder& b) { dirOf(b, a.ifd, a.thumbnail).longs(a.tag, {70000}); }, get, 70000);
        // A RATIONAL in a dimension tag raises -5 through OnError.
        raises(n + " RATIONAL", [a](ExifJpegBuilder& b) { dirOf(b, a.ifd, a.thumbnail).rationals(a.tag, {{1, 1}}); },
               get, -5, 0);
        raises(n + " absent", nothing, get, -7, 0);
    }
    const Access width = [](const TExifInfo& e) { return v(e.ImageWidth()); };
    const Access length = [](const TExifInfo& e) { return v(e.ImageLength()); };
    // Without the tag the width and height come from the JPEG frame itself; the rows expect 32 and
    // 24, the size of smallImage().
    ok("ImageWidth absent is the frame width", nothing, width, 32);
    ok("ImageWidth SHORT", [](ExifJpegBuilder& b) { b.ifd0().shorts(T::ImageWidth, {640}); }, width, 640);
    ok("ImageWidth LONG", [](ExifJpegBuilder& b) { b.ifd0().longs(T::ImageWidth, {70000}); }, width, 70000);
    // The two dimensions part ways on SLONG: ImageWidth raises -5, while ImageLength returns 0 and
    // raises nothing.
    raises("ImageWidth SLONG", [](ExifJpegBuilder& b) { b.ifd0().slongs(T::ImageWidth, {640}); }, width, -5, 0);
    ok("ImageLength absent is the frame height", nothing, length, 24);
    ok("ImageLength SHORT", [](ExifJpegBuilder& b) { b.ifd0().shorts(T::ImageLength, {480}); }, length, 480);
    ok("ImageLength SLONG gives 0 without error", [](ExifJpegBuilder& b) { b.ifd0().slongs(T::ImageLength, {480}); },
       length, 0);

    // 7. Enumerations.
    const Access orientation = [](const TExifInfo& e) { return v(e.Orientation()); };
    // An absent Orientation reads as top-left, while the values 0 and 9, and a LONG of type 6, all
    // read as reserved.
    ok("Orientation absent", nothing, orientation, eoTopLeft);
    ok("Orientation 6", [](ExifJpegBuilder& b) { b.ifd0().shorts(T::Orientation, {6}); }, orientation, eoRightTop);
    ok("Orientation 8", [](ExifJpegBuilder& b) { b.ifd0().shorts(T::Orientation, {8}); }, orientation, eoLeftBottom);
    ok("Orientation 9", [](ExifJpegBuilder& b) { b.ifd0().shorts(T::Orientation, {9}); }, orientation, eoReserved);
    ok("Orientation 0", [](ExifJpegBuilder& b) { b.ifd0().shorts(T::Orientation, {0}); }, orientation, eoReserved);
    ok("Orientation LONG 6", [](ExifJpegBuilder& b) { b.ifd0().longs(T::Orientation, {6}); }, orientation, eoReserved);
    const Access thmOrientation = [](const TExifInfo& e) { return v(e.ThmOrientation()); };
    ok("ThmOrientation absent", nothing, thmOrientation, eoTopLeft);
    ok("ThmOrientation 3", [](ExifJpegBuilder& b) { b.ifd1().shorts(T::Orientation, {3}); }, thmOrientation,
       eoBottomRight);
    const Access planar = [](const TExifInfo& e) { return v(e.PlanarConfiguration()); };
    // Absent, PlanarConfiguration reads as pcChunkey; 3 is not a known value and reads as
    // reserved.
    ok("PlanarConfiguration absent", nothing, planar, pcChunkey);
    ok("PlanarConfiguration 2", [](ExifJpegBuilder& b) { b.ifd0().shorts(T::PlanarConfiguration, {2}); }, planar,
       pcPlanar);
    ok("PlanarConfiguration 3", [](ExifJpegBuilder& b) { b.ifd0().shorts(T::PlanarConfiguration, {3}); }, planar,
       pcReserved);
    ok("ThmPlanarConfiguration 1", [](ExifJpegBuilder& b) { b.ifd1().shorts(T::PlanarConfiguration, {1}); },
       [](const TExifInfo& e) { return v(e.ThmPlanarConfiguration()); }, pcChunkey);
    const Access positioning = [](const TExifInfo& e) { return v(e.YCbCrPositioning()); };
    ok("YCbCrPositioning absent", nothing, positioning, epCentered);
    ok("YCbCrPositioning 2", [](ExifJpegBuilder& b) { b.ifd0().shorts(T::YCbCrPositioning, {2}); }, positioning,
       epCosited);
    ok("YCbCrPositioning 7", [](ExifJpegBuilder& b) { b.ifd0().shorts(T::YCbCrPositioning, {7}); }, positioning,
       epReserved);
    const Access thmPositioning = [](const TExifInfo& e) { return v(e.ThmYCbCrPositioning()); };
    // Unlike the main YCbCrPositioning, which defaults to centred when absent, the thumbnail's
    // raises -7.
    raises("ThmYCbCrPositioning absent", nothing, thmPositioning, -7, epReserved);
    ok("ThmYCbCrPositioning 1", [](ExifJpegBuilder& b) { b.ifd1().shorts(T::YCbCrPositioning, {1}); }, thmPositioning,
       epCentered);
    const Access subSampling = [](const TExifInfo& e) { return v(e.YCbCrSubSampling()); };
    // The pair 2,1 is 4:2:2 and 2,2 is 4:2:0; 1,1, a single value, or anything else reads as
    // reserved.
    ok("YCbCrSubSampling 2 1", [](ExifJpegBuilder& b) { b.ifd0().shorts(T::YCbCrSubSampling, {2, 1}); }, subSampling,
       ss422);
    ok("YCbCrSubSampling 2 2", [](ExifJpegBuilder& b) { b.ifd0().shorts(T::YCbCrSubSampling, {2, 2}); }, subSampling,
       ss420);
    ok("YCbCrSubSampling 1 1", [](ExifJpegBuilder& b) { b.ifd0().shorts(T::YCbCrSubSampling, {1, 1}); }, subSampling,
       ssReserved);
    ok("YCbCrSubSampling with one value", [](ExifJpegBuilder& b) { b.ifd0().shorts(T::YCbCrSubSampling, {2}); },
       subSampling, ssReserved);
    raises("YCbCrSubSampling absent", nothing, subSampling, -7, ssReserved);
    raises("ThmYCbCrSubSampling absent", nothing, [](const TExifInfo& e) { return v(e.ThmYCbCrSubSampling()); }, -7,
           ssReserved);
    const Access flashReturn = [](const TExifInfo& e) { return v(e.FlashReturn()); };
    const Access flash = [](const TExifInfo& e) { return v(e.Flash()); };
    // Per the Exif Flash bits, bit 0 says the flash fired and bits 1 and 2 give the return: 0x19
    // has 00 there (no detector), 0x1F 11 (detected), 0x05 10 (not detected) and 0x03 01
    // (reserved); 0x10 has bit 0 clear, so it did not fire.
    for (const auto& [value, fired, detector] :
         {std::tuple{0x19, true, frNoDetector}, std::tuple{0x1F, true, frDetect}, std::tuple{0x10, false, frNoDetector},
          std::tuple{0x03, true, frReserved}, std::tuple{0x05, true, frUndetect}}) {
        // value is captured by copy under its own name, since a structured binding cannot be
        // captured directly.
        const Setup s = [value = value](ExifJpegBuilder& b) { b.exif().shorts(T::Flash, {quint16(value)}); };
        const QByteArray n = "Flash 0x" + QByteArray::number(value, 16);
        ok(n, s, flash, fired);
        ok("FlashReturn of " + n, s, flashReturn, detector);
    }
    raises("Flash absent", nothing, flash, -7, false);
    raises("FlashReturn absent", nothing, flashReturn, -7, frNoDetector);

    // 8. Pointers and counts.
    ok("GPSInfoIFDPointer of a file with GPS data", [](ExifJpegBuilder& b) { b.gps().ascii(T::GPSLatitudeRef, "N"); },
       [](const TExifInfo& e) {
           // Requires the pointer to be nonzero and to equal the 32-bit value of the first entry
           // in Entrys().
           return v(e.GPSInfoIFDPointer() != 0 && e.GPSInfoIFDPointer() == e.Entrys().Items(0).GetULongData(0));
       },
       true);
    struct PointerAccessor {
        const char* name;
        quint16 tag;
        TExifIFD ifd;
        bool thumbnail;
        quint32 (TExifInfo::*get)() const;
        bool raisesWhenAbsent;
    };
    const PointerAccessor pointers[] = {
        {"ExifIFDPointer", 0x8769, eiTIFF, false, &TExifInfo::ExifIFDPointer, false},
        {"GPSInfoIFDPointer", 0x8825, eiTIFF, false, &TExifInfo::GPSInfoIFDPointer, false},
        {"InteroperabilityIFDPointer", 0xA005, eiExif, false,
         &TExifInfo::InteroperabilityIFDPointer, false},
        {"ThmExifIFDPointer", 0x8769, eiTIFF, true, &TExifInfo::ThmExifIFDPointer, false},
        {"ThmInteroperabilityIFDPointer", 0xA005, eiExif, true,
         &TExifInfo::ThmInteroperabilityIFDPointer, false},
        {"ThmJPEGInterchangeFormat", 0x0201, eiTIFF, true, &TExifInfo::ThmJPEGInterchangeFormat,
         true},
        {"ThmJPEGInterchangeFormatLength", 0x0202, eiTIFF, true,
         &TExifInfo::ThmJPEGInterchangeFormatLength, true},
    };
    for (const PointerAccessor& a : pointers) {
        const QByteArray n(a.name);
        const Access get = [a](const TExifInfo& e) { return v((e.*a.get)()); };
        // The pointers aim at IFD0, which is then read once more.
        ok(n + " LONG", [a](ExifJpegBuilder& b) { dirOf(b, a.ifd, a.thumbnail).longs(a.tag, {8}); }, get, 8);
        // A pointer stored as SHORT is not read and gives 0.
        ok(n + " SHORT gives 0", [a](ExifJpegBuilder& b) { dirOf(b, a.ifd, a.thumbnail).shorts(a.tag, {8}); }, get, 0);
        // Only the thumbnail JPEG offset and length raise -7 when absent; the other pointers
        // return 0.
        if (a.raisesWhenAbsent)
            raises(n + " absent", nothing, get, -7, 0);
        else
            ok(n + " absent", nothing, get, 0);
    }
    struct CountAccessor {
        const char* name;
        quint16 tag;
        TExifIFD ifd;
        bool thumbnail;
        int (TExifInfo::*get)() const;
    };
    const CountAccessor counts[] = {
        {"ISOSpeedRatingCount", 0x8827, eiExif, false, &TExifInfo::ISOSpeedRatingCount},
        {"StripOffsetsCount", 0x0111, eiTIFF, false, &TExifInfo::StripOffsetsCount},
        {"StripByteCountsCount", 0x0117, eiTIFF, false, &TExifInfo::StripByteCountsCount},
        {"ThmStripOffsetsCount", 0x0111, eiTIFF, true, &TExifInfo::ThmStripOffsetsCount},
        {"ThmStripByteCountsCount", 0x0117, eiTIFF, true, &TExifInfo::ThmStripByteCountsCount},
    };
    for (const CountAccessor& a : counts) {
        const QByteArray n(a.name);
        const Access get = [a](const TExifInfo& e) { return v((e.*a.get)()); };
        // A count accessor returns the number of values in the tag, here 3, and 0 without error
        // when the tag is absent.
        ok(n + " three values", [a](ExifJpegBuilder& b) { dirOf(b, a.ifd, a.thumbnail).longs(a.tag, {1, 2, 3}); }, get,
           3);
        ok(n + " absent", nothing, get, 0);
    }

    // 9. Byte blocks.
    struct VersionAccessor {
        const char* name;
        quint16 tag;
        TExifIFD ifd;
        QString (TExifInfo::*get)() const;
    };
    const VersionAccessor versions[] = {
        {"ExifVersion", 0x9000, eiExif, &TExifInfo::ExifVersion},
        {"FlashPixVersion", 0xA000, eiExif, &TExifInfo::FlashPixVersion},
        {"InteroperabilityVersion", 0x0002, eiInteroperability,
         &TExifInfo::InteroperabilityVersion},
    };
    for (const VersionAccessor& a : versions) {
        const QByteArray n(a.name);
        const Access get = [a](const TExifInfo& e) { return v((e.*a.get)()); };
        // The four bytes come back as a text of four characters.
        ok(n + " 0230", [a](ExifJpegBuilder& b) { dirOf(b, a.ifd, false).undefined(a.tag, "0230"); }, get, "0230");
        raises(n + " absent", nothing, get, -7, "");
    }
    // Each byte becomes the code point of the same value: zero stays QChar(0) and 0xE9 becomes
    // U+00E9.
    ok("ExifVersion keeps every byte", [](ExifJpegBuilder& b) { b.exif().undefined(T::ExifVersion, QByteArray("\x00\xE9", 2)); },
       [](const TExifInfo& e) { return v(e.ExifVersion()); }, QString(QChar(0)) + QChar(0xE9));
    const Access components = [](const TExifInfo& e) { return v(e.ComponentsConfigurationText()); };
    // The bytes 1 to 6 name components, and a 0 byte ends up as a blank; each of the two unknown
    // bytes in the third row becomes a blank, giving two blanks.
    ok("ComponentsConfigurationText 1 2 3 0",
       [](ExifJpegBuilder& b) { b.exif().undefined(T::ComponentsConfiguration, QByteArray("\x01\x02\x03\x00", 4)); },
       components, "YCbCr ");
    ok("ComponentsConfigurationText 4 5 6 0",
       [](ExifJpegBuilder& b) { b.exif().undefined(T::ComponentsConfiguration, QByteArray("\x04\x05\x06\x00", 4)); },
       components, "RGB ");
    ok("ComponentsConfigurationText unknown bytes",
       [](ExifJpegBuilder& b) { b.exif().undefined(T::ComponentsConfiguration, QByteArray("\x07\xFF", 2)); },
       components, "  ");
    raises("ComponentsConfigurationText absent", nothing, components, -7, "");
    const Access fileSource = [](const TExifInfo& e) { return v(e.FileSource()); };
    const Access sceneType = [](const TExifInfo& e) { return v(e.SceneType()); };
    // FileSource defaults to 3 when absent or empty and SceneType to 1; SceneType reads only the
    // first byte, so "\xC8\x01" gives 200.
    ok("FileSource 1", [](ExifJpegBuilder& b) { b.exif().undefined(T::FileSource, "\x01"); }, fileSource, 1);
    ok("FileSource absent", nothing, fileSource, 3);
    ok("FileSource empty block", [](ExifJpegBuilder& b) { b.exif().undefined(T::FileSource, {}); }, fileSource, 3);
    ok("SceneType 200", [](ExifJpegBuilder& b) { b.exif().undefined(T::SceneType, "\xC8\x01"); }, sceneType, 200);
    ok("SceneType absent", nothing, sceneType, 1);

    // 10. Dates and sub-second times.
    struct DateAccessor {
        const char* name;
        quint16 tag;
        TExifIFD ifd;
        bool thumbnail;
        QDateTime (TExifInfo::*get)() const;
    };
    const DateAccessor dates[] = {
        {"DateTime", 0x0132, eiTIFF, false, &TExifInfo::DateTime},
        {"DateTimeOriginal", 0x9003, eiExif, false, &TExifInfo::DateTimeOriginal},
        {"DateTimeDigitized", 0x9004, eiExif, false, &TExifInfo::DateTimeDigitized},
        {"ThmDateTime", 0x0132, eiTIFF, true, &TExifInfo::ThmDateTime},
    };
    for (const DateAccessor& a : dates) {
        const QByteArray n(a.name);
        const Access get = [a](const TExifInfo& e) { return v((e.*a.get)()); };
        // The Exif form "yyyy:MM:dd hh:mm:ss" is parsed into a QDateTime.
        ok(n + " present",
           [a](ExifJpegBuilder& b) { dirOf(b, a.ifd, a.thumbnail).ascii(a.tag, "2009:01:02 03:04:05"); }, get,
           "2009-01-02 03:04:05");
        // Both an absent tag and the all-zero date throw -8 directly, so no handler can get a
        // value back from them.
        raisesDirectly(n + " absent", nothing, get, -8);
        raisesDirectly(n + " names no date",
                       [a](ExifJpegBuilder& b) { dirOf(b, a.ifd, a.thumbnail).ascii(a.tag, "0000:00:00 00:00:00"); },
                       get, -8);
    }
    struct SubsecAccessor {
        const char* name;
        quint16 tag;
        qint32 (TExifInfo::*get)() const;
    };
    const SubsecAccessor subsecs[] = {
        {"SubsecTime", 0x9290, &TExifInfo::SubsecTime},
        {"SubsecTimeOriginal", 0x9291, &TExifInfo::SubsecTimeOriginal},
        {"SubsecTimeDigitized", 0x9292, &TExifInfo::SubsecTimeDigitized},
    };
    for (const SubsecAccessor& a : subsecs) {
        const QByteArray n(a.name);
        const Access get = [a](const TExifInfo& e) { return v((e.*a.get)()); };
        // Makes a setup that writes the given text into this row's SubsecTime tag; the inner
        // lambda stores the pointer, which is safe because only string literals are passed.
        const auto text = [a](const char* t) { return [a, t](ExifJpegBuilder& b) { b.exif().ascii(a.tag, t); }; };
        // The text is read as a whole decimal integer, not as a fraction: "050" is 50.
        ok(n + " 050 loses its leading zero", text("050"), get, 50);
        ok(n + " negative", text("-12"), get, -12);
        // Parsing is strict: blanks, an empty text, a sign alone, or a value above 2147483647 all
        // raise -8.
        raises(n + " with a trailing blank", text("5 "), get, -8, 0);
        raises(n + " with a leading blank", text(" 5"), get, -8, 0);
        raises(n + " empty", text(""), get, -8, 0);
        raises(n + " sign only", text("-"), get, -8, 0);
        raises(n + " beyond 32 bits", text("2147483648"), get, -8, 0);
        raises(n + " absent", nothing, get, -7, 0);
    }

    // 11. Derived values.
    const Access shutterTime = [](const TExifInfo& e) { return v(e.ShutterSpeedTime()); };
    const Access minF = [](const TExifInfo& e) { return v(e.MinFNumber()); };
    // ShutterSpeedTime is 2 to the power of minus the value: 8 gives 1/256 = 0.00390625, and -1
    // gives 2.
    ok("ShutterSpeedTime of 8/1", [](ExifJpegBuilder& b) { b.exif().srationals(T::ShutterSpeedValue, {{8, 1}}); },
       shutterTime, "0.00390625");
    ok("ShutterSpeedTime of -1/1", [](ExifJpegBuilder& b) { b.exif().srationals(T::ShutterSpeedValue, {{-1, 1}}); },
       shutterTime, "2");
    // A zero denominator is expected to throw directly, with errorCodeOf reporting 0.
    raisesDirectly("ShutterSpeedTime of x/0",
                   [](ExifJpegBuilder& b) { b.exif().srationals(T::ShutterSpeedValue, {{8, 0}}); }, shutterTime, 0);
    // MinFNumber is the square root of 2 raised to the stored value: 2 gives 2, and 5 gives 2^2.5
    // = 5.65685424949.
    ok("MinFNumber of 2/1", [](ExifJpegBuilder& b) { b.exif().rationals(T::MaxApertureValue, {{2, 1}}); }, minF, "2");
    ok("MinFNumber of 5/1", [](ExifJpegBuilder& b) { b.exif().rationals(T::MaxApertureValue, {{5, 1}}); }, minF,
       "5.65685424949");
    // An invalid fallback tells accessor() not to compare the suppressed result, because this
    // accessor goes on to throw after OnError.
    raises("MinFNumber absent", nothing, minF, -7, QVariant());

    // 13. User comment.
    const Access style = [](const TExifInfo& e) { return v(e.UserCommentStyle()); };
    const Access comment = [](const TExifInfo& e) { return v(e.UserComment()); };
    const auto userComment = [](QByteArray value) {
        return [value](ExifJpegBuilder& b) { b.exif().undefined(T::UserComment, value); };
    };
    const auto both = [&](const QByteArray& name, const QByteArray& value, TExifUserCommentStyle s, const QString& text) {
        ok(name + " style", userComment(value), style, s);
        ok(name + " text", userComment(value), comment, text);
    };
    // A user comment is an eight-byte code followed by the text; the ASCII code here is "ASCII"
    // padded with three zeros.
    both("ASCII Hello", QByteArray("ASCII\0\0\0Hello", 13), ucAscii, "Hello");
    both("ASCII keeps zero bytes", QByteArray("ASCII\0\0\0A\0B", 11), ucAscii, QString("A") + QChar(0) + "B");
    // Eight zero bytes give the undefined style, and the text after them is decoded as Exif text,
    // so CP932 is read too.
    both("eight zero bytes", QByteArray(8, '\0') + "Hi", ucUndefined, "Hi");
    both("undefined code in CP932", QByteArray(8, '\0') + cp932("ｱ日"), ucUndefined, QString::fromUtf8("ｱ日"));
    // Under the JIS code the text ends at the first zero byte, so "zz" is dropped.
    both("JIS to the first zero", QByteArray("JIS\0\0\0\0\0\x1B$BF|K\\\x1B(B!\0zz", 22), ucJIS,
         QString::fromUtf8("日本!"));
    // UNICODE text is UTF-16; a byte-order mark picks the order, the mark itself is dropped, and
    // without a mark the rows expect big-endian, zeros included.
    both("UNICODE with big-endian mark", QByteArray("UNICODE\0\xFE\xFF\x00\x41\x65\xE5", 14), ucUnicode,
         QString::fromUtf8("A日"));
    both("UNICODE with little-endian mark", QByteArray("UNICODE\0\xFF\xFE\x41\x00\xE5\x65", 14), ucUnicode,
         QString::fromUtf8("A日"));
    both("UNICODE without mark is big-endian", QByteArray("UNICODE\0\x00\x41\x00\x00\x00\x42\x00", 15), ucUnicode,
         QString("A") + QChar(0) + "B");
    // The code is matched without regard to case; an unknown code still gives its text, with the
    // style ucUnknown.
    both("code in lower case", QByteArray("unicode\0\x00\x41", 10), ucUnicode, "A");
    both("unknown code", QByteArray("Foo\0\0\0\0\0text", 12), ucUnknown, "text");
    both("code only", QByteArray("ASCII\0\0\0", 8), ucAscii, "");
    ok("UserCommentStyle absent", nothing, style, ucUnknown);
    ok("UserComment absent", nothing, comment, "");
    // Five bytes are fewer than the eight-byte code, and both accessors throw -3 directly.
    raisesDirectly("UserCommentStyle of 5 bytes", userComment("ASCII"), style, -3);
    raisesDirectly("UserComment of 5 bytes", userComment("ASCII"), comment, -3);

    // 15. Values of the detail report.
    const Access focal35 = [](const TExifInfo& e) { return v(e.FocalLengthIn35mmFilmText()); };
    // Builds a sensor of 3000 × 2000 pixels with a 50/1 focal length and the given unit and
    // focal-plane resolution in both axes.
    const auto sensor = [](quint16 unitValue, std::pair<quint32, quint32> resolution) {
        return [unitValue, resolution](ExifJpegBuilder& b) {
            b.exif().rationals(T::FocalLength, {{50, 1}}).shorts(T::PixelXDimension, {3000});
            b.exif().longs(T::PixelYDimension, {2000}).shorts(T::FocalPlaneResolutionUnit, {unitValue});
            b.exif().rationals(T::FocalPlaneXResolution, {resolution});
            b.exif().rationals(T::FocalPlaneYResolution, {resolution});
        };
    };
    ok("35mm stored 28", [](ExifJpegBuilder& b) { b.exif().shorts(T::FocalLengthIn35mmFilm, {28}); }, focal35, "28");
    ok("35mm stored 0 is a value", [](ExifJpegBuilder& b) { b.exif().shorts(T::FocalLengthIn35mmFilm, {0}); },
       focal35, "0");
    ok("35mm stored as BYTE", [](ExifJpegBuilder& b) { b.exif().bytes(T::FocalLengthIn35mmFilm, "\x23"); }, focal35,
       "35");
    ok("35mm stored as SSHORT", [](ExifJpegBuilder& b) { b.exif().sshorts(T::FocalLengthIn35mmFilm, {24}); }, focal35,
       "24");
    // At 2000 pixels per inch the sensor measures 1.5 × 1 inch, that is 38.1 × 25.4 mm; 7874/10 =
    // 787.4 pixels per centimetre is the same resolution, so both rows describe the same sensor
    // and expect 47.
    ok("35mm computed from an inch sensor", sensor(2, {2000, 1}), focal35, "47");
    ok("35mm computed from a centimetre sensor", sensor(3, {7874, 10}), focal35, "47");
    // A stored LONG or negative value is not used: the value is computed from the sensor instead;
    // a stored 0 is used as it is.
    ok("35mm stored as LONG is computed", [&](ExifJpegBuilder& b) {
        sensor(2, {2000, 1})(b);
        b.exif().longs(T::FocalLengthIn35mmFilm, {28});
    }, focal35, "47");
    ok("35mm stored negative is computed", [&](ExifJpegBuilder& b) {
        sensor(2, {2000, 1})(b);
        b.exif().sshorts(T::FocalLengthIn35mmFilm, {-5});
    }, focal35, "47");
    // Any missing or unusable input gives an empty text: unit 4, a zero denominator, no unit, no
    // focal length, a pixel width of 0, or a result above 65535.
    ok("35mm with unit 4", sensor(4, {2000, 1}), focal35, "");
    ok("35mm with resolution x/0", sensor(2, {2000, 0}), focal35, "");
    ok("35mm without unit", [](ExifJpegBuilder& b) {
        b.exif().rationals(T::FocalLength, {{50, 1}}).shorts(T::PixelXDimension, {3000}).shorts(T::PixelYDimension, {2000});
        b.exif().rationals(T::FocalPlaneXResolution, {{2000, 1}}).rationals(T::FocalPlaneYResolution, {{2000, 1}});
    }, focal35, "");
    ok("35mm without focal length", [](ExifJpegBuilder& b) {
        b.exif().shorts(T::PixelXDimension, {3000}).shorts(T::PixelYDimension, {2000});
        b.exif().shorts(T::FocalPlaneResolutionUnit, {2});
        b.exif().rationals(T::FocalPlaneXResolution, {{2000, 1}}).rationals(T::FocalPlaneYResolution, {{2000, 1}});
    }, focal35, "");
    ok("35mm with focal length x/0", [&](ExifJpegBuilder& b) {
        b.exif().rationals(T::FocalLength, {{50, 0}});
        sensor(2, {2000, 1})(b); // its own focal length comes second: the first one counts
    }, focal35, "");
    ok("35mm with pixel width 0", [&](ExifJpegBuilder& b) {
        b.exif().shorts(T::PixelXDimension, {0});
        sensor(2, {2000, 1})(b);
    }, focal35, "");
    ok("35mm beyond 65535", [](ExifJpegBuilder& b) {
        b.exif().rationals(T::FocalLength, {{100000, 1}}).shorts(T::PixelXDimension, {3000}).shorts(T::PixelYDimension, {2000});
        b.exif().shorts(T::FocalPlaneResolutionUnit, {2});
        b.exif().rationals(T::FocalPlaneXResolution, {{2000, 1}}).rationals(T::FocalPlaneYResolution, {{2000, 1}});
    }, focal35, "");
    ok("35mm of nothing", nothing, focal35, "");

    const Access whiteBalance = [](const TExifInfo& e) { return v(e.WhiteBalance()); };
    // Only the values 0 and 1 are returned, from BYTE, SHORT or SSHORT; 2, a LONG, or an absent
    // tag gives -1.
    ok("WhiteBalance absent", nothing, whiteBalance, -1);
    ok("WhiteBalance 0", [](ExifJpegBuilder& b) { b.exif().shorts(T::WhiteBalance, {0}); }, whiteBalance, 0);
    ok("WhiteBalance 1", [](ExifJpegBuilder& b) { b.exif().shorts(T::WhiteBalance, {1}); }, whiteBalance, 1);
    ok("WhiteBalance 2", [](ExifJpegBuilder& b) { b.exif().shorts(T::WhiteBalance, {2}); }, whiteBalance, -1);
    ok("WhiteBalance BYTE 1", [](ExifJpegBuilder& b) { b.exif().bytes(T::WhiteBalance, "\x01"); }, whiteBalance, 1);
    ok("WhiteBalance SSHORT 1", [](ExifJpegBuilder& b) { b.exif().sshorts(T::WhiteBalance, {1}); }, whiteBalance, 1);
    ok("WhiteBalance LONG 1", [](ExifJpegBuilder& b) { b.exif().longs(T::WhiteBalance, {1}); }, whiteBalance, -1);

    const Access versionText = [](const TExifInfo& e) { return v(e.ExifVersionText()); };
    // Writes ExifVersion with the given bytes and type, UNDEFINED unless stated.
    const auto version = [](QByteArray bytes, quint16 type = TiffType::Undefined) {
        return [bytes, type](ExifJpegBuilder& b) { b.exif().bytes(T::ExifVersion, bytes, type); };
    };
    // "0230" reads as 2.30 and "0000" as empty; BYTE is accepted and ASCII is not; two bytes "02"
    // give 2.00; the raw bytes 0,2,3,1 give 2.31, the same as the digits "0231" would.
    ok("ExifVersionText 0230", version("0230"), versionText, "2.30");
    ok("ExifVersionText 0221", version("0221"), versionText, "2.21");
    ok("ExifVersionText 0100", version("0100"), versionText, "1.00");
    ok("ExifVersionText 0000", version("0000"), versionText, "");
    ok("ExifVersionText of BYTE 0230", version("0230", TiffType::Byte), versionText, "2.30");
    ok("ExifVersionText of ASCII 0230", version("0230", TiffType::Ascii), versionText, "");
    ok("ExifVersionText of two bytes", version("02"), versionText, "2.00");
    ok("ExifVersionText of raw numbers", version(QByteArray("\x00\x02\x03\x01", 4)), versionText, "2.31");
    ok("ExifVersionText absent", nothing, versionText, "");

    // 16. The tags of the accessors tested one by one above, by their
    // numbers in the Exif standard.
    ok("Orientation is 0x0112", [](ExifJpegBuilder& b) { b.ifd0().shorts(0x0112, {6}); }, orientation, eoRightTop);
    ok("ThmOrientation is 0x0112 of IFD1", [](ExifJpegBuilder& b) { b.ifd1().shorts(0x0112, {3}); }, thmOrientation,
       eoBottomRight);
    ok("PlanarConfiguration is 0x011C", [](ExifJpegBuilder& b) { b.ifd0().shorts(0x011C, {2}); }, planar, pcPlanar);
    ok("YCbCrSubSampling is 0x0212", [](ExifJpegBuilder& b) { b.ifd0().shorts(0x0212, {2, 1}); }, subSampling, ss422);
    ok("YCbCrPositioning is 0x0213", [](ExifJpegBuilder& b) { b.ifd0().shorts(0x0213, {2}); }, positioning, epCosited);
    ok("ImageWidth is 0x0100", [](ExifJpegBuilder& b) { b.ifd0().shorts(0x0100, {640}); }, width, 640);
    ok("ImageLength is 0x0101", [](ExifJpegBuilder& b) { b.ifd0().shorts(0x0101, {480}); }, length, 480);
    ok("ISOSpeedRatings is 0x8827", [](ExifJpegBuilder& b) { b.exif().shorts(0x8827, {100, 200}); },
       [](const TExifInfo& e) { return v(e.ISOSpeedRatings(1)); }, 200);
    ok("ComponentsConfiguration is 0x9101",
       [](ExifJpegBuilder& b) { b.exif().undefined(0x9101, QByteArray("\x01\x02\x03\x00", 4)); }, components,
       "YCbCr ");
    ok("Flash is 0x9209", [](ExifJpegBuilder& b) { b.exif().shorts(0x9209, {0x1F}); }, flashReturn, frDetect);
    ok("UserComment is 0x9286",
       [](ExifJpegBuilder& b) { b.exif().undefined(0x9286, QByteArray("ASCII\0\0\0Hello", 13)); }, comment, "Hello");
    ok("SubjectLocationY is 0xA214", [](ExifJpegBuilder& b) { b.exif().shorts(0xA214, {10, 20}); },
       [](const TExifInfo& e) { return v(e.SubjectLocationY()); }, 20);
    ok("FileSource is 0xA300", [](ExifJpegBuilder& b) { b.exif().undefined(0xA300, "\x01"); }, fileSource, 1);
    ok("SceneType is 0xA301", [](ExifJpegBuilder& b) { b.exif().undefined(0xA301, "\xC8"); }, sceneType, 200);
    ok("WhiteBalance is 0xA403", [](ExifJpegBuilder& b) { b.exif().shorts(0xA403, {1}); }, whiteBalance, 1);
    ok("FocalLengthIn35mmFilm is 0xA405", [](ExifJpegBuilder& b) { b.exif().shorts(0xA405, {28}); }, focal35, "28");
    ok("35mm computed from 0x920A, 0xA002, 0xA003, 0xA210, 0xA20E and 0xA20F", [](ExifJpegBuilder& b) {
        b.exif().rationals(0x920A, {{50, 1}}).shorts(0xA002, {3000}).longs(0xA003, {2000}).shorts(0xA210, {2});
        b.exif().rationals(0xA20E, {{2000, 1}}).rationals(0xA20F, {{2000, 1}});
    }, focal35, "47");
    ok("ExifVersionText reads 0x9000", [](ExifJpegBuilder& b) { b.exif().undefined(0x9000, "0230"); }, versionText,
       "2.30");
    ok("MinFNumber reads 0x9205", [](ExifJpegBuilder& b) { b.exif().rationals(0x9205, {{2, 1}}); }, minF, "2");
    ok("ShutterSpeedTime reads 0x9201", [](ExifJpegBuilder& b) { b.exif().srationals(0x9201, {{8, 1}}); },
       shutterTime, "0.00390625");
    ok("GPSAltitudeRef is 0x0005 of the GPS directory", [](ExifJpegBuilder& b) { b.gps().bytes(0x0005, "\x01"); },
       altitudeRef, 1);
    // The accessor copies the maker note into a device; the row compares what was written as
    // Latin-1 text.
    ok("MakerNote is 0x927C", [](ExifJpegBuilder& b) { b.exif().undefined(0x927C, "Maker note"); },
       [](const TExifInfo& e) {
           QBuffer copy;
           copy.open(QIODevice::WriteOnly);
           e.CopyFromMakerNote(copy);
           return v(QString::fromLatin1(copy.data()));
       },
       "Maker note");
}
// clang-format on

void TestExifAccessors::accessor()
{
    QFETCH(Setup, setup);
    QFETCH(Access, access);
    QFETCH(QVariant, expected);
    QFETCH(int, code);
    QFETCH(int, raise);
    QFETCH(QVariant, fallback);

    // Each row builds a fresh JPEG and a fresh TExifInfo, so no row can affect another.
    ExifJpegBuilder builder;
    setup(builder);
    const QByteArray file = builder.jpeg(smallImage());
    TExifInfo exif;
    readBytes(exif, file);

    // A row that must succeed compares the result and stops here.
    if (Raise(raise) == Raise::None) {
        QCOMPARE(access(exif), expected);
        return;
    }
    QVariant result;
    // First call without a handler: the error must come out with the row's code.
    QCOMPARE(errorCodeOf([&] { result = access(exif); }), code);

    ErrorRecorder recorder;
    recorder.attach(exif);
    // A direct error must be thrown even with the recorder attached, and must never reach OnError.
    if (Raise(raise) == Raise::Directly) {
        QCOMPARE(errorCodeOf([&] { access(exif); }), code);
        QVERIFY(recorder.codes.isEmpty());
    } else {
        // Suppressed, the accessor returns its fallback. (Some go on to a
        // second, direct error: MinFNumber of an absent tag has no value.)
        QVariant suppressed;
        // After the suppressed call errorCodeOf must report 1 and the accessor must have returned
        // its fallback; OnError must have seen the code once.
        const int after = errorCodeOf([&] { suppressed = access(exif); });
        QCOMPARE(recorder.codes, QList<int>{code});
        if (fallback.isValid()) {
            QCOMPARE(after, 1);
            QCOMPARE(suppressed, fallback);
        }
    }
}

// ---------------------------------------------------------------- value texts

// clang-format off
void TestExifAccessors::valueTexts_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<Access>("access");
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("raise");
    QTest::addColumn<QVariant>("fallback");

    struct TextTable {
        const char* name;
        quint16 tag;
        TExifIFD ifd;
        bool thumbnail;
        QString (TExifInfo::*get)() const;
        // Each pair is a stored SHORT value and the text the accessor must give for it; an empty
        // text marks a value with no text.
        QList<QPair<int, const char*>> codes; // the texts, and codes without one
        const char* absent;                   // null: raises -7
    };
    const TextTable tables[] = {
        {"ExposureProgramText", 0x8822, eiExif, false, &TExifInfo::ExposureProgramText,
         {{0, "未定義"}, {1, "マニュアル"}, {2, "ノーマルプログラム"}, {3, "露出優先"}, {4, "シャッタ優先"},
          {5, "creativeプログラム"}, {6, "actionプログラム"}, {7, "ポートレイトモード"},
          {8, "ランドスケープモード"}, {9, ""}},
         nullptr},
        {"MeteringModeText", 0x9207, eiExif, false, &TExifInfo::MeteringModeText,
         {{0, ""}, {1, "平均"}, {2, "中央重点"}, {3, "スポット"}, {4, "マルチスポット"}, {5, "分割測光"},
          {6, "部分測光"}, {7, ""}, {255, "その他"}},
         nullptr},
        {"LightSourceText", 0x9208, eiExif, false, &TExifInfo::LightSourceText,
         {{0, ""}, {1, "昼光"}, {2, "蛍光灯"}, {3, "タングステン"}, {4, ""}, {17, "標準光 A"}, {18, "標準光 B"},
          {19, "標準光 C"}, {20, "D55"}, {21, "D65"}, {22, "D75"}, {255, "その他"}},
         ""},
        {"SensingMethodText", 0xA217, eiExif, false, &TExifInfo::SensingMethodText,
         {{1, "未定義"}, {2, "単チップカラーセンサ"}, {3, "2チップカラーセンサ"}, {4, "3チップカラーセンサ"},
          {5, "色順次カラーセンサ"}, {6, ""}, {7, "3線リニアセンサ"}, {8, "色順次リニアセンサ"}},
         nullptr},
        {"ColorSpaceText", 0xA001, eiExif, false, &TExifInfo::ColorSpaceText,
         {{1, "sRGB"}, {2, ""}, {65535, "Uncalibrated"}}, nullptr},
        {"CompressionText", 0x0103, eiTIFF, false, &TExifInfo::CompressionText,
         {{1, "非圧縮"}, {6, "JPEG"}, {7, ""}}, nullptr},
        {"ThmCompressionText", 0x0103, eiTIFF, true, &TExifInfo::ThmCompressionText,
         {{1, "非圧縮"}, {6, "JPEG"}}, nullptr},
        {"PhotometricText", 0x0106, eiTIFF, false, &TExifInfo::PhotometricText,
         {{2, "RGB"}, {6, "YCbCr"}, {1, ""}}, nullptr},
        {"ThmPhotometricText", 0x0106, eiTIFF, true, &TExifInfo::ThmPhotometricText,
         {{2, "RGB"}, {6, "YCbCr"}}, nullptr},
        {"ResolutionUnitText", 0x0128, eiTIFF, false, &TExifInfo::ResolutionUnitText,
         {{2, "インチ"}, {3, "センチメートル"}, {1, ""}}, "インチ"},
        {"ThmResolutionUnitText", 0x0128, eiTIFF, true, &TExifInfo::ThmResolutionUnitText,
         {{2, "インチ"}, {3, "センチメートル"}}, "インチ"},
        {"FocalPlaneResolutionUnitText", 0xA210, eiExif, false,
         &TExifInfo::FocalPlaneResolutionUnitText, {{0, "インチ"}, {3, "センチメートル"}, {4, ""}}, "インチ"},
    };
    for (const TextTable& t : tables) {
        // Captures only the member pointer, since the row outlives the table entry.
        const Access get = [g = t.get](const TExifInfo& e) { return v((e.*g)()); };
        for (const auto& [code, text] : t.codes) {
            ok(QByteArray(t.name) + " of " + QByteArray::number(code),
               [tag = t.tag, ifd = t.ifd, thm = t.thumbnail, code = code](ExifJpegBuilder& b) {
                   dirOf(b, ifd, thm).shorts(tag, {quint16(code)});
               },
               get, QString::fromUtf8(text));
        }
        // LightSourceText gives "" when absent and the resolution units give インチ; all others raise
        // -7 through OnError.
        if (t.absent)
            ok(QByteArray(t.name) + " absent", nothing, get, QString::fromUtf8(t.absent));
        else
            raises(QByteArray(t.name) + " absent", nothing, get, -7, QVariant());
    }
}
// clang-format on

void TestExifAccessors::valueTexts()
{
    // Runs the shared body; QFETCH reads the current row of valueTexts_data, whose columns are the
    // same.
    accessor();
}

// ------------------------------------------------------------- single tests

void TestExifAccessors::rationalAccessorsShareOneObject()
{
    ExifJpegBuilder b;
    b.exif().rationals(T::FNumber, {{28, 10}}).rationals(T::ExposureTime, {{1, 250}});
    b.exif().srationals(T::ExposureBiasValue, {{-1, 3}});
    TExifInfo exif;
    readBuilt(exif, b);
    // The rational accessors return a reference to one shared object: after the call to
    // ExposureTime, f shows 1/250, while the copy taken before keeps 28/10.
    const TExifRational& f = exif.FNumber();
    QCOMPARE(f.Text(), QStringLiteral("28/10"));
    const TExifRational copy = f;
    const TExifRational& t = exif.ExposureTime();
    QCOMPARE(&f, &t);
    QCOMPARE(f.Text(), QStringLiteral("1/250"));
    QCOMPARE(copy.Text(), QStringLiteral("28/10"));
    const TExifRational& bias = exif.ExposureBiasValue();
    QCOMPARE(bias.Namerator(), -1);
    QCOMPARE(bias.Denominator(), 3);
    // Value() is the quotient as a double, -1/3 here.
    QVERIFY(qAbs(bias.Value() + 0.3333) < 0.0001);
}

void TestExifAccessors::copyFromMakerNote()
{
    // The size 17 is given because of the embedded zero byte, so that the whole note is kept.
    const QByteArray note("Maker\0note\xFF bytes", 17);
    ExifJpegBuilder b(TiffByteOrder::Intel);
    b.exif().undefined(T::MakerNote, note);
    TExifInfo exif;
    readBuilt(exif, b);

    QBuffer target;
    target.open(QIODevice::ReadWrite);
    target.write("head");
    // The note is written at the device's current position, after "head", and the call returns the
    // number of bytes written.
    QCOMPARE(exif.CopyFromMakerNote(target), qint64(note.size()));
    QCOMPARE(target.data(), QByteArray("head") + note);

    TExifInfo empty;
    readBuilt(empty, ExifJpegBuilder());
    // With no maker note, -7 goes through OnError; suppressed, the call returns 0.
    QCOMPARE(errorCodeOf([&] { empty.CopyFromMakerNote(target); }), -7);
    ErrorRecorder recorder;
    recorder.attach(empty);
    QCOMPARE(empty.CopyFromMakerNote(target), qint64(0));

    QBuffer readOnly;
    readOnly.open(QIODevice::ReadOnly);
    // Writing to a read-only device makes QIODevice print a warning, declared here so that it does
    // not fail the test, and the call raises BadStream.
    QTest::ignoreMessage(QtWarningMsg, "QIODevice::write (QBuffer): ReadOnly device");
    QCOMPARE(errorCodeOf([&] { exif.CopyFromMakerNote(readOnly); }), ExifErrorCode::BadStream);
}

void TestExifAccessors::exifVersionTextUsesTheLocaleSeparator()
{
    ExifJpegBuilder b;
    b.exif().undefined(T::ExifVersion, "0230");
    TExifInfo exif;
    readBuilt(exif, b);
    const QLocale saved;
    // ExifVersionText formats through the default locale, so German gives a decimal comma; the
    // locale is restored before QCOMPARE because a failing compare returns from the function at
    // once.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString text = exif.ExifVersionText();
    QLocale::setDefault(saved);
    QCOMPARE(text, QStringLiteral("2,30"));
}

void TestExifAccessors::readingAFileWithIfd0AndExifOnly()
{
    // What the import reads, from a file as a camera writes it.
    ExifJpegBuilder b;
    b.ifd0().ascii(T::Make, "NIKON CORPORATION").ascii(T::Model, "NIKON D5").shorts(T::Orientation, {8});
    b.exif().ascii(T::DateTimeOriginal, "2016:11:03 10:22:33");
    TExifInfo exif;
    readBuilt(exif, b);
    QCOMPARE(exif.Make(), QStringLiteral("NIKON CORPORATION"));
    QCOMPARE(exif.Model(), QStringLiteral("NIKON D5"));
    QCOMPARE(exif.DateTimeOriginalText(), QStringLiteral("2016:11:03 10:22:33"));
    QCOMPARE(exif.DateTimeOriginal(), QDateTime(QDate(2016, 11, 3), QTime(10, 22, 33)));
    QCOMPARE(exif.Orientation(), eoLeftBottom);
    // With no GPS directory the pointer is 0 and GPSLatitude raises -7.
    QCOMPARE(exif.GPSInfoIFDPointer(), quint32(0));
    QCOMPARE(errorCodeOf([&] { exif.GPSLatitude(0); }), -7);
}

QTEST_GUILESS_MAIN(TestExifAccessors)
#include "tst_exifaccessors.moc"

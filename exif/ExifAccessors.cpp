// Typed accessors of TExifInfo: each looks up its tag in the held lists at
// the time of the call.
#include "exif/ExifInfo.h"

#include "exif/CodePage.h"
#include "exif/ExifDateText.h"
#include "exif/ExifError.h"
#include "exif/ExifTags.h"

#include <QIODevice>

#include <cmath>

namespace {

// Dimension, ImageWidth and ImageLength accept a value stored in either 16-bit or 32-bit form; any
// other format is not taken as a dimension.
bool isShortOrLong(const TEntryItem& e)
{
    return e.Format() == ExifFormat::Short || e.Format() == ExifFormat::Long;
}

// Call only after isShortOrLong: each typed getter returns 0 for the other format, so the format
// must be known before picking the getter.
quint32 shortOrLongValue(const TEntryItem& e)
{
    return e.Format() == ExifFormat::Short ? e.GetUShortData(0) : e.GetULongData(0);
}

// Strict decimal integer: an optional sign and digits, nothing else.
std::optional<qint32> parseInteger(const QString& text)
{
    // Skips one leading sign, then requires every remaining character to be a digit, so "+12"
    // gives 12 while " 12", "1.5", "" and a lone "-" give no value.
    qsizetype i = (text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-'))) ? 1 : 0;
    if (i >= text.size())
        return std::nullopt;
    for (; i < text.size(); ++i) {
        if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9'))
            return std::nullopt;
    }
    // The digit check cannot catch overflow: "99999999999" passes it, toInt fails, and the result
    // is no value.
    bool ok = false;
    const qint32 value = text.toInt(&ok, 10);
    return ok ? std::optional<qint32>(value) : std::nullopt;
}

// The first 8 bytes of a user comment name its character code. Blocks shorter than that throw
// UserCommentFormat, which is what lets callers slice those 8 bytes off afterwards.
TExifUserCommentStyle userCommentStyle(const QByteArray& value)
{
    if (value.size() < 8)
        throw EExifError::fromCode(ExifErrorCode::UserCommentFormat);
    QByteArray code;
    // Zero bytes are dropped wherever they sit in the prefix and the rest is upper-cased, so
    // "ascii\0\0\0" and "ASCII\0\0\0" both give ucAscii.
    for (qsizetype i = 0; i < 8; ++i) {
        if (value[i] != '\0')
            code += value[i];
    }
    code = code.toUpper();
    // A prefix made only of zero bytes is the undefined code; any other name not listed below is
    // ucUnknown.
    if (code.isEmpty())
        return ucUndefined;
    if (code == "ASCII")
        return ucAscii;
    if (code == "JIS")
        return ucJIS;
    if (code == "UNICODE")
        return ucUnicode;
    return ucUnknown;
}

// Reads the body as 16-bit units. A leading byte-order mark sets the order and is skipped; without
// one the units are read big-endian.
QString decodeUtf16Comment(QByteArrayView body)
{
    auto unitAt = [&body](qsizetype i, bool le) {
        const auto a = static_cast<unsigned char>(body[i]);
        const auto b = static_cast<unsigned char>(body[i + 1]);
        return le ? char16_t(a | (b << 8)) : char16_t((a << 8) | b);
    };
    bool le = false;
    qsizetype start = 0;
    if (body.size() >= 2) {
        const char16_t first = unitAt(0, false);
        // The first two bytes are read big-endian, so the bytes FF FE give 0xFFFE and mean
        // little-endian: FF FE 41 00 decodes to "A".
        if (first == 0xFFFE) {
            le = true;
            start = 2;
        } else if (first == 0xFEFF) {
            start = 2;
        }
    }
    QString text;
    // A last odd byte is dropped, and zero units are kept as characters rather than ending the
    // text.
    for (qsizetype i = start; i + 1 < body.size(); i += 2)
        text += QChar(unitAt(i, le));
    return text;
}

} // namespace

// ------------------------------------------------------------------ helpers

const TEntryItem* TExifInfo::Entry(quint16 tag, TExifIFD ifd) const
{
    // Looks up the main image's entries; the result is null when the tag is absent from that IFD.
    return FEntrys.Find(tag, ifd);
}

const TEntryItem* TExifInfo::ThmEntry(quint16 tag, TExifIFD ifd) const
{
    // Same lookup in the thumbnail's entries.
    return FThmEntrys.Find(tag, ifd);
}

// Reports TagNotFound through DoError when the tag is missing and then returns null, so every
// caller still handles a null result after it.
const TEntryItem* TExifInfo::RequiredEntry(const TEntryItems& list, quint16 tag, TExifIFD ifd) const
{
    const TEntryItem* entry = list.Find(tag, ifd);
    if (!entry)
        DoError(ExifErrorCode::TagNotFound);
    return entry;
}

QString TExifInfo::Text(quint16 tag, TExifIFD ifd, bool raiseWhenAbsent) const
{
    // raiseWhenAbsent chooses between reporting a missing tag and quietly returning an empty
    // string. A present entry that is not ASCII also gives an empty string, because GetStringData
    // checks the format.
    const TEntryItem* entry = raiseWhenAbsent ? RequiredEntry(FEntrys, tag, ifd) : Entry(tag, ifd);
    return entry ? entry->GetStringData() : QString();
}

QString TExifInfo::ThmText(quint16 tag, TExifIFD ifd, bool raiseWhenAbsent) const
{
    const TEntryItem* entry = raiseWhenAbsent ? RequiredEntry(FThmEntrys, tag, ifd) : ThmEntry(tag, ifd);
    if (!entry)
        return {};
    // Thumbnail texts may be stored as undefined byte blocks. These are cut at their first zero
    // byte and decoded like ASCII texts, so "Cam\0\0" gives "Cam".
    if (entry->Format() == ExifFormat::Undefined) {
        const QByteArray block = entry->GetByteBlock();
        const qsizetype end = block.indexOf('\0');
        return decodeExifText(QByteArrayView(block).first(end < 0 ? block.size() : end));
    }
    return entry->GetStringData();
}

QChar TExifInfo::GpsChar(quint16 tag) const
{
    // GPS reference letters are always required; a present but empty or non-ASCII entry yields a
    // null QChar.
    const QString text = Text(tag, eiGPS, true);
    return text.isEmpty() ? QChar() : text.front();
}

// Writes into the shared FRationalValue. A format other than Rational or SRational goes through
// DoError and leaves FRationalValue as the previous call left it.
void TExifInfo::FillRational(const TEntryItem& entry, int index) const
{
    if (entry.Format() != ExifFormat::Rational && entry.Format() != ExifFormat::SRational) {
        DoError(ExifErrorCode::BadStream);
        return;
    }
    const std::optional<TExifPair> pair = entry.GetRationalData(index);
    // An index past the stored values throws BadIndex directly instead of going through DoError.
    if (!pair)
        throw EExifError::fromCode(ExifErrorCode::BadIndex);
    // Both formats are held as unsigned pairs; the cast to qint32 gives SRational values their
    // sign.
    FRationalValue = TExifRational(static_cast<qint32>(pair->Numerator), static_cast<qint32>(pair->Denominator));
}

// Returns a reference to FRationalValue, so the next rational accessor call on this object changes
// what an earlier caller holds; copy the value to keep it.
const TExifRational& TExifInfo::Rational(const TEntryItems& list, quint16 tag, TExifIFD ifd) const
{
    if (const TEntryItem* entry = RequiredEntry(list, tag, ifd))
        FillRational(*entry, 0);
    return FRationalValue;
}

const TExifRational& TExifInfo::RationalOrDefault(const TEntryItems& list, quint16 tag, TExifIFD ifd) const
{
    // A missing resolution is read as 72/1, but a present entry of the wrong format is still
    // reported.
    if (const TEntryItem* entry = list.Find(tag, ifd))
        FillRational(*entry, 0);
    else
        FRationalValue = TExifRational(72, 1);
    return FRationalValue;
}

const TExifRational& TExifInfo::GpsCoordinate(quint16 tag, int index) const
{
    const TEntryItem* entry = RequiredEntry(FEntrys, tag, eiGPS);
    if (!entry)
        return FRationalValue;
    // Only indices 0 to 2 are accepted. The tag's presence is checked first, so a missing tag is
    // reported before a bad index.
    if (index < 0 || index > 2) {
        DoError(ExifErrorCode::BadIndex);
        return FRationalValue;
    }
    FillRational(*entry, index);
    return FRationalValue;
}

quint16 TExifInfo::UShort(const TEntryItems& list, quint16 tag, TExifIFD ifd, int index) const
{
    const TEntryItem* entry = RequiredEntry(list, tag, ifd);
    // GetUShortData gives 0 when the entry is not Short or the index is out of range, so such
    // entries read as 0 with no report.
    return entry ? entry->GetUShortData(index) : 0;
}

quint16 TExifInfo::UShortOr(const TEntryItems& list, quint16 tag, TExifIFD ifd, quint16 absent) const
{
    // The absent value is used only when the tag is missing; a present entry of another format
    // still gives 0.
    const TEntryItem* entry = list.Find(tag, ifd);
    return entry ? entry->GetUShortData(0) : absent;
}

quint32 TExifInfo::Dimension(const TEntryItems& list, quint16 tag, TExifIFD ifd) const
{
    const TEntryItem* entry = RequiredEntry(list, tag, ifd);
    if (!entry)
        return 0;
    // Width-like values are required and must be Short or Long; any other format is reported as
    // BadStream and gives 0.
    if (!isShortOrLong(*entry)) {
        DoError(ExifErrorCode::BadStream);
        return 0;
    }
    return shortOrLongValue(*entry);
}

quint32 TExifInfo::Pointer(const TEntryItems& list, quint16 tag, TExifIFD ifd) const
{
    // Offsets are read only from Long entries; a missing tag or another format gives 0 with no
    // report.
    const TEntryItem* entry = list.Find(tag, ifd);
    return entry ? entry->GetULongData(0) : 0;
}

int TExifInfo::ValueCount(const TEntryItems& list, quint16 tag, TExifIFD ifd) const
{
    // Counts stored values: a whole byte block counts as one value and a missing tag as zero.
    const TEntryItem* entry = list.Find(tag, ifd);
    return entry ? entry->DataCount() : 0;
}

QString TExifInfo::VersionBytes(quint16 tag, TExifIFD ifd) const
{
    const TEntryItem* entry = RequiredEntry(FEntrys, tag, ifd);
    // Each byte of the block becomes one Latin-1 character, so the version bytes read back as
    // text.
    return entry ? QString::fromLatin1(entry->GetByteBlock()) : QString();
}

int TExifInfo::FirstByteOr(quint16 tag, int absent) const
{
    // Always looks in the Exif IFD. A missing tag or an empty block gives the caller's absent
    // value; otherwise the result is the first byte, from 0 to 255.
    const TEntryItem* entry = Entry(tag, eiExif);
    const QByteArray block = entry ? entry->GetByteBlock() : QByteArray();
    return block.isEmpty() ? absent : static_cast<quint8>(block[0]);
}

qint32 TExifInfo::SubsecValue(quint16 tag) const
{
    const TEntryItem* entry = RequiredEntry(FEntrys, tag, eiExif);
    if (!entry)
        return 0;
    // Subsecond texts must be whole decimal integers; anything else is reported as DateUnknown and
    // gives 0.
    if (const std::optional<qint32> value = parseInteger(entry->GetStringData()))
        return *value;
    DoError(ExifErrorCode::DateUnknown);
    return 0;
}

// ------------------------------------------------------------------- texts

QString TExifInfo::Artist() const
{
    // The texts down to Software return an empty string when missing; those from ImageDescription
    // on report a missing tag through DoError.
    return Text(ExifTag::Artist, eiTIFF, false);
}
QString TExifInfo::Copyright() const
{
    return Text(ExifTag::Copyright, eiTIFF, false);
}
QString TExifInfo::DateTimeText() const
{
    return Text(ExifTag::DateTime, eiTIFF, false);
}
QString TExifInfo::DateTimeOriginalText() const
{
    return Text(ExifTag::DateTimeOriginal, eiExif, false);
}
QString TExifInfo::DateTimeDigitizedText() const
{
    return Text(ExifTag::DateTimeDigitized, eiExif, false);
}
QString TExifInfo::Make() const
{
    return Text(ExifTag::Make, eiTIFF, false);
}
QString TExifInfo::Model() const
{
    return Text(ExifTag::Model, eiTIFF, false);
}
QString TExifInfo::Software() const
{
    return Text(ExifTag::Software, eiTIFF, false);
}
QString TExifInfo::ImageDescription() const
{
    return Text(ExifTag::ImageDescription, eiTIFF, true);
}
QString TExifInfo::SpectralSensivity() const
{
    return Text(ExifTag::SpectralSensitivity, eiExif, true);
}
QString TExifInfo::RelatedSoundFile() const
{
    return Text(ExifTag::RelatedSoundFile, eiExif, true);
}
QString TExifInfo::InteroperabilityIndex() const
{
    return Text(ExifTag::InteroperabilityIndex, eiInteroperability, true);
}
QString TExifInfo::RelatedImageFileFormat() const
{
    return Text(ExifTag::RelatedImageFileFormat, eiInteroperability, true);
}
QString TExifInfo::GPSMapDatum() const
{
    return Text(ExifTag::GPSMapDatum, eiGPS, true);
}
QString TExifInfo::GPSSatellites() const
{
    return Text(ExifTag::GPSSatellites, eiGPS, true);
}

QString TExifInfo::ThmArtist() const
{
    return ThmText(ExifTag::Artist, eiTIFF, true);
}
QString TExifInfo::ThmCopyright() const
{
    return ThmText(ExifTag::Copyright, eiTIFF, true);
}
QString TExifInfo::ThmDateTimeText() const
{
    // Among the thumbnail texts, only the date is optional; the rest report a missing tag.
    return ThmText(ExifTag::DateTime, eiTIFF, false);
}
QString TExifInfo::ThmImageDescription() const
{
    return ThmText(ExifTag::ImageDescription, eiTIFF, true);
}
QString TExifInfo::ThmMake() const
{
    return ThmText(ExifTag::Make, eiTIFF, true);
}
QString TExifInfo::ThmModel() const
{
    return ThmText(ExifTag::Model, eiTIFF, true);
}
QString TExifInfo::ThmSoftware() const
{
    return ThmText(ExifTag::Software, eiTIFF, true);
}
QString TExifInfo::ThmInteroperabilityIndex() const
{
    return ThmText(ExifTag::InteroperabilityIndex, eiInteroperability, true);
}

QChar TExifInfo::GPSLatitudeRef() const
{
    return GpsChar(ExifTag::GPSLatitudeRef);
}
QChar TExifInfo::GPSLongitudeRef() const
{
    return GpsChar(ExifTag::GPSLongitudeRef);
}
QChar TExifInfo::GPSStatus() const
{
    return GpsChar(ExifTag::GPSStatus);
}
QChar TExifInfo::GPSMeasureMode() const
{
    return GpsChar(ExifTag::GPSMeasureMode);
}
QChar TExifInfo::GPSSpeedRef() const
{
    return GpsChar(ExifTag::GPSSpeedRef);
}
QChar TExifInfo::GPSTrackRef() const
{
    return GpsChar(ExifTag::GPSTrackRef);
}
QChar TExifInfo::GPSImgDirectionRef() const
{
    return GpsChar(ExifTag::GPSImgDirectionRef);
}
QChar TExifInfo::GPSDestLatitudeRef() const
{
    return GpsChar(ExifTag::GPSDestLatitudeRef);
}
QChar TExifInfo::GPSDestLongitudeRef() const
{
    return GpsChar(ExifTag::GPSDestLongitudeRef);
}
QChar TExifInfo::GPSDestBearingRef() const
{
    return GpsChar(ExifTag::GPSDestBearingRef);
}
QChar TExifInfo::GPSDestDistanceRef() const
{
    return GpsChar(ExifTag::GPSDestDistanceRef);
}

// --------------------------------------------------------------- rationals

const TExifRational& TExifInfo::ExposureTime() const
{
    // Each accessor here returns the shared FRationalValue reference, so its value lasts only
    // until the next rational call.
    return Rational(FEntrys, ExifTag::ExposureTime, eiExif);
}
const TExifRational& TExifInfo::FNumber() const
{
    return Rational(FEntrys, ExifTag::FNumber, eiExif);
}
const TExifRational& TExifInfo::CompressedBitsPerPixel() const
{
    return Rational(FEntrys, ExifTag::CompressedBitsPerPixel, eiExif);
}
const TExifRational& TExifInfo::ShutterSpeedValue() const
{
    return Rational(FEntrys, ExifTag::ShutterSpeedValue, eiExif);
}
const TExifRational& TExifInfo::ApertureValue() const
{
    return Rational(FEntrys, ExifTag::ApertureValue, eiExif);
}
const TExifRational& TExifInfo::BrightnessValue() const
{
    return Rational(FEntrys, ExifTag::BrightnessValue, eiExif);
}
const TExifRational& TExifInfo::ExposureBiasValue() const
{
    return Rational(FEntrys, ExifTag::ExposureBiasValue, eiExif);
}
const TExifRational& TExifInfo::MaxApatureValue() const
{
    return Rational(FEntrys, ExifTag::MaxApertureValue, eiExif);
}
const TExifRational& TExifInfo::SubjectDistance() const
{
    return Rational(FEntrys, ExifTag::SubjectDistance, eiExif);
}
const TExifRational& TExifInfo::FocalLength() const
{
    return Rational(FEntrys, ExifTag::FocalLength, eiExif);
}
const TExifRational& TExifInfo::FlashEnergy() const
{
    return Rational(FEntrys, ExifTag::FlashEnergy, eiExif);
}
const TExifRational& TExifInfo::FocalPlaneXResolution() const
{
    return Rational(FEntrys, ExifTag::FocalPlaneXResolution, eiExif);
}
const TExifRational& TExifInfo::FocalPlaneYResolution() const
{
    return Rational(FEntrys, ExifTag::FocalPlaneYResolution, eiExif);
}
const TExifRational& TExifInfo::ExposureIndex() const
{
    return Rational(FEntrys, ExifTag::ExposureIndex, eiExif);
}
const TExifRational& TExifInfo::GPSAltitude() const
{
    return Rational(FEntrys, ExifTag::GPSAltitude, eiGPS);
}
const TExifRational& TExifInfo::GPSDOP() const
{
    return Rational(FEntrys, ExifTag::GPSDOP, eiGPS);
}
const TExifRational& TExifInfo::GPSSpeed() const
{
    return Rational(FEntrys, ExifTag::GPSSpeed, eiGPS);
}
const TExifRational& TExifInfo::GPSTrack() const
{
    return Rational(FEntrys, ExifTag::GPSTrack, eiGPS);
}
const TExifRational& TExifInfo::GPSImgDirection() const
{
    return Rational(FEntrys, ExifTag::GPSImgDirection, eiGPS);
}
const TExifRational& TExifInfo::GPSDestBearing() const
{
    return Rational(FEntrys, ExifTag::GPSDestBearing, eiGPS);
}
const TExifRational& TExifInfo::GPSDestDistance() const
{
    return Rational(FEntrys, ExifTag::GPSDestDistance, eiGPS);
}
const TExifRational& TExifInfo::XResolution() const
{
    // Resolutions fall back to 72/1 when missing, in the main image and the thumbnail alike.
    return RationalOrDefault(FEntrys, ExifTag::XResolution, eiTIFF);
}
const TExifRational& TExifInfo::YResolution() const
{
    return RationalOrDefault(FEntrys, ExifTag::YResolution, eiTIFF);
}
const TExifRational& TExifInfo::ThmXResolution() const
{
    return RationalOrDefault(FThmEntrys, ExifTag::XResolution, eiTIFF);
}
const TExifRational& TExifInfo::ThmYResolution() const
{
    return RationalOrDefault(FThmEntrys, ExifTag::YResolution, eiTIFF);
}
const TExifRational& TExifInfo::GPSLatitude(int Index) const
{
    // Index picks one of the three rational values of the coordinate entry, from 0 to 2.
    return GpsCoordinate(ExifTag::GPSLatitude, Index);
}
const TExifRational& TExifInfo::GPSLongitude(int Index) const
{
    return GpsCoordinate(ExifTag::GPSLongitude, Index);
}

// ----------------------------------------------------------- 16-bit values

quint16 TExifInfo::Photometric() const
{
    return UShort(FEntrys, ExifTag::PhotometricInterpretation, eiTIFF);
}
quint16 TExifInfo::Compression() const
{
    return UShort(FEntrys, ExifTag::Compression, eiTIFF);
}
quint16 TExifInfo::SamplesPerPixel() const
{
    // A missing sample count reads as 3 and a missing resolution unit as 2.
    return UShortOr(FEntrys, ExifTag::SamplesPerPixel, eiTIFF, 3);
}
quint16 TExifInfo::ResolutionUnit() const
{
    return UShortOr(FEntrys, ExifTag::ResolutionUnit, eiTIFF, 2);
}
quint16 TExifInfo::ExposureProgram() const
{
    return UShort(FEntrys, ExifTag::ExposureProgram, eiExif);
}
quint16 TExifInfo::MeteringMode() const
{
    return UShort(FEntrys, ExifTag::MeteringMode, eiExif);
}
quint16 TExifInfo::LightSource() const
{
    // LightSource is optional and reads as 0 when missing.
    return UShortOr(FEntrys, ExifTag::LightSource, eiExif, 0);
}
quint16 TExifInfo::FlashValue() const
{
    return UShort(FEntrys, ExifTag::Flash, eiExif);
}
quint16 TExifInfo::ColorSpace() const
{
    return UShort(FEntrys, ExifTag::ColorSpace, eiExif);
}
quint16 TExifInfo::FocalPlaneResolutionUnit() const
{
    const quint16 unit = UShortOr(FEntrys, ExifTag::FocalPlaneResolutionUnit, eiExif, 2);
    // A stored 0, or a present entry not in Short format, also becomes 2.
    return unit == 0 ? 2 : unit;
}
quint16 TExifInfo::SensingMethod() const
{
    return UShort(FEntrys, ExifTag::SensingMethod, eiExif);
}
quint16 TExifInfo::SubjectLocationX() const
{
    // Both coordinates come from one SubjectLocation entry: X is value 0 and Y is value 1.
    return UShort(FEntrys, ExifTag::SubjectLocation, eiExif, 0);
}
quint16 TExifInfo::SubjectLocationY() const
{
    return UShort(FEntrys, ExifTag::SubjectLocation, eiExif, 1);
}
quint16 TExifInfo::ISOSpeedRatings(int Index) const
{
    // Index goes straight to GetUShortData, so an index at or past ISOSpeedRatingCount() gives 0.
    return UShort(FEntrys, ExifTag::ISOSpeedRatings, eiExif, Index);
}
quint16 TExifInfo::ThmCompression() const
{
    return UShort(FThmEntrys, ExifTag::Compression, eiTIFF);
}
quint16 TExifInfo::ThmPhotometric() const
{
    return UShort(FThmEntrys, ExifTag::PhotometricInterpretation, eiTIFF);
}
quint16 TExifInfo::ThmSamplesPerPixel() const
{
    return UShortOr(FThmEntrys, ExifTag::SamplesPerPixel, eiTIFF, 3);
}
quint16 TExifInfo::ThmResolutionUnit() const
{
    return UShortOr(FThmEntrys, ExifTag::ResolutionUnit, eiTIFF, 2);
}

quint8 TExifInfo::GPSAltitudeRef() const
{
    // Optional: a missing tag or a non-Byte entry gives 0.
    const TEntryItem* entry = Entry(ExifTag::GPSAltitudeRef, eiGPS);
    return entry ? entry->GetUByteData(0) : 0;
}

// -------------------------------------------------------------- dimensions

quint32 TExifInfo::ImageWidth() const
{
    // Without an ImageWidth tag, FJpegWidth is returned instead; ImageLength falls back to
    // FJpegHeight the same way.
    const TEntryItem* entry = Entry(ExifTag::ImageWidth, eiTIFF);
    if (!entry)
        return static_cast<quint32>(FJpegWidth);
    if (!isShortOrLong(*entry)) {
        DoError(ExifErrorCode::BadStream);
        return 0;
    }
    return shortOrLongValue(*entry);
}

quint32 TExifInfo::ImageLength() const
{
    const TEntryItem* entry = Entry(ExifTag::ImageLength, eiTIFF);
    if (!entry)
        return static_cast<quint32>(FJpegHeight);
    // Unlike ImageWidth, a wrong format here gives 0 without going through DoError.
    return isShortOrLong(*entry) ? shortOrLongValue(*entry) : 0;
}

quint32 TExifInfo::RowsPerStrip() const
{
    return Dimension(FEntrys, ExifTag::RowsPerStrip, eiTIFF);
}
quint32 TExifInfo::PixelXDimension() const
{
    return Dimension(FEntrys, ExifTag::PixelXDimension, eiExif);
}
quint32 TExifInfo::PixelYDimension() const
{
    return Dimension(FEntrys, ExifTag::PixelYDimension, eiExif);
}
quint32 TExifInfo::RelatedImageWidth() const
{
    return Dimension(FEntrys, ExifTag::RelatedImageWidth, eiInteroperability);
}
quint32 TExifInfo::RelatedImageLength() const
{
    return Dimension(FEntrys, ExifTag::RelatedImageLength, eiInteroperability);
}
quint32 TExifInfo::ThmImageWidth() const
{
    return Dimension(FThmEntrys, ExifTag::ImageWidth, eiTIFF);
}
quint32 TExifInfo::ThmImageLength() const
{
    return Dimension(FThmEntrys, ExifTag::ImageLength, eiTIFF);
}
quint32 TExifInfo::ThmRowsPerStrip() const
{
    return Dimension(FThmEntrys, ExifTag::RowsPerStrip, eiTIFF);
}

// ------------------------------------------------------------ enumerations

namespace {

TExifOrientation toOrientation(const TEntryItem* entry)
{
    // A missing orientation is taken as eoTopLeft. Stored values 1 to 8 are cast straight to the
    // enum, and anything else, including 0, is eoReserved.
    if (!entry)
        return eoTopLeft;
    const quint16 v = entry->GetUShortData(0);
    return v >= 1 && v <= 8 ? static_cast<TExifOrientation>(v) : eoReserved;
}

TExifPlanarConfiguration toPlanarConfiguration(const TEntryItem* entry)
{
    // A missing tag means pcChunkey; 1 and 2 map to pcChunkey and pcPlanar, and other values to
    // pcReserved.
    if (!entry)
        return pcChunkey;
    switch (entry->GetUShortData(0)) {
    case 1:
        return pcChunkey;
    case 2:
        return pcPlanar;
    default:
        return pcReserved;
    }
}

TExifYCbCrPositioning toPositioning(quint16 v)
{
    switch (v) {
    case 1:
        return epCentered;
    case 2:
        return epCosited;
    default:
        return epReserved;
    }
}

TExifSubSampling toSubSampling(const TEntryItem* entry)
{
    // The first factor must be 2, and the second then decides: [2,1] gives ss422 and [2,2] gives
    // ss420, while [1,1] or a missing tag gives ssReserved.
    if (!entry || entry->GetUShortData(0) != 2)
        return ssReserved;
    switch (entry->GetUShortData(1)) {
    case 1:
        return ss422;
    case 2:
        return ss420;
    default:
        return ssReserved;
    }
}

} // namespace

TExifOrientation TExifInfo::Orientation() const
{
    return toOrientation(Entry(ExifTag::Orientation, eiTIFF));
}
TExifOrientation TExifInfo::ThmOrientation() const
{
    return toOrientation(ThmEntry(ExifTag::Orientation, eiTIFF));
}
TExifPlanarConfiguration TExifInfo::PlanarConfiguration() const
{
    return toPlanarConfiguration(Entry(ExifTag::PlanarConfiguration, eiTIFF));
}
TExifPlanarConfiguration TExifInfo::ThmPlanarConfiguration() const
{
    return toPlanarConfiguration(ThmEntry(ExifTag::PlanarConfiguration, eiTIFF));
}
TExifYCbCrPositioning TExifInfo::YCbCrPositioning() const
{
    const TEntryItem* entry = Entry(ExifTag::YCbCrPositioning, eiTIFF);
    // The main image defaults to epCentered when the tag is missing. The thumbnail's tag is
    // required and gives epReserved when DoError returns.
    return entry ? toPositioning(entry->GetUShortData(0)) : epCentered;
}
TExifYCbCrPositioning TExifInfo::ThmYCbCrPositioning() const
{
    const TEntryItem* entry = RequiredEntry(FThmEntrys, ExifTag::YCbCrPositioning, eiTIFF);
    return entry ? toPositioning(entry->GetUShortData(0)) : epReserved;
}
TExifSubSampling TExifInfo::YCbCrSubSampling() const
{
    // Both subsampling accessors require the tag; a null from RequiredEntry becomes ssReserved.
    return toSubSampling(RequiredEntry(FEntrys, ExifTag::YCbCrSubSampling, eiTIFF));
}
TExifSubSampling TExifInfo::ThmYCbCrSubSampling() const
{
    return toSubSampling(RequiredEntry(FThmEntrys, ExifTag::YCbCrSubSampling, eiTIFF));
}

TExifFlashReturn TExifInfo::FlashReturn() const
{
    // Bits 1 and 2 of the Flash value select the result: Flash 0x05 gives (5 >> 1) & 3 = 2,
    // frUndetect, and 0x0F gives 3, frDetect.
    switch ((FlashValue() >> 1) & 3) {
    case 0:
        return frNoDetector;
    case 1:
        return frReserved;
    case 2:
        return frUndetect;
    default:
        return frDetect;
    }
}

// ------------------------------------------------------ pointers and counts

quint32 TExifInfo::ExifIFDPointer() const
{
    // IFD pointers are optional and read as 0 when missing.
    return Pointer(FEntrys, ExifTag::ExifIFDPointer, eiTIFF);
}
quint32 TExifInfo::GPSInfoIFDPointer() const
{
    return Pointer(FEntrys, ExifTag::GPSInfoIFDPointer, eiTIFF);
}
quint32 TExifInfo::InteroperabilityIFDPointer() const
{
    return Pointer(FEntrys, ExifTag::InteroperabilityIFDPointer, eiExif);
}
quint32 TExifInfo::ThmExifIFDPointer() const
{
    return Pointer(FThmEntrys, ExifTag::ExifIFDPointer, eiTIFF);
}
quint32 TExifInfo::ThmInteroperabilityIFDPointer() const
{
    return Pointer(FThmEntrys, ExifTag::InteroperabilityIFDPointer, eiExif);
}
quint32 TExifInfo::ThmJPEGInterchangeFormat() const
{
    // The thumbnail's JPEG offset and length are required Long values.
    const TEntryItem* entry = RequiredEntry(FThmEntrys, ExifTag::JPEGInterchangeFormat, eiTIFF);
    return entry ? entry->GetULongData(0) : 0;
}
quint32 TExifInfo::ThmJPEGInterchangeFormatLength() const
{
    const TEntryItem* entry = RequiredEntry(FThmEntrys, ExifTag::JPEGInterchangeFormatLength, eiTIFF);
    return entry ? entry->GetULongData(0) : 0;
}
int TExifInfo::ISOSpeedRatingCount() const
{
    // These counts bound index loops over ISOSpeedRatings and the strips; a missing tag gives 0.
    return ValueCount(FEntrys, ExifTag::ISOSpeedRatings, eiExif);
}
int TExifInfo::StripOffsetsCount() const
{
    return ValueCount(FEntrys, ExifTag::StripOffsets, eiTIFF);
}
int TExifInfo::StripByteCountsCount() const
{
    return ValueCount(FEntrys, ExifTag::StripByteCounts, eiTIFF);
}
int TExifInfo::ThmStripOffsetsCount() const
{
    return ValueCount(FThmEntrys, ExifTag::StripOffsets, eiTIFF);
}
int TExifInfo::ThmStripByteCountsCount() const
{
    return ValueCount(FThmEntrys, ExifTag::StripByteCounts, eiTIFF);
}

// ------------------------------------------------------------- byte blocks

QString TExifInfo::ExifVersion() const
{
    return VersionBytes(ExifTag::ExifVersion, eiExif);
}
QString TExifInfo::FlashPixVersion() const
{
    return VersionBytes(ExifTag::FlashPixVersion, eiExif);
}
QString TExifInfo::InteroperabilityVersion() const
{
    return VersionBytes(ExifTag::InteroperabilityVersion, eiInteroperability);
}

QString TExifInfo::ComponentsConfigurationText() const
{
    const TEntryItem* entry = RequiredEntry(FEntrys, ExifTag::ComponentsConfiguration, eiExif);
    if (!entry)
        return {};
    // Component codes 0 to 6 index this table and other codes print as a space, so the bytes 1 2 3
    // 0 give "YCbCr ".
    static const char* const names[] = {" ", "Y", "Cb", "Cr", "R", "G", "B"};
    QString text;
    for (char byte : entry->GetByteBlock()) {
        const auto code = static_cast<quint8>(byte);
        text += QLatin1String(code < std::size(names) ? names[code] : " ");
    }
    return text;
}

int TExifInfo::FileSource() const
{
    // FileSource defaults to 3 and SceneType to 1 when the tag is missing or its block is empty.
    return FirstByteOr(ExifTag::FileSource, 3);
}
int TExifInfo::SceneType() const
{
    return FirstByteOr(ExifTag::SceneType, 1);
}

// ------------------------------------------------------------------- dates

QDateTime TExifInfo::DateTime() const
{
    // A missing tag gives an empty text with no colon, so ParseExifDateTime throws DateUnknown for
    // it as well.
    return ParseExifDateTime(DateTimeText());
}
QDateTime TExifInfo::DateTimeOriginal() const
{
    return ParseExifDateTime(DateTimeOriginalText());
}
QDateTime TExifInfo::DateTimeDigitized() const
{
    return ParseExifDateTime(DateTimeDigitizedText());
}
QDateTime TExifInfo::ThmDateTime() const
{
    return ParseExifDateTime(ThmDateTimeText());
}
qint32 TExifInfo::SubsecTime() const
{
    return SubsecValue(ExifTag::SubsecTime);
}
qint32 TExifInfo::SubsecTimeOriginal() const
{
    return SubsecValue(ExifTag::SubsecTimeOriginal);
}
qint32 TExifInfo::SubsecTimeDigitized() const
{
    return SubsecValue(ExifTag::SubsecTimeDigitized);
}

// ---------------------------------------------------------- derived values

bool TExifInfo::Flash() const
{
    // Only bit 0 of the Flash value decides the result; FlashValue reports a missing tag first.
    return (FlashValue() & 1) != 0;
}
double TExifInfo::ShutterSpeedTime() const
{
    // Computes 1/2^v from the stored value v; v = 5 gives 1/32 = 0.03125.
    return 1.0 / std::pow(2.0, ShutterSpeedValue().Value());
}
double TExifInfo::MinFNumber() const
{
    // Computes sqrt(2)^v from the stored value v; v = 4 gives 4.0.
    return std::pow(std::sqrt(2.0), MaxApatureValue().Value());
}

// ------------------------------------------------------------ user comment

TExifUserCommentStyle TExifInfo::UserCommentStyle() const
{
    const TEntryItem* entry = Entry(ExifTag::UserComment, eiExif);
    // A missing comment gives ucUnknown, while a present one shorter than 8 bytes throws.
    return entry ? userCommentStyle(entry->GetByteBlock()) : ucUnknown;
}

QString TExifInfo::UserComment() const
{
    const TEntryItem* entry = Entry(ExifTag::UserComment, eiExif);
    if (!entry)
        return {};
    const QByteArray value = entry->GetByteBlock();
    const TExifUserCommentStyle style = userCommentStyle(value);
    // userCommentStyle has already thrown for blocks under 8 bytes, so this slice always has its
    // 8-byte prefix to drop.
    const QByteArrayView body = QByteArrayView(value).sliced(8);
    switch (style) {
    case ucJIS: {
        // JIS text is cut at its first zero byte; the UTF-16 and 8-bit paths keep zeros as
        // characters.
        const qsizetype end = body.indexOf('\0');
        return decodeIso2022Jp(end < 0 ? body : body.first(end));
    }
    case ucUnicode:
        return decodeUtf16Comment(body);
    default:
        // ASCII, undefined and unknown codes all decode as 8-bit Exif text, so a UTF-8 body is
        // recognised there too.
        return decodeExifText(body);
    }
}

qint64 TExifInfo::CopyFromMakerNote(QIODevice& Stream) const
{
    // The maker note is required, and its whole byte block is copied as stored.
    const TEntryItem* entry = RequiredEntry(FEntrys, ExifTag::MakerNote, eiExif);
    if (!entry)
        return 0;
    const QByteArray block = entry->GetByteBlock();
    // An empty block writes nothing. A short write, or a failed one where write returns -1, throws
    // BadStream.
    const qint64 written = block.isEmpty() ? 0 : Stream.write(block);
    if (written != block.size())
        throw EExifError::fromCode(ExifErrorCode::BadStream);
    return written;
}

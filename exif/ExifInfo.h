// exif/ExifInfo.h — TExifInfo, the program's Exif reader and writer.
//
// A TExifInfo reads the Exif data of one JPEG file (or of a JPEG image in a
// stream) and holds every directory entry of it until the next read; the
// setters change the held entries and WriteExif puts them into a file:
//   Entrys()     IFD0 and the Exif, GPS and Interoperability directories
//   ThmEntrys()  IFD1 (the thumbnail's directory), its Exif and its
//                Interoperability directory
// The typed accessors below read those lists at the time of the call.
//
// Usage:
//     TExifInfo exif;
//     if (exif.IsExif(path)) {
//         exif.SetImageFileName(path);           // reads; throws EExifError
//         QString taken = exif.DateTimeOriginalText();
//         TExifOrientation o = exif.Orientation();
//         exif.SetArtist(QStringLiteral("Velmont"));
//         exif.WriteExif(path, true);            // throws EExifError
//     }
//
// Errors. A failure with an error code (see exif/ExifError.h) goes through
// DoError: the OnError handler, when set, is called with AllowError = true;
// if it leaves AllowError set, EExifError is thrown; if it clears it, the
// failing operation returns normally with its documented fallback (what was
// read so far, the accessor's default). Failures without a code are thrown
// as EExifError directly. Accessors documented "raises -7" report
// ExifErrorCode::TagNotFound when the tag is absent; use TagExists() first
// where absence is expected.
//
// What a read touches: the marker headers before the APP1 segment, the frame
// header and the directories and their values. Image data is decoded only by
// GetThumbnail when the file has no embedded thumbnail. A typical file costs
// two device reads: the first 4 KB, then the APP1 segment with the 4 KB after
// it, from which the frame header and the directories are taken.
//
// Hostile files: every read and offset is bounds-checked; a count or value
// that does not fit in the data is refused (code -5) before memory is
// allocated, and the values one read may hold are capped at a multiple of
// the data's size. Directories are followed only along the fixed pointers
// (IFD0 -> Exif, GPS -> Interoperability; IFD1 -> Exif -> Interoperability),
// so a pointer loop reads a directory at most once per pointer. Damage in
// IFD0 or the Exif directory fails the read (-5); a damaged GPS,
// Interoperability or thumbnail directory is left out with its entries and
// what it points to, and HasSkippedDirectories() says so.
//
// One instance must not be used from two threads at once.
#pragma once

#include "exif/ExifEntry.h"
#include "exif/ExifEnums.h"
#include "exif/ExifRational.h"
#include "exif/ExifTypes.h"

#include <QByteArray>
#include <QChar>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class ExifStream;
class QIODevice;
namespace imaging {
struct Raster;
}

class TExifInfo
{
public:
    using TExifReadErrorEvent = std::function<void(const TExifInfo& Sender, int ErrCode, bool& AllowError)>;
    using TNotifyEvent = std::function<void(TExifInfo& Sender)>;

    // Both lists empty, JPEG size 0 x 0, SearchBytes 16.
    TExifInfo();
    virtual ~TExifInfo();
    TExifInfo(const TExifInfo&) = delete;
    TExifInfo& operator=(const TExifInfo&) = delete;

    // ---------------------------------------------------------------- reading

    QString ImageFileName() const { return FImageFileName; }
    // Stores the name and reads the file's Exif data. An empty name reads
    // nothing and keeps the held entries. Otherwise both lists are cleared
    // first, then:
    //  - no such file: JPEG size 0, OnUpdate, error -1;
    //  - the file cannot be opened: EExifError (direct);
    //  - data ends before a JPEG frame header: EExifError (direct);
    //  - no APP1 segment holding Exif data: error -2;
    //  - IFD0 or the Exif directory cannot be read: error -5, earlier
    //    entries stay.
    // A GPS, Interoperability or thumbnail directory (IFD1, its Exif and
    // Interoperability directories) that lies outside the Exif segment or
    // cannot be read is left out, with none of its entries held, and the
    // read goes on; HasSkippedDirectories() is then true.
    void SetImageFileName(const QString& Value);

    // The same from the device's current position, which counts as the
    // image's first byte; positions stored are absolute device positions.
    // OnUpdate fires once the lists are cleared. The device must be open for
    // reading and seekable; otherwise EExifError (-5, direct). The device's
    // position is restored afterwards.
    void ReadExifData(QIODevice& Stream);

    // Whether the APP1 search finds a segment holding Exif data (an APP1
    // segment holding XMP only does not count). Neither form touches the held
    // entries. The file form searches from the file's start and throws
    // EExifError when the file cannot be opened; the stream form searches
    // from the current position and restores it.
    bool IsExif(const QString& FileName) const;
    bool IsExif(QIODevice& Stream) const;

    // How far the APP1 byte scan looks: SearchBytes + 1 starting bytes from
    // offset 4. Default 16; a negative value is stored as 0.
    int SearchBytes() const { return FSearchBytes; }
    void SetSearchBytes(int Value) { FSearchBytes = Value < 0 ? 0 : Value; }

    const TExifReadErrorEvent& OnError() const { return FOnError; }
    void SetOnError(TExifReadErrorEvent Handler) { FOnError = std::move(Handler); }
    // Fires after a successful directory read (an exception it throws there
    // is swallowed), at the start of ReadExifData and for a missing file.
    const TNotifyEvent& OnUpdate() const { return FOnUpdate; }
    void SetOnUpdate(TNotifyEvent Handler) { FOnUpdate = std::move(Handler); }

    bool TagExists(quint16 ATag, TExifIFD AIFD) const;
    bool ThmTagExists(quint16 ATag, TExifIFD AIFD) const;

    // Whether the last read left out a damaged directory (see
    // SetImageFileName); false again once a new read starts. The held
    // entries then lack what the file has there, so WriteExif refuses them.
    bool HasSkippedDirectories() const { return FSkippedDirectories; }

    const TEntryItems& Entrys() const { return FEntrys; }
    const TEntryItems& ThmEntrys() const { return FThmEntrys; }

    // State of the last read. A failed read may leave values of an earlier
    // file in the positions and byte order; the lists and the JPEG size are
    // always those of the last read.
    qint64 App1Position() const { return FApp1Position; }
    quint16 ByteOrder() const { return FByteOrder; } // 0x4949 "II", 0x4D4D "MM"
    qint64 OffsetCardinalPoint() const { return FOffsetCardinalPoint; }
    int JpegWidth() const { return FJpegWidth; }
    int JpegHeight() const { return FJpegHeight; }

    // -------------------------------------------------------------- thumbnail

    // The thumbnail of the image in Stream, or of the file ImageFileName when
    // Stream is null. Embedded when IFD1 says JPEG compression (6) with a
    // non-zero JPEGInterchangeFormat (-7 when that tag is absent): the JPEG
    // that starts there, up to its end-of-image marker. Otherwise one is made
    // from the main image (decoded from Stream's current position, or from
    // the file's start) scaled to fit 160 x 120, never enlarged, and encoded
    // as JPEG quality 90. Throws EExifError when the file cannot be opened or
    // the JPEG data cannot be decoded.
    void GetThumbnail(QByteArray& Thumb, QIODevice* Stream = nullptr) const;
    // The same thumbnail as pixels.
    void GetThumbnail(imaging::Raster& Thumb, QIODevice* Stream = nullptr) const;

    // --------------------------------------------------------- text accessors
    // The entry's text (GetStringData); empty when absent.
    QString Artist() const;
    QString Copyright() const;
    QString DateTimeText() const;
    QString DateTimeOriginalText() const;
    QString DateTimeDigitizedText() const;
    QString Make() const;
    QString Model() const;
    QString Software() const;
    // The same, but these raise -7 when absent.
    QString ImageDescription() const;
    QString SpectralSensivity() const;
    QString RelatedSoundFile() const;
    QString InteroperabilityIndex() const;
    QString RelatedImageFileFormat() const;
    QString GPSMapDatum() const;
    QString GPSSatellites() const;

    // Thumbnail texts (IFD1): raise -7 when absent, except ThmDateTimeText,
    // which is then empty. An UNDEFINED entry gives its bytes up to the
    // first zero as text; other non-ASCII types give the empty text.
    QString ThmArtist() const;
    QString ThmCopyright() const;
    QString ThmDateTimeText() const;
    QString ThmImageDescription() const;
    QString ThmMake() const;
    QString ThmModel() const;
    QString ThmSoftware() const;
    QString ThmInteroperabilityIndex() const;

    // First character of a GPS reference text (raises -7 when absent); a
    // null QChar for an empty text.
    QChar GPSLatitudeRef() const;
    QChar GPSLongitudeRef() const;
    QChar GPSStatus() const;
    QChar GPSMeasureMode() const;
    QChar GPSSpeedRef() const;
    QChar GPSTrackRef() const;
    QChar GPSImgDirectionRef() const;
    QChar GPSDestLatitudeRef() const;
    QChar GPSDestLongitudeRef() const;
    QChar GPSDestBearingRef() const;
    QChar GPSDestDistanceRef() const;

    // ----------------------------------------------------- rational accessors
    // Each refills the one shared TExifRational with the entry's first value
    // and returns it. Absent: raises -7. An entry of another type than
    // RATIONAL/SRATIONAL reports -5; one without any value is an EExifError
    // (-6, direct). After a suppressed error the shared object is unchanged.
    const TExifRational& ExposureTime() const;
    const TExifRational& FNumber() const;
    const TExifRational& CompressedBitsPerPixel() const;
    const TExifRational& ShutterSpeedValue() const;
    const TExifRational& ApertureValue() const;
    const TExifRational& BrightnessValue() const;
    const TExifRational& ExposureBiasValue() const;
    const TExifRational& MaxApatureValue() const;
    const TExifRational& SubjectDistance() const;
    const TExifRational& FocalLength() const;
    const TExifRational& FlashEnergy() const;
    const TExifRational& FocalPlaneXResolution() const;
    const TExifRational& FocalPlaneYResolution() const;
    const TExifRational& ExposureIndex() const;
    const TExifRational& GPSAltitude() const;
    const TExifRational& GPSDOP() const;
    const TExifRational& GPSSpeed() const;
    const TExifRational& GPSTrack() const;
    const TExifRational& GPSImgDirection() const;
    const TExifRational& GPSDestBearing() const;
    const TExifRational& GPSDestDistance() const;
    // 72/1 when absent.
    const TExifRational& XResolution() const;
    const TExifRational& YResolution() const;
    const TExifRational& ThmXResolution() const;
    const TExifRational& ThmYResolution() const;
    // Degrees (0), minutes (1) and seconds (2). Raises -7 when absent, -6 for
    // an index outside 0..2; an index the entry holds no value for is an
    // EExifError (-6, direct).
    const TExifRational& GPSLatitude(int Index) const;
    const TExifRational& GPSLongitude(int Index) const;

    // ----------------------------------------------------- unsigned 16 bits
    // The SHORT value (0 for an entry of another type).
    quint16 Photometric() const;              // raises -7
    quint16 Compression() const;              // raises -7
    quint16 SamplesPerPixel() const;          // 3 when absent
    quint16 ResolutionUnit() const;           // 2 when absent
    quint16 ExposureProgram() const;          // raises -7
    quint16 MeteringMode() const;             // raises -7
    quint16 LightSource() const;              // 0 when absent
    quint16 FlashValue() const;               // raises -7
    quint16 ColorSpace() const;               // raises -7
    quint16 FocalPlaneResolutionUnit() const; // 2 when absent or 0
    quint16 SensingMethod() const;            // raises -7
    quint16 SubjectLocationX() const;         // raises -7
    quint16 SubjectLocationY() const;         // raises -7
    // Raises -7 when absent; 0 for an index outside 0..ISOSpeedRatingCount()-1.
    quint16 ISOSpeedRatings(int Index) const;
    quint16 ThmCompression() const;     // raises -7
    quint16 ThmPhotometric() const;     // raises -7
    quint16 ThmSamplesPerPixel() const; // 3 when absent
    quint16 ThmResolutionUnit() const;  // 2 when absent
    // The BYTE value of GPS tag 0x0005; 0 when absent or of another type.
    quint8 GPSAltitudeRef() const;

    // ------------------------------------------------------------ dimensions
    // The first value of a SHORT or LONG entry; any other type reports -5
    // and gives 0 (ImageLength gives 0 without an error).
    quint32 ImageWidth() const;         // JpegWidth() when absent
    quint32 ImageLength() const;        // JpegHeight() when absent
    quint32 RowsPerStrip() const;       // raises -7
    quint32 PixelXDimension() const;    // raises -7
    quint32 PixelYDimension() const;    // raises -7
    quint32 RelatedImageWidth() const;  // raises -7
    quint32 RelatedImageLength() const; // raises -7
    quint32 ThmImageWidth() const;      // raises -7
    quint32 ThmImageLength() const;     // raises -7
    quint32 ThmRowsPerStrip() const;    // raises -7

    // ---------------------------------------------------------- enumerations
    TExifOrientation Orientation() const;                 // eoTopLeft when absent
    TExifOrientation ThmOrientation() const;              // eoTopLeft when absent
    TExifPlanarConfiguration PlanarConfiguration() const; // pcChunkey when absent
    TExifPlanarConfiguration ThmPlanarConfiguration() const;
    TExifYCbCrPositioning YCbCrPositioning() const;    // epCentered when absent
    TExifYCbCrPositioning ThmYCbCrPositioning() const; // raises -7, epReserved
    TExifSubSampling YCbCrSubSampling() const;         // raises -7, ssReserved
    TExifSubSampling ThmYCbCrSubSampling() const;      // raises -7, ssReserved
    TExifFlashReturn FlashReturn() const;              // raises -7 (FlashValue)

    // ------------------------------------------------ pointers and counts
    // First value of a LONG entry; 0 when absent or of another type.
    quint32 ExifIFDPointer() const;
    quint32 GPSInfoIFDPointer() const;
    quint32 InteroperabilityIFDPointer() const;
    quint32 ThmExifIFDPointer() const;
    quint32 ThmInteroperabilityIFDPointer() const;
    // The same, but raise -7 when absent.
    quint32 ThmJPEGInterchangeFormat() const;
    quint32 ThmJPEGInterchangeFormatLength() const;
    // Number of values held; 0 when absent.
    int ISOSpeedRatingCount() const;
    int StripOffsetsCount() const;
    int StripByteCountsCount() const;
    int ThmStripOffsetsCount() const;
    int ThmStripByteCountsCount() const;

    // ------------------------------------------------------------ byte blocks
    // Each byte as the character of the same code ("0230"); raise -7.
    QString ExifVersion() const;
    QString FlashPixVersion() const;
    QString InteroperabilityVersion() const;
    // "Y", "Cb", "Cr", "R", "G", "B" for the bytes 1-6, a blank for any
    // other byte: "YCbCr " for 1, 2, 3, 0. Raises -7.
    QString ComponentsConfigurationText() const;
    int FileSource() const; // first byte; 3 when absent or empty
    int SceneType() const;  // first byte; 1 when absent or empty

    // ------------------------------------------------------------------ dates
    // The date texts parsed by ParseExifDateTime (exif/ExifDateText.h): an
    // absent tag or a text that names no date throws EExifError "日時は不明です"
    // (direct). Local wall-clock time, as the camera wrote it.
    QDateTime DateTime() const;
    QDateTime DateTimeOriginal() const;
    QDateTime DateTimeDigitized() const;
    QDateTime ThmDateTime() const;
    // The text as a decimal integer ("050" gives 50). Raises -7 when absent;
    // a text that is not an integer (empty, blanks, signs only) reports -8
    // and gives 0.
    qint32 SubsecTime() const;
    qint32 SubsecTimeOriginal() const;
    qint32 SubsecTimeDigitized() const;

    // ---------------------------------------------------------- derived values
    bool Flash() const;              // bit 0 of FlashValue
    double ShutterSpeedTime() const; // seconds, 1 / 2^ShutterSpeedValue
    double MinFNumber() const;       // sqrt(2)^MaxApatureValue

    // ------------------------------------------------------------- value texts
    // Japanese text of the coded value read through the accessor of the same
    // stem (so absent tags report what that accessor reports); the empty text
    // for a code without a text.
    QString ExposureProgramText() const;
    QString MeteringModeText() const;
    QString LightSourceText() const;
    QString SensingMethodText() const;
    QString ColorSpaceText() const;
    QString CompressionText() const;
    QString ThmCompressionText() const;
    QString PhotometricText() const;
    QString ThmPhotometricText() const;
    QString ResolutionUnitText() const;
    QString ThmResolutionUnitText() const;
    QString FocalPlaneResolutionUnitText() const;

    // ------------------------------------------------------------ user comment
    // The character code named in the first 8 bytes; ucUnknown when absent.
    // A value shorter than 8 bytes is an EExifError (-3, direct).
    TExifUserCommentStyle UserCommentStyle() const;
    // The text after the 8-byte code: JIS as ISO-2022-JP up to the first zero
    // byte; UNICODE as UTF-16 (big-endian unless a byte-order mark says
    // otherwise); anything else as 8-bit text with every byte. Empty when absent.
    QString UserComment() const;

    // Writes every byte of the MakerNote value at Stream's position and
    // returns how many. Raises -7 when absent (0 when suppressed); a failed
    // write is an EExifError (-5, direct).
    qint64 CopyFromMakerNote(QIODevice& Stream) const;

    // -------------------------------------------- values of the detail report
    // Tag 0xA405 when it holds a value in 0..65535 (BYTE, SBYTE, SHORT or
    // SSHORT); otherwise computed from the focal length and the focal-plane
    // size of the sensor; nullopt when neither is possible. Never reports.
    std::optional<quint16> FocalLengthIn35mmFilm() const;
    // Its decimal text, or the empty text when missing.
    QString FocalLengthIn35mmFilmText() const;
    // 0 automatic, 1 manual (tag 0xA403); -1 when absent or anything else.
    int WhiteBalance() const;
    // "2.30" for the version bytes "0230", with the locale's decimal
    // separator; empty when absent or when the major number is 0.
    QString ExifVersionText() const;

    // ---------------------------------------------------------------- writing
    // The setters change the held entries only; WriteExif puts them into a
    // file. A setter finds the first entry with its tag in its directory, or
    // appends one (written last in its directory), and replaces its type and
    // value. A later read discards every change.
    //
    // Text setters store the text as ASCII in the 8-bit code page (a
    // character it cannot represent becomes "?") with a terminating zero.
    // All but SetModel follow the ASCII rule: a text with a UTF-16 code unit
    // of 256 or above reports -4 and changes nothing (units 128-255 pass).
    void SetArtist(const QString& Value);
    void SetCopyright(const QString& Value);
    void SetImageDescription(const QString& Value);
    void SetMake(const QString& Value);
    void SetModel(const QString& Value);
    void SetSoftware(const QString& Value);
    void SetThmArtist(const QString& Value);
    void SetThmCopyright(const QString& Value);
    void SetThmImageDescription(const QString& Value);
    void SetThmMake(const QString& Value);
    void SetThmModel(const QString& Value);
    void SetThmSoftware(const QString& Value);
    // Date texts are cut or padded with blanks to 19 characters; no ASCII
    // rule.
    void SetDateTimeText(const QString& Value);
    void SetDateTimeOriginalText(const QString& Value);
    void SetDateTimeDigitizedText(const QString& Value);
    void SetThmDateTimeText(const QString& Value);
    // The value's own date and time as "YYYY:MM:DD HH:MM:SS" (milliseconds
    // dropped) through the text setter. An invalid QDateTime reports -8 and
    // changes nothing.
    void SetDateTime(const QDateTime& Value);
    void SetDateTimeOriginal(const QDateTime& Value);
    void SetDateTimeDigitized(const QDateTime& Value);
    void SetThmDateTime(const QDateTime& Value);
    // The integer's decimal text.
    void SetSubsecTime(qint32 Value);
    void SetSubsecTimeOriginal(qint32 Value);
    void SetSubsecTimeDigitized(qint32 Value);
    // The value's low byte replaces the first byte of the held value (the
    // rest of a longer block stays); absent, a one-byte UNDEFINED entry.
    void SetFileSource(int Value);
    void SetSceneType(int Value);
    // WriteUserComment with the code of the comment held now (ucUndefined
    // when there is none; -3 directly when the held one is malformed).
    void SetUserComment(const QString& Value);

    // Replaces the user comment (tag 0x9286, Exif directory) with an 8-byte
    // character code and the text, no terminating zero:
    //   ucAscii      "ASCII\0\0\0" + 8-bit code page; ASCII rule (-4)
    //   ucJIS        "JIS" + 5 zeros + ISO-2022-JP
    //   ucUnicode    "UNICODE\0" + 0xFF 0xFE + UTF-16LE, whatever the byte
    //                order of the Exif data
    //   ucUndefined, ucUnknown   8 zeros + 8-bit code page
    void WriteUserComment(const QString& Comment, TExifUserCommentStyle Code);

    // Replaces the MakerNote value (tag 0x927C, Exif directory) with ASize
    // bytes read from Stream's position and returns ASize; ASize 0 or below
    // takes everything from the position to the end. Stream must be open for
    // reading. When fewer bytes are there, nothing changes and EExifError
    // (-5, direct) is thrown.
    qint64 WriteToMakerNote(QIODevice& Stream, qint64 ASize);

    // Replaces the Exif segment of the JPEG file DestFileName with one built
    // from the held entries (layout in exif/ExifLayout.h); false, and nothing
    // done, when the file does not exist. The segment goes where the APP1
    // search finds the old one, else directly after 0xFFD8; the rest of the
    // file is kept byte for byte (exif/App1Splice.h). The byte order is that
    // read ("II"), big-endian ("MM") otherwise, also with nothing read.
    //
    // Before the layout, pointer entries (0x8769, 0x8825, 0xA005) are added
    // for directories that have entries but no pointer, and pointer entries
    // become LONG entries with one value; a pointer to a directory without
    // entries is written as 0. With IncludeThumbnail a thumbnail
    // is made from the main image (160 x 120 at most, JPEG) and stored after
    // the thumbnail list, whose IFD1 gets 0x0201 / 0x0202 locating it; when
    // the image cannot be decoded, the segment is written without thumbnail
    // and without IFD1. The written thumbnail replaces whatever IFD1
    // described before: 0x0103 becomes 6 (SHORT; added when absent, replaced
    // when it held anything else) and an uncompressed thumbnail's strip
    // entries (0x0111, 0x0116, 0x0117) are removed; IFD1's other entries stay.
    //
    // When the last read left out a damaged directory (HasSkippedDirectories),
    // writing would drop it from the file without a word: WriteExif reports
    // -5 instead and writes nothing (false when the report is suppressed).
    //
    // The file is replaced atomically (a temporary file in its folder renamed
    // over it), so it is either the old or the new file. Throws EExifError,
    // leaving the file unchanged and the held entries as they were, when the
    // file cannot be read or written, does not start with 0xFFD8, or the
    // segment would be longer than 65535 bytes. Afterwards the lists hold the
    // written entries with their positions (Position, DataOffset).
    bool WriteExif(const QString& DestFileName, bool IncludeThumbnail);

protected:
    // Reports ErrCode through OnError and throws EExifError unless the
    // handler cleared AllowError.
    virtual void DoError(int ErrCode) const;
    // Fires OnUpdate when one is set.
    virtual void DoUpdate();

private:
    void ClearLists();
    void ScanFrameSize(ExifStream& stream);
    bool ReadDirectories(ExifStream& stream);
    void ReadFromDevice(QIODevice& device);

    // Accessor helpers (ExifAccessors.cpp).
    const TEntryItem* Entry(quint16 tag, TExifIFD ifd) const;
    const TEntryItem* ThmEntry(quint16 tag, TExifIFD ifd) const;
    const TEntryItem* RequiredEntry(const TEntryItems& list, quint16 tag, TExifIFD ifd) const;
    QString Text(quint16 tag, TExifIFD ifd, bool raiseWhenAbsent) const;
    QString ThmText(quint16 tag, TExifIFD ifd, bool raiseWhenAbsent) const;
    QChar GpsChar(quint16 tag) const;
    const TExifRational& Rational(const TEntryItems& list, quint16 tag, TExifIFD ifd) const;
    const TExifRational& RationalOrDefault(const TEntryItems& list, quint16 tag, TExifIFD ifd) const;
    const TExifRational& GpsCoordinate(quint16 tag, int index) const;
    quint16 UShort(const TEntryItems& list, quint16 tag, TExifIFD ifd, int index = 0) const;
    quint16 UShortOr(const TEntryItems& list, quint16 tag, TExifIFD ifd, quint16 absent) const;
    quint32 Dimension(const TEntryItems& list, quint16 tag, TExifIFD ifd) const;
    quint32 Pointer(const TEntryItems& list, quint16 tag, TExifIFD ifd) const;
    int ValueCount(const TEntryItems& list, quint16 tag, TExifIFD ifd) const;
    QString VersionBytes(quint16 tag, TExifIFD ifd) const;
    int FirstByteOr(quint16 tag, int absent) const;
    qint32 SubsecValue(quint16 tag) const;
    void FillRational(const TEntryItem& entry, int index) const;

    // Writer helpers (ExifWriter.cpp).
    void StoreText(TEntryItems& list, quint16 tag, TExifIFD ifd, const QString& text, bool asciiRule);
    void StoreDateText(TEntryItems& list, quint16 tag, TExifIFD ifd, const QString& text);
    void StoreDateTime(TEntryItems& list, quint16 tag, TExifIFD ifd, const QDateTime& value);
    void StoreFirstByte(quint16 tag, int value);
    QByteArray BuildApp1Segment(const QByteArray& thumbnail);

    QByteArray EmbeddedThumbnail(QIODevice& device) const;
    bool HasEmbeddedThumbnail() const;

    qint64 FApp1Position = -1;
    quint16 FByteOrder = 0;
    TEntryItems FEntrys;
    QString FImageFileName;
    int FJpegHeight = 0;
    int FJpegWidth = 0;
    qint64 FOffsetCardinalPoint = 0;
    TExifReadErrorEvent FOnError;
    TNotifyEvent FOnUpdate;
    mutable TExifRational FRationalValue; // the one result of every rational accessor
    int FSearchBytes = 16;
    bool FSkippedDirectories = false; // the last read left out a damaged directory
    TEntryItems FThmEntrys;
};

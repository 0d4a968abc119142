// exif/ExifTags.h — tag numbers the reader and its accessors look up.
//
// A tag number means something only together with its directory: GPS tags
// reuse the small numbers of IFD0 and of the Interoperability directory.
#pragma once

#include <QtGlobal>

namespace ExifTag {
// IFD0 and IFD1
inline constexpr quint16 ImageWidth = 0x0100;
// IFD0 and IFD1 both go under eiTIFF, but into separate lists: the main entries and the thumbnail
// entries. So a tag here answers for the image or its thumbnail depending on which list is
// searched.
inline constexpr quint16 ImageLength = 0x0101;
inline constexpr quint16 Compression = 0x0103;
inline constexpr quint16 PhotometricInterpretation = 0x0106;
inline constexpr quint16 ImageDescription = 0x010E;
inline constexpr quint16 Make = 0x010F;
inline constexpr quint16 Model = 0x0110;
inline constexpr quint16 StripOffsets = 0x0111;
inline constexpr quint16 Orientation = 0x0112;
inline constexpr quint16 SamplesPerPixel = 0x0115;
inline constexpr quint16 RowsPerStrip = 0x0116;
inline constexpr quint16 StripByteCounts = 0x0117;
inline constexpr quint16 XResolution = 0x011A;
inline constexpr quint16 YResolution = 0x011B;
inline constexpr quint16 PlanarConfiguration = 0x011C;
inline constexpr quint16 ResolutionUnit = 0x0128;
inline constexpr quint16 Software = 0x0131;
inline constexpr quint16 DateTime = 0x0132;
inline constexpr quint16 Artist = 0x013B;
inline constexpr quint16 JPEGInterchangeFormat = 0x0201;
inline constexpr quint16 JPEGInterchangeFormatLength = 0x0202;
inline constexpr quint16 YCbCrSubSampling = 0x0212;
inline constexpr quint16 YCbCrPositioning = 0x0213;
inline constexpr quint16 Copyright = 0x8298;
// Looked up under eiTIFF in both lists. Its first LONG value is an offset from the TIFF header,
// and a missing entry or 0 means there is no Exif directory.
inline constexpr quint16 ExifIFDPointer = 0x8769;
// Followed only from the main list. A GPS directory that fails to read is dropped whole and marked
// as skipped, and the read still succeeds.
inline constexpr quint16 GPSInfoIFDPointer = 0x8825;

// Exif directory
inline constexpr quint16 ExposureTime = 0x829A;
// The tags from here on are looked up under eiExif, the directory that ExifIFDPointer leads to.
inline constexpr quint16 FNumber = 0x829D;
inline constexpr quint16 ExposureProgram = 0x8822;
inline constexpr quint16 SpectralSensitivity = 0x8824;
inline constexpr quint16 ISOSpeedRatings = 0x8827;
// Read from BYTE, SBYTE or UNDEFINED entries as digit characters. Its second to fourth bytes form
// the version text.
inline constexpr quint16 ExifVersion = 0x9000;
inline constexpr quint16 DateTimeOriginal = 0x9003;
inline constexpr quint16 DateTimeDigitized = 0x9004;
inline constexpr quint16 ComponentsConfiguration = 0x9101;
inline constexpr quint16 CompressedBitsPerPixel = 0x9102;
inline constexpr quint16 ShutterSpeedValue = 0x9201;
inline constexpr quint16 ApertureValue = 0x9202;
inline constexpr quint16 BrightnessValue = 0x9203;
inline constexpr quint16 ExposureBiasValue = 0x9204;
inline constexpr quint16 MaxApertureValue = 0x9205;
inline constexpr quint16 SubjectDistance = 0x9206;
inline constexpr quint16 MeteringMode = 0x9207;
inline constexpr quint16 LightSource = 0x9208;
inline constexpr quint16 Flash = 0x9209;
// Divided as numerator over denominator, taken unsigned. A zero denominator counts as absent.
inline constexpr quint16 FocalLength = 0x920A;
inline constexpr quint16 MakerNote = 0x927C;
inline constexpr quint16 UserComment = 0x9286;
inline constexpr quint16 SubsecTime = 0x9290;
inline constexpr quint16 SubsecTimeOriginal = 0x9291;
inline constexpr quint16 SubsecTimeDigitized = 0x9292;
inline constexpr quint16 FlashPixVersion = 0xA000;
inline constexpr quint16 ColorSpace = 0xA001;
// Both dimensions must be BYTE, SHORT or LONG and nonzero for a 35 mm equivalent to be computed.
inline constexpr quint16 PixelXDimension = 0xA002;
inline constexpr quint16 PixelYDimension = 0xA003;
inline constexpr quint16 RelatedSoundFile = 0xA004;
// Sought under eiExif, not eiTIFF, in both lists. Its directory is read as optional, as GPS is.
inline constexpr quint16 InteroperabilityIFDPointer = 0xA005;
inline constexpr quint16 FlashEnergy = 0xA20B;
// Pixels per unit. Example: 4000 per unit with unit 2 (25.4 mm) makes a pixel 0.00635 mm.
inline constexpr quint16 FocalPlaneXResolution = 0xA20E;
inline constexpr quint16 FocalPlaneYResolution = 0xA20F;
inline constexpr quint16 FocalPlaneResolutionUnit = 0xA210;
inline constexpr quint16 SubjectLocation = 0xA214;
inline constexpr quint16 ExposureIndex = 0xA215;
inline constexpr quint16 SensingMethod = 0xA217;
inline constexpr quint16 FileSource = 0xA300;
inline constexpr quint16 SceneType = 0xA301;
inline constexpr quint16 WhiteBalance = 0xA403;
// A stored value in 0..65535, of an 8- or 16-bit format, is used as it is.
inline constexpr quint16 FocalLengthIn35mmFilm = 0xA405;

// GPS directory
inline constexpr quint16 GPSLatitudeRef = 0x0001;
// Looked up under eiGPS. The numbers 0x0001 and 0x0002 are also InteroperabilityIndex and
// InteroperabilityVersion, so only the directory argument tells them apart.
inline constexpr quint16 GPSLatitude = 0x0002;
inline constexpr quint16 GPSLongitudeRef = 0x0003;
inline constexpr quint16 GPSLongitude = 0x0004;
inline constexpr quint16 GPSAltitudeRef = 0x0005;
inline constexpr quint16 GPSAltitude = 0x0006;
inline constexpr quint16 GPSSatellites = 0x0008;
inline constexpr quint16 GPSStatus = 0x0009;
inline constexpr quint16 GPSMeasureMode = 0x000A;
inline constexpr quint16 GPSDOP = 0x000B;
inline constexpr quint16 GPSSpeedRef = 0x000C;
inline constexpr quint16 GPSSpeed = 0x000D;
inline constexpr quint16 GPSTrackRef = 0x000E;
inline constexpr quint16 GPSTrack = 0x000F;
inline constexpr quint16 GPSImgDirectionRef = 0x0010;
inline constexpr quint16 GPSImgDirection = 0x0011;
inline constexpr quint16 GPSMapDatum = 0x0012;
inline constexpr quint16 GPSDestLatitudeRef = 0x0013;
inline constexpr quint16 GPSDestLongitudeRef = 0x0015;
inline constexpr quint16 GPSDestBearingRef = 0x0017;
inline constexpr quint16 GPSDestBearing = 0x0018;
inline constexpr quint16 GPSDestDistanceRef = 0x0019;
inline constexpr quint16 GPSDestDistance = 0x001A;

// Interoperability directory
inline constexpr quint16 InteroperabilityIndex = 0x0001;
// Filed under eiInteroperability in both lists. A thumbnail's entries are found only by searching
// the thumbnail list.
inline constexpr quint16 InteroperabilityVersion = 0x0002;
inline constexpr quint16 RelatedImageFileFormat = 0x1000;
inline constexpr quint16 RelatedImageWidth = 0x1001;
inline constexpr quint16 RelatedImageLength = 0x1002;
} // namespace ExifTag

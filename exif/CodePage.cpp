/*
 * Converts between Unicode text and the Japanese encodings in Exif data: CP932 through iconv, and
 * ISO-2022-JP by hand. IconvHandle::convert does the iconv calls and replaces refused input;
 * decodeCp932 and encodeCp932 use it, and decodeExifText chooses between UTF-8 and CP932. The
 * ISO-2022-JP pair translates between JIS X 0208 row/cell pairs and CP932 double bytes, so CP932
 * does the actual character mapping. Bad input is replaced rather than reported; only a converter
 * iconv cannot open throws std::runtime_error.
 */
#include "exif/CodePage.h"

#include <QList>
#include <QStringDecoder>

#include <cerrno>
#include <iconv.h>
#include <stdexcept>
#include <string>

namespace {

// One iconv conversion descriptor, closed on every path.
class IconvHandle
{
public:
    IconvHandle(const char* to, const char* from)
        : m_cd(iconv_open(to, from))
    {
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);
    }
    ~IconvHandle() { iconv_close(m_cd); }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;

    // Converts all of input; each sequence iconv refuses is replaced by
    // `replacement` and skipped. `unitSize` is the size of one input unit,
    // so that a refused character is skipped whole.
    QByteArray convert(QByteArrayView input, QByteArrayView replacement, int unitSize)
    {
        QByteArray out;
        // Four output bytes per input byte plus some slack is a first guess; ensure() grows the
        // buffer when that is not enough.
        out.resize(input.size() * 4 + 16);
        char* in = const_cast<char*>(input.data());
        size_t inLeft = static_cast<size_t>(input.size());
        char* outPtr = out.data();
        size_t outLeft = static_cast<size_t>(out.size());

        auto used = [&] { return static_cast<qsizetype>(outPtr - out.data()); };
        auto ensure = [&](size_t need) {
            if (outLeft >= need)
                return;
            const qsizetype done = used();
            out.resize(out.size() * 2 + static_cast<qsizetype>(need));
            outPtr = out.data() + done;
            outLeft = static_cast<size_t>(out.size() - done);
        };

        while (inLeft > 0) {
            if (iconv(m_cd, &in, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1))
                break;
            if (errno == E2BIG) {
                // Asking for 64 bytes more than remain always forces a resize.
                ensure(outLeft + 64);
                continue;
            }
            // EILSEQ (no mapping) or EINVAL (incomplete at the end).
            ensure(static_cast<size_t>(replacement.size()));
            memcpy(outPtr, replacement.data(), static_cast<size_t>(replacement.size()));
            outPtr += replacement.size();
            outLeft -= static_cast<size_t>(replacement.size());
            // Skipping moves on by unitSize bytes, never past the end. decodeCp932 passes 1, so a
            // refused double byte loses only its first byte and the second is tried again;
            // encodeCp932 passes 4, one UTF-32 code point.
            const size_t skip = qMin(inLeft, static_cast<size_t>(unitSize));
            in += skip;
            inLeft -= skip;
        }
        out.truncate(used());
        return out;
    }

private:
    iconv_t m_cd;
};

constexpr char kUtf8Replacement[] = "\xEF\xBF\xBD";

bool isAscii(QByteArrayView bytes)
{
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

bool isHalfWidthKatakana(QChar c)
{
    return c.unicode() >= 0xFF61 && c.unicode() <= 0xFF9F;
}

// Shift_JIS lead and trail byte of a JIS X 0208 row/cell pair.
void jisToSjis(unsigned char j1, unsigned char j2, char out[2])
{
    // Example: row 0x30, cell 0x21 gives lead ((0x30-0x21)>>1)+0x81 = 0x88 and, for an even row,
    // trail 0x21+0x7E = 0x9F. Row 0x5F gives 0xA0, which jumps past 0xA0..0xDF to 0xE0.
    unsigned s1 = ((j1 - 0x21u) >> 1) + 0x81u;
    if (s1 > 0x9F)
        s1 += 0x40;
    unsigned s2;
    if (j1 & 1) {
        s2 = j2 + 0x1Fu;
        if (s2 >= 0x7F)
            ++s2;
    } else {
        s2 = j2 + 0x7Eu;
    }
    out[0] = static_cast<char>(s1);
    out[1] = static_cast<char>(s2);
}

// JIS X 0208 pair of a Shift_JIS double byte; false when it has none (user
// defined and IBM extension areas).
bool sjisToJis(unsigned char s1, unsigned char s2, unsigned char& j1, unsigned char& j2)
{
    if (!((s1 >= 0x81 && s1 <= 0x9F) || (s1 >= 0xE0 && s1 <= 0xEF)))
        return false;
    // Inverse of jisToSjis: 0x88 0x9F gives row (0x88-0x70)<<1 = 0x30 and cell 0x9F-0x7E = 0x21.
    // Trail bytes below 0x9F belong to the odd row before, with the 0x7F gap skipped.
    unsigned row = (s1 - (s1 <= 0x9F ? 0x70u : 0xB0u)) << 1;
    unsigned cell;
    if (s2 < 0x9F) {
        row -= 1;
        cell = s2 - (s2 >= 0x80 ? 0x20u : 0x1Fu);
    } else {
        cell = s2 - 0x7Eu;
    }
    // A lead byte in range can still give a pair outside 0x21..0x7E, which has no JIS X 0208 form.
    if (row < 0x21 || row > 0x7E || cell < 0x21 || cell > 0x7E)
        return false;
    j1 = static_cast<unsigned char>(row);
    j2 = static_cast<unsigned char>(cell);
    return true;
}

} // namespace

QString decodeCp932(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return {};
    // CP932 keeps ASCII as it is, and most Exif texts are ASCII: opening a
    // converter for them costs more than the rest of reading a file.
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    IconvHandle cd("UTF-8", "CP932");
    return QString::fromUtf8(cd.convert(bytes, kUtf8Replacement, 1));
}

QByteArray encodeCp932(QStringView text)
{
    if (text.isEmpty())
        return {};
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "UTF-32LE input assumes a little-endian host");
    const QList<uint> ucs4 = text.toUcs4();
    const QByteArrayView utf32(reinterpret_cast<const char*>(ucs4.constData()), ucs4.size() * 4);
    IconvHandle cd("CP932", "UTF-32LE");
    // Each character CP932 lacks becomes one "?", skipping its 4-byte code point.
    return cd.convert(utf32, "?", 4);
}

QString decodeExifText(QByteArrayView bytes)
{
    // Non-ASCII bytes are taken as UTF-8 only when they decode without any error. Anything else,
    // and all ASCII input, goes to decodeCp932, whose ASCII path returns the text unchanged.
    if (!isAscii(bytes)) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8(bytes);
        if (!utf8.hasError())
            return text;
    }
    return decodeCp932(bytes);
}

QString decodeIso2022Jp(QByteArrayView bytes)
{
    enum class Set { Ascii, Katakana, Kanji, Unsupported };
    Set set = Set::Ascii;
    bool shiftOut = false; // SO ... SI selects katakana as well
    QString text;
    // All output except replacement characters is gathered as CP932 bytes, so one converter
    // decodes a whole run: ASCII as it is, 7-bit katakana moved up by 0x80, and kanji pairs turned
    // into Shift_JIS.
    QByteArray sjis; // pending bytes in CP932, decoded in one go
    auto flush = [&] {
        text += decodeCp932(sjis);
        sjis.clear();
    };

    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == 0x1B) {
            const QByteArrayView rest = bytes.sliced(i + 1);
            struct Escape
            {
                const char* seq;
                Set set;
            };
            static constexpr Escape escapes[] = {
                {"(B", Set::Ascii},
                {"(J", Set::Ascii},
                {"(I", Set::Katakana},
                {"$@", Set::Kanji},
                {"$B", Set::Kanji},
                {"&@\x1B$B", Set::Kanji},
                {"$(D", Set::Unsupported},
            };
            bool matched = false;
            for (const Escape& e : escapes) {
                const QByteArrayView seq(e.seq);
                if (rest.startsWith(seq)) {
                    set = e.set;
                    // i ends on the last byte of the sequence, and the loop's increment moves past
                    // it.
                    i += seq.size();
                    matched = true;
                    break;
                }
            }
            // An unknown escape yields one replacement character and consumes only the ESC byte;
            // the bytes after it are read in the current set. Flushing first keeps the pending
            // bytes ahead of the replacement.
            if (!matched) {
                flush();
                text += QChar::ReplacementCharacter;
            }
            continue;
        }
        if (b == 0x0E || b == 0x0F) {
            shiftOut = b == 0x0E;
            continue;
        }
        if (b >= 0xA1 && b <= 0xDF) { // eight-bit half-width katakana
            sjis += static_cast<char>(b);
            continue;
        }
        if (b < 0x21 || b >= 0x7F) { // controls and blanks stand for themselves
            // Bytes of 0x80 and above outside the eight-bit katakana range become '?'; controls
            // and space pass through in every set.
            sjis += static_cast<char>(b < 0x80 ? b : '?');
            continue;
        }
        if (shiftOut || set == Set::Katakana) {
            // Only 0x21..0x5F have a katakana form, 0xA1..0xDF in CP932.
            if (b <= 0x5F)
                sjis += static_cast<char>(b + 0x80);
            else {
                flush();
                text += QChar::ReplacementCharacter;
            }
            continue;
        }
        if (set == Set::Ascii) {
            sjis += static_cast<char>(b);
            continue;
        }
        if (set == Set::Unsupported) { // JIS X 0212 has no CP932 form
            flush();
            text += QChar::ReplacementCharacter;
            if (i + 1 < n)
                ++i;
            continue;
        }
        // A kanji lead byte without a valid trail byte gives a replacement character and consumes
        // only itself.
        if (i + 1 >= n || static_cast<unsigned char>(bytes[i + 1]) < 0x21
            || static_cast<unsigned char>(bytes[i + 1]) > 0x7E) {
            flush();
            text += QChar::ReplacementCharacter;
            continue;
        }
        char pair[2];
        jisToSjis(b, static_cast<unsigned char>(bytes[i + 1]), pair);
        sjis.append(pair, 2);
        ++i;
    }
    flush();
    return text;
}

QByteArray encodeIso2022Jp(QStringView text)
{
    // Half-width katakana become full-width, voiced marks joined to their
    // letter, before anything is encoded.
    QString wide;
    for (qsizetype i = 0; i < text.size();) {
        if (!isHalfWidthKatakana(text[i])) {
            wide += text[i++];
            continue;
        }
        qsizetype j = i;
        while (j < text.size() && isHalfWidthKatakana(text[j]))
            ++j;
        // NFKC maps the run to full-width forms; the whole run is normalized at once, so a voiced
        // mark joins the letter before it.
        wide += text.sliced(i, j - i).toString().normalized(QString::NormalizationForm_KC);
        i = j;
    }

    QByteArray out;
    bool kanji = false;
    // Escape sequences are written only when the mode changes, so consecutive kanji share one
    // switch, and the output always ends in ASCII mode.
    auto toAscii = [&] {
        if (kanji)
            out += "\x1B(B";
        kanji = false;
    };
    auto toKanji = [&] {
        if (!kanji)
            out += "\x1B$B";
        kanji = true;
    };

    for (qsizetype i = 0; i < wide.size(); ++i) {
        const QChar c = wide[i];
        if (c.unicode() < 0x80) {
            toAscii();
            out += static_cast<char>(c.unicode());
            continue;
        }
        qsizetype len = c.isHighSurrogate() && i + 1 < wide.size() ? 2 : 1;
        const QByteArray sjis = encodeCp932(QStringView(wide).sliced(i, len));
        i += len - 1;
        unsigned char j1, j2;
        // Only a character that CP932 encodes as two bytes within JIS X 0208 is written in kanji
        // mode; any other character, such as one from the user-defined or IBM extension areas,
        // becomes '?'.
        if (sjis.size() == 2
            && sjisToJis(static_cast<unsigned char>(sjis[0]), static_cast<unsigned char>(sjis[1]), j1, j2)) {
            toKanji();
            out += static_cast<char>(j1);
            out += static_cast<char>(j2);
        } else {
            toAscii();
            out += '?';
        }
    }
    toAscii();
    return out;
}

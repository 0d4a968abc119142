/*
 * Converts between QVariant values and the engine's message buffers. describe reads each column's
 * type, scale, character set, value offset and null indicator offset from the metadata. A Message
 * sizes its buffer from that metadata and starts with every column NULL. value and setValue then
 * read and write each column in place by its kind. The free helpers translate dates, times, scaled
 * numbers and CHAR padding, and setValue refuses values that do not fit with a DatabaseError
 * naming the column.
 */
#include "db/Message.h"
#include "db/DatabaseError.h"
#include "db/FirebirdApi.h"

#include <QDateTime>
#include <QTimeZone>
#include <cmath>
#include <cstring>
#include <ibase.h>
#include <limits>

using namespace Firebird;

namespace db {

namespace {

constexpr qint64 kIscEpochJulianDay = 2400001; // 1858-11-17
constexpr unsigned kCharsetOctets = 1;

// Widest byte count of one character in the column's character set, looking only at the low byte
// of charSet. A text column's byte length divided by it gives its character count: 40 bytes of
// UTF8 make 10 characters. Sets not listed count one byte per character.
int bytesPerCharacter(unsigned charSet)
{
    switch (charSet & 0xFF) {
    case 3:
        return 3; // UNICODE_FSS
    case 4:
        return 4; // UTF8
    default:
        return 1;
    }
}

// Chooses the kind that value and setValue switch on. A nonzero scale makes any integer column
// Scaled, text in the octets set is raw bytes, and blob subtype 1 is text. Any other type throws,
// so describe fails for a statement with such a column.
ColumnKind kindOf(unsigned type, int subType, int scale, unsigned charSet)
{
    switch (type) {
    case SQL_TEXT:
    case SQL_VARYING:
        return (charSet & 0xFF) == kCharsetOctets ? ColumnKind::Octets : ColumnKind::Text;
    case SQL_SHORT:
        return scale ? ColumnKind::Scaled : ColumnKind::SmallInt;
    case SQL_LONG:
        return scale ? ColumnKind::Scaled : ColumnKind::Integer;
    case SQL_INT64:
        return scale ? ColumnKind::Scaled : ColumnKind::BigInt;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return ColumnKind::Float;
    case SQL_BOOLEAN:
        return ColumnKind::Boolean;
    case SQL_TYPE_DATE:
        return ColumnKind::Date;
    case SQL_TYPE_TIME:
        return ColumnKind::Time;
    case SQL_TIMESTAMP:
        return ColumnKind::Timestamp;
    case SQL_BLOB:
        return subType == 1 ? ColumnKind::TextBlob : ColumnKind::BinaryBlob;
    default:
        throw DatabaseError(QStringLiteral("扱えない列の型です (SQL 型 %1)。").arg(type));
    }
}

// Builds the power by repeated multiplication, which is exact for the small decimal counts scales
// give. An n of zero or below gives 1.
double pow10(int n)
{
    double r = 1;
    for (int i = 0; i < n; ++i)
        r *= 10;
    return r;
}

// Reads and writes a value at a buffer offset through memcpy, so the offset needs no particular
// alignment.
template <typename T>
T load(const char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <typename T>
void store(unsigned char* p, T v)
{
    std::memcpy(p, &v, sizeof v);
}

[[noreturn]] void conversionError(const Column& c, const QVariant& v)
{
    throw DatabaseError(QStringLiteral("列 %1 に値 '%2' を設定できません。").arg(c.name, v.toString()));
}

// The stored integers a scaled column's storage holds.
std::pair<qint64, qint64> storageRange(unsigned sqlType)
{
    // SQL_INT64, and any other type, falls to the full 64-bit range.
    switch (sqlType) {
    case SQL_SHORT:
        return {std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()};
    case SQL_LONG:
        return {std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()};
    default:
        return {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()};
    }
}

// A stored integer as the decimal number it stands for ("-327.68").
QString scaledText(qint64 raw, int decimals)
{
    // Works on the digits without their sign. Raw -32768 with 2 decimals becomes "32768", gains a
    // point before its last two digits ("327.68"), then gets its sign back: "-327.68". Raw 5 with
    // 2 decimals is padded to "005" so that it reads "0.05".
    QString digits = QString::number(raw);
    const bool negative = digits.startsWith(u'-');
    if (negative)
        digits.remove(0, 1);
    if (decimals > 0) {
        digits = digits.rightJustified(decimals + 1, u'0');
        digits.insert(digits.size() - decimals, u'.');
    }
    return negative ? QStringLiteral("-") + digits : digits;
}

} // namespace

QDate dateFromIsc(qint32 days)
{
    // The epoch is day 0, so 1 is the day after it and negative counts give earlier dates;
    // iscFromDate is the exact inverse.
    return QDate::fromJulianDay(kIscEpochJulianDay + days);
}

qint32 iscFromDate(const QDate& date)
{
    return qint32(date.toJulianDay() - kIscEpochJulianDay);
}

QTime timeFromIsc(quint32 ticks)
{
    // Ticks are tenths of a millisecond. The division drops the last digit (12345 ticks read as
    // 1234 ms), and iscFromTime multiplies back by 10, giving 12340.
    return QTime::fromMSecsSinceStartOfDay(int(ticks / 10));
}

quint32 iscFromTime(const QTime& time)
{
    return quint32(time.msecsSinceStartOfDay()) * 10;
}

qint64 scaledInteger(const Column& c, const QVariant& v)
{
    bool ok = false;
    // Accepts anything QVariant turns into a double, numeric text included; a failed conversion or
    // an infinite value is refused.
    const double d = v.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        conversionError(c, v);
    // Scaled columns have a scale of zero or below, so decimals is the number of digits after the
    // point. std::round goes half away from zero: with scale -1, 1.25 stores 13 and -1.25 stores
    // -13.
    const int decimals = -c.scale;
    const double scaled = std::round(d * pow10(decimals));
    // For SMALLINT with 2 decimals, the accepted stored integers run from -32768 to 32767, and the
    // message shows them as -327.68 ～ 327.67.
    const auto [low, high] = storageRange(c.sqlType);
    // Every bound is exact as a double once one is added to the upper one
    // (2^15, 2^31, 2^63), and scaled is a whole number.
    if (!(scaled >= double(low) && scaled < double(high) + 1.0)) {
        throw DatabaseError(QStringLiteral("列 %1 に値 '%2' は収まりません（%3 ～ %4）。")
                                .arg(c.name, v.toString(), scaledText(low, decimals), scaledText(high, decimals)));
    }
    return qint64(scaled);
}

// Counts a high surrogate followed by a low one as a single character, and any unpaired surrogate
// as one on its own. "a" followed by an emoji is three UTF-16 units and counts 2.
int characterCount(const QString& text)
{
    int n = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ++n;
    }
    return n;
}

QList<Column> Message::describe(IMessageMetadata* meta)
{
    // Reads every column under one Status, so any failed metadata call becomes a DatabaseError and
    // no partial list is returned.
    return fb::guarded([&] {
        fb::Status st;
        QList<Column> columns;
        const unsigned n = meta->getCount(&st);
        columns.reserve(n);
        for (unsigned i = 0; i < n; ++i) {
            Column c;
            const char* alias = meta->getAlias(&st, i);
            const char* field = meta->getField(&st, i);
            // Uses the alias when there is a non-empty one, and the field name otherwise.
            c.name = QString::fromUtf8(alias && *alias ? alias : field);
            // A statement's parameters come without a name; errors name
            // them by the position setParam takes.
            if (c.name.isEmpty())
                c.name = QStringLiteral("パラメーター %1").arg(i);
            // Clears the lowest type bit so that the comparisons with the even SQL_ constants
            // match; nullability is taken from isNullable instead.
            c.sqlType = meta->getType(&st, i) & ~1u;
            c.subType = meta->getSubType(&st, i);
            c.length = meta->getLength(&st, i);
            c.scale = meta->getScale(&st, i);
            c.charSet = meta->getCharSet(&st, i);
            c.offset = meta->getOffset(&st, i);
            c.nullOffset = meta->getNullOffset(&st, i);
            c.nullable = meta->isNullable(&st, i);
            c.kind = kindOf(c.sqlType, c.subType, c.scale, c.charSet);
            // maxChars is set only for text, and only for the too-long message; setValue's check
            // compares bytes.
            if (c.kind == ColumnKind::Text)
                c.maxChars = int(c.length) / bytesPerCharacter(c.charSet);
            columns.append(c);
        }
        return columns;
    });
}

Message::Message(IMessageMetadata* metadata)
    : m_metadata(fb::Handle<IMessageMetadata>::share(metadata)) // held before anything here can throw
    , m_columns(describe(metadata))
{
    // Sizes the buffer to the message length, zero-filled. Then every column is marked NULL, so a
    // parameter message sends NULL for anything never set.
    fb::guarded([&] {
        fb::Status st;
        m_buffer.assign(metadata->getMessageLength(&st), 0);
    });
    for (int i = 0; i < count(); ++i)
        setNull(i);
}

Message::~Message() = default;
Message::Message(Message&& other) noexcept = default;
Message& Message::operator=(Message&& other) noexcept = default;

int Message::indexOf(const QString& name) const
{
    // Matches names without regard to case and returns the first match, or -1 when none matches.
    for (int i = 0; i < count(); ++i)
        if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool Message::isNull(int i) const
{
    // The null indicator is a short at nullOffset, and any nonzero value means NULL. setNull
    // writes -1, and each successful set writes 0.
    return load<short>(reinterpret_cast<const char*>(m_buffer.data()) + m_columns[i].nullOffset) != 0;
}

void Message::setNull(int i)
{
    store<short>(m_buffer.data() + m_columns[i].nullOffset, -1);
}

BlobId Message::blobId(int i) const
{
    const auto q = load<ISC_QUAD>(reinterpret_cast<const char*>(m_buffer.data()) + m_columns[i].offset);
    // The quad's two halves are carried over as unsigned 32-bit values; BlobId::key joins them
    // high first.
    return BlobId{quint32(q.gds_quad_high), quint32(q.gds_quad_low)};
}

void Message::setBlobId(int i, const BlobId& id)
{
    ISC_QUAD q;
    q.gds_quad_high = ISC_LONG(id.high);
    q.gds_quad_low = ISC_ULONG(id.low);
    store(m_buffer.data() + m_columns[i].offset, q);
    // Setting an id also clears the null indicator, so the column reads as not NULL.
    store<short>(m_buffer.data() + m_columns[i].nullOffset, 0);
}

QVariant decodeText(const Column& c, const char* bytes, int size)
{
    // Octets come back as untouched bytes. Text is read as UTF-8, and for CHAR the trailing spaces
    // are cut, so "ab" in CHAR(5) reads back as "ab".
    if (c.kind == ColumnKind::Octets)
        return QByteArray(bytes, size);
    QString s = QString::fromUtf8(bytes, size);
    if (c.sqlType == SQL_TEXT) {
        qsizetype end = s.size();
        while (end > 0 && s.at(end - 1) == u' ')
            --end;
        s.truncate(end);
    }
    return s;
}

QVariant decodeNumberOrDate(const Column& c, const char* p)
{
    // Kinds not handled here give a null QVariant.
    switch (c.kind) {
    case ColumnKind::SmallInt:
        return int(load<qint16>(p));
    case ColumnKind::Integer:
        return int(load<qint32>(p));
    case ColumnKind::BigInt:
        return qlonglong(load<qint64>(p));
    case ColumnKind::Scaled: {
        const double raw = c.sqlType == SQL_SHORT ? load<qint16>(p)
            : c.sqlType == SQL_LONG               ? load<qint32>(p)
                                                  : double(load<qint64>(p));
        // Scaled values come back as doubles: raw 12345 with scale -2 gives 123.45, to double
        // precision.
        return raw / pow10(-c.scale);
    }
    case ColumnKind::Float:
        return c.sqlType == SQL_FLOAT ? double(load<float>(p)) : load<double>(p);
    case ColumnKind::Boolean:
        return *p != 0;
    case ColumnKind::Date:
        return dateFromIsc(load<qint32>(p));
    case ColumnKind::Time:
        return timeFromIsc(load<quint32>(p));
    case ColumnKind::Timestamp: {
        const auto ts = load<ISC_TIMESTAMP>(p);
        // The timestamp's fields are taken as UTC. setValue stores a date-time's own date and time
        // without converting zones.
        return QDateTime(dateFromIsc(ts.timestamp_date), timeFromIsc(ts.timestamp_time), Qt::UTC);
    }
    case ColumnKind::Text:
    case ColumnKind::Octets:
    case ColumnKind::TextBlob:
    case ColumnKind::BinaryBlob:
        break;
    }
    return {};
}

QVariant Message::value(int i) const
{
    if (isNull(i))
        return {};
    const Column& c = m_columns[i];
    const char* p = reinterpret_cast<const char*>(m_buffer.data() + c.offset);
    switch (c.kind) {
    case ColumnKind::Text:
    case ColumnKind::Octets:
        // VARCHAR storage starts with a two-byte byte count followed by the bytes. CHAR is read
        // over its whole declared length and trimmed in decodeText.
        if (c.sqlType == SQL_VARYING)
            return decodeText(c, p + 2, load<quint16>(p));
        return decodeText(c, p, int(c.length));
    case ColumnKind::TextBlob:
    case ColumnKind::BinaryBlob:
        // Blob columns yield only their id; reading the content needs a transaction, which the
        // message does not have.
        return QVariant::fromValue(blobId(i));
    default:
        return decodeNumberOrDate(c, p);
    }
}

void Message::setValue(int i, const QVariant& v)
{
    // Both a null and an invalid QVariant mean NULL. The value bytes are left as they were, and
    // only the indicator changes.
    if (v.isNull() || !v.isValid()) {
        setNull(i);
        return;
    }
    const Column& c = m_columns[i];
    unsigned char* p = m_buffer.data() + c.offset;
    bool ok = true;
    switch (c.kind) {
    case ColumnKind::Text:
    case ColumnKind::Octets: {
        const QByteArray bytes = c.kind == ColumnKind::Octets ? v.toByteArray() : v.toString().toUtf8();
        // The limit is in bytes. A UTF8 column of 10 characters has a length of 40, so this check
        // passes any text whose UTF-8 form fits in 40 bytes.
        if (unsigned(bytes.size()) > c.length) {
            throw DatabaseError(QStringLiteral("列 %1 の値が長すぎます（最大 %2 文字）。")
                                    .arg(c.name)
                                    .arg(c.maxChars ? c.maxChars : int(c.length)));
        }
        if (c.sqlType == SQL_VARYING) {
            store<quint16>(p, quint16(bytes.size()));
            std::memcpy(p + 2, bytes.constData(), size_t(bytes.size()));
        } else {
            // CHAR is filled with spaces first, so a shorter value is padded to the column's full
            // length.
            std::memset(p, ' ', c.length);
            std::memcpy(p, bytes.constData(), size_t(bytes.size()));
        }
        break;
    }
    case ColumnKind::SmallInt: {
        // toInt accepts any int, so the SMALLINT range is checked here.
        const int n = v.toInt(&ok);
        if (!ok || n < -32768 || n > 32767)
            conversionError(c, v);
        store<qint16>(p, qint16(n));
        break;
    }
    case ColumnKind::Integer: {
        const qlonglong n = v.toLongLong(&ok);
        if (!ok || n < INT32_MIN || n > INT32_MAX)
            conversionError(c, v);
        store<qint32>(p, qint32(n));
        break;
    }
    case ColumnKind::BigInt: {
        // Only convertibility is checked, since every qlonglong fits the column.
        const qlonglong n = v.toLongLong(&ok);
        if (!ok)
            conversionError(c, v);
        store<qint64>(p, n);
        break;
    }
    case ColumnKind::Scaled: {
        const qint64 raw = scaledInteger(c, v);
        if (c.sqlType == SQL_SHORT)
            store<qint16>(p, qint16(raw));
        else if (c.sqlType == SQL_LONG)
            store<qint32>(p, qint32(raw));
        else
            store<qint64>(p, raw);
        break;
    }
    case ColumnKind::Float: {
        const double d = v.toDouble(&ok);
        if (!ok)
            conversionError(c, v);
        if (c.sqlType == SQL_FLOAT)
            store<float>(p, float(d));
        else
            store<double>(p, d);
        break;
    }
    // toBool converts any value, so nothing is refused for a boolean column.
    case ColumnKind::Boolean:
        *p = v.toBool() ? 1 : 0;
        break;
    case ColumnKind::Date: {
        // A QDateTime gives its date part; its time of day is dropped.
        const QDate d = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
        if (!d.isValid())
            conversionError(c, v);
        store<qint32>(p, iscFromDate(d));
        break;
    }
    case ColumnKind::Time: {
        const QTime t = v.toTime();
        if (!t.isValid())
            conversionError(c, v);
        store<quint32>(p, iscFromTime(t));
        break;
    }
    case ColumnKind::Timestamp: {
        QDateTime dt = v.toDateTime();
        // A plain date becomes midnight, UTC.
        if (v.typeId() == QMetaType::QDate)
            dt = QDateTime(v.toDate(), QTime(0, 0), Qt::UTC);
        if (!dt.isValid())
            conversionError(c, v);
        ISC_TIMESTAMP ts;
        ts.timestamp_date = iscFromDate(dt.date());
        ts.timestamp_time = iscFromTime(dt.time());
        store(p, ts);
        break;
    }
    case ColumnKind::TextBlob:
    case ColumnKind::BinaryBlob:
        // Only a QVariant that holds a BlobId itself is accepted; any other type is refused,
        // whatever it converts to.
        if (!v.canConvert<BlobId>() || v.typeId() != qMetaTypeId<BlobId>())
            conversionError(c, v);
        setBlobId(i, v.value<BlobId>());
        // Returns at once, because setBlobId has already stored the id and cleared the null
        // indicator.
        return;
    }
    // Reached only once the value is stored. Every refusal above throws before the buffer changes,
    // so a refused value leaves the column's earlier value and null state as they were.
    store<short>(m_buffer.data() + c.nullOffset, 0);
}

} // namespace db

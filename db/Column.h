#pragma once

#include <QString>

namespace db {

// What the layer makes of a Firebird column type.
enum class ColumnKind {
    Text,       // CHAR / VARCHAR: QString
    SmallInt,   // SMALLINT without scale: int
    Integer,    // INTEGER without scale: int
    BigInt,     // BIGINT without scale: qlonglong
    Scaled,     // NUMERIC/DECIMAL: double
    Float,      // FLOAT / DOUBLE PRECISION: double
    Boolean,    // BOOLEAN: bool
    Date,       // DATE: QDate
    Time,       // TIME: QTime
    Timestamp,  // TIMESTAMP: QDateTime (wall clock, Qt::UTC so no local-time rule shifts it)
    TextBlob,   // BLOB SUB_TYPE 1: QString, read on first access
    BinaryBlob, // BLOB SUB_TYPE 0: QByteArray, read on first access
    Octets,     // CHAR/VARCHAR CHARACTER SET OCTETS (RDB$DB_KEY): QByteArray
};

// One column of a statement's input or output message.
struct Column
{
    QString name; // field name (or alias) as the engine reports it; "パラメーター <0-based position>" for a parameter
    ColumnKind kind = ColumnKind::Text;
    unsigned sqlType = 0; // SQL_* without the null bit
    int subType = 0;
    unsigned length = 0; // bytes in the message
    int scale = 0;
    unsigned charSet = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
    bool nullable = true;
    // Largest number of characters a text column takes; 0 when not text.
    int maxChars = 0;

    bool isBlob() const { return kind == ColumnKind::TextBlob || kind == ColumnKind::BinaryBlob; }
};

} // namespace db

#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

namespace db {
class Dataset;
}

// A grid row that could not be stored: its row number (from 0), its text
// and the engine's or the dataset's reason.
struct RefusedListRow
{
    int row = 0;
    QString text;
    QString reason;
};

// The list is longer than its 16-bit display order can number; nothing was
// deleted or written.
class EListTooLong : public std::runtime_error
{
public:
    EListTooLong();
};

// Writes a master list (themes, photographers, or the keywords of one
// theme) back to its dataset as a whole.
//
// Every row of the dataset's table is deleted (with a theme: every keyword
// of that theme); then each grid row whose text is not blank is inserted
// with DISPORDER = its row number (so a skipped blank row leaves a gap), the
// theme when given, and the text exactly as entered. A row the engine
// refuses (or a keyword without a theme) is returned; the others are written
// all the same.
//
// The deletes and the inserts run in a transaction of their own that
// reserves the table and become durable together: a crash or an error on
// the way leaves the table with its old list, never a part of either, and
// two users saving the same list at once leave one of their lists whole.
// Then the dataset is read again, its views hearing of the save once.
//
// textField is the list's column (THEME, SATUEISHA, KEYWORD). Throws
// EListTooLong before anything is deleted when a non-blank row's number does
// not fit in DISPORDER.
QList<RefusedListRow> replaceMasterList(
    db::Dataset& dataset, const QString& textField, const QStringList& rows, const std::optional<QString>& theme);

// The one warning after a save that refused rows: each with its row number
// (from 1, as the user counts), its text and the reason.
QString refusedRowsWarning(const QList<RefusedListRow>& refused);

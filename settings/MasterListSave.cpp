#include "settings/MasterListSave.h"

#include "catalogue/CatalogueColumns.h"
#include "db/Dataset.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace col = catalogue::col;

namespace {

// The highest row number DISPORDER (SMALLINT) can take with the rows
// counted from 0 and the list kept to the number of rows the warning names.
constexpr int kLastRow = 32766;

void checkLength(const QStringList& rows)
{
    for (int r = kLastRow + 1; r < rows.size(); ++r)
        if (!rows[r].trimmed().isEmpty())
            throw EListTooLong();
}

// Long enough for another user's save of the same list to end; short
// enough that nobody waits on a lost one for long.
constexpr int kLockTimeoutSeconds = 10;

void deleteList(db::Transaction& writer, const QString& table, const std::optional<QString>& theme)
{
    db::Statement remove(writer);
    if (theme) {
        remove.setSql(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, col::THEME));
        remove.setParam(0, *theme);
    } else {
        remove.setSql(QStringLiteral("DELETE FROM %1").arg(table));
    }
    remove.execute();
}

QList<RefusedListRow> insertRows(db::Transaction& writer, const QString& table, const QString& textField,
    const QStringList& rows, const std::optional<QString>& theme)
{
    db::Statement insert(writer);
    insert.setSql(theme
            ? QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?)")
                  .arg(table, col::DISPORDER, col::THEME, textField)
            : QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)").arg(table, col::DISPORDER, textField));
    QList<RefusedListRow> refused;
    for (int r = 0; r < rows.size(); ++r) {
        if (rows[r].trimmed().isEmpty())
            continue;
        if (theme && theme->isEmpty()) {
            refused.append({r, rows[r], QStringLiteral("テーマが選ばれていません。")});
            continue;
        }
        try {
            int param = 0;
            insert.setParam(param++, r);
            if (theme)
                insert.setParam(param++, *theme);
            insert.setParam(param, rows[r]);
            insert.execute();
        } catch (const std::exception& e) {
            // The engine undid this row alone.
            refused.append({r, rows[r], QString::fromUtf8(e.what()).trimmed()});
        }
    }
    return refused;
}

} // namespace

EListTooLong::EListTooLong()
    : std::runtime_error("行数が多すぎるため保存できません（32767 行まで）。")
{ }

QList<RefusedListRow> replaceMasterList(
    db::Dataset& dataset, const QString& textField, const QStringList& rows, const std::optional<QString>& theme)
{
    checkLength(rows);
    dataset.checkBrowseMode();
    db::Transaction& shared = dataset.transaction();
    // A transaction holds on to the tables it wrote until it ends; the
    // shared one ends here (it starts anew on next use), so that it never
    // stands in the way of the reservation below.
    shared.commit();
    QList<RefusedListRow> refused;
    {
        // A transaction of its own, with the table reserved: a second user
        // saving the same list waits until this save is over, and a crash
        // or an error before the commit leaves the old list (the
        // transaction's end rolls back what it did).
        db::Transaction writer(shared.connection());
        writer.setIsolation(db::Transaction::Isolation::ReadCommitted, kLockTimeoutSeconds);
        writer.reserveForWriting(dataset.tableName());
        deleteList(writer, dataset.tableName(), theme);
        refused = insertRows(writer, dataset.tableName(), textField, rows, theme);
        writer.commit();
    }
    // The shared transaction starts anew with the re-read, so that even a
    // snapshot sees the new list.
    dataset.refresh();
    return refused;
}

QString refusedRowsWarning(const QList<RefusedListRow>& refused)
{
    QString text = QStringLiteral("次の行は保存できませんでした。");
    for (const RefusedListRow& row : refused)
        text += QStringLiteral("\r\n%1 行目「%2」: %3").arg(row.row + 1).arg(row.text, row.reason);
    return text;
}

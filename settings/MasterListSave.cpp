#include "settings/MasterListSave.h"

#include "catalogue/CatalogueColumns.h"
#include "db/Dataset.h"
#include "db/HeldCommits.h"

#include <QSignalBlocker>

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

QList<RefusedListRow> writeRows(
    db::Dataset& dataset, const QString& textField, const QStringList& rows, const std::optional<QString>& theme)
{
    dataset.first();
    while (!dataset.isEmpty()) {
        dataset.remove();
        dataset.first();
    }
    QList<RefusedListRow> refused;
    for (int r = 0; r < rows.size(); ++r) {
        if (rows[r].trimmed().isEmpty())
            continue;
        dataset.append();
        try {
            dataset.setValue(col::DISPORDER, r);
            if (theme)
                dataset.setValue(col::THEME, *theme);
            dataset.setValue(textField, rows[r]);
            dataset.post();
        } catch (const std::exception& e) {
            dataset.cancel();
            refused.append({r, rows[r], QString::fromUtf8(e.what())});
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
    QList<RefusedListRow> refused;
    try {
        // Lookup boxes refill on every post and delete; one refill at the
        // end is enough.
        const QSignalBlocker quiet(&dataset);
        db::HeldCommits held(dataset.transaction());
        refused = writeRows(dataset, textField, rows, theme);
        held.commit();
    } catch (...) {
        // The held commits are undone by now; the rows in memory are not.
        // The first error is the one to tell.
        try {
            if (dataset.isEditing())
                dataset.cancel();
            dataset.refresh();
        } catch (...) {
        }
        throw;
    }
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

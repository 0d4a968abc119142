#pragma once

#include "db/FieldDef.h"
#include "db/RowStore.h"

#include <QCache>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace db {

class Connection;
class EntryHolder;
class Statement;
class Transaction;

// All rows of one table (optionally narrowed by a condition) with a current
// row, the way the program's windows browse and edit the catalogue.
//
// Reading: SELECT every column of the table plus its RDB$DB_KEY, the
// condition after WHERE when the dataset is filtered and the condition is not
// empty, ORDER BY the order columns. All rows are fetched at open; blob
// contents are read on first access and kept in a bounded cache.
//
// Writing: a posted new row is inserted with every column of the table (those
// not set are null); an edited row is updated and a row deleted by its
// RDB$DB_KEY, so rows with equal values are told apart, and only while its
// columns (for an update, blobs only where it writes them) still hold the
// values read: a row another user changed or deleted meanwhile is never
// overwritten or deleted, the post or delete fails with
// "このデータは他の利用者が変更しました。…" instead. Each successful post and
// delete is committed with retain at once, so it survives a crash.
//
// A changed row is never dropped silently: before a post, move, refresh,
// re-read, insert, append or close, the entries that bound controls still
// hold are taken (see EntryHolder), then a changed row is posted first (an
// error stops the action and keeps the row being edited) and an unchanged one
// is cancelled. Such an error is thrown before the action emits any signal.
//
// Errors throw db::DatabaseError.
class Dataset : public QObject
{
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    Q_ENUM(State)

    Dataset(Transaction& transaction, const QString& tableName, QObject* parent = nullptr);
    ~Dataset() override;

    QString tableName() const { return m_tableName; }
    Transaction& transaction() const { return m_transaction; }

    // Fields. A field is a column of the table; its declaration (FieldDef)
    // adds how the program shows it. Names are matched without regard to
    // letter case, here and wherever a field is named, and every lookup that
    // finds nothing throws the one error "<table>: フィールド '<name>'
    // がありません。". Callers ask the dataset rather than search fieldDefs().
    void setFieldDefs(const QList<FieldDef>& defs) { m_fieldDefs = defs; }
    const QList<FieldDef>& fieldDefs() const { return m_fieldDefs; }
    // Whether controls are offered the field: declared, or, without
    // declarations, a column of the open dataset.
    bool hasField(const QString& field) const;
    // The declaration of a field; throws for a field not declared.
    const FieldDef& fieldDef(const QString& field) const;
    // The label and display format the field is shown with: the declared
    // ones, or for a field without declaration its name as given and no
    // format.
    QString displayLabel(const QString& field) const;
    QString displayFormat(const QString& field) const;

    // The index of a field's column, for the index-based reads and writes
    // below, which skip the name lookup. Valid while the dataset is open (a
    // refresh or condition switch keeps it). Throws for an unknown field and
    // when the dataset is not open.
    int fieldIndex(const QString& field) const;
    // The column behind a field (valid once open).
    const Column& column(const QString& field) const;
    const Column& column(int field) const;

    // Comma-separated column list for ORDER BY; empty for none.
    void setOrderBy(const QString& columns) { m_orderBy = columns; }
    QString orderBy() const { return m_orderBy; }

    // The SQL search condition and whether it applies. Changing either on an
    // open dataset re-reads it at once, keeping the current row when it is
    // still in the result and otherwise moving to the first row.
    void setCondition(const QString& condition);
    QString condition() const { return m_condition; }
    void setFiltered(bool filtered);
    bool isFiltered() const { return m_filtered; }
    // The statement text the dataset reads with.
    QString selectSql() const;

    void open();
    // Posts a changed row first (see above); an error leaves the dataset open.
    void close();
    bool isActive() const { return m_state != State::Inactive; }
    State state() const { return m_state; }
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }

    int recordCount() const { return m_rows.size(); }
    bool isEmpty() const { return m_rows.size() == 0; }
    // 1-based position of the current row; 0 when there is none.
    int recNo() const { return m_current + 1; }
    // Moves to the row at 1-based position recNo.
    void setRecNo(int recNo);
    void first();
    void prior();
    void next();
    void last();
    bool isFirst() const { return m_current <= 0; }
    bool isLast() const { return m_current >= m_rows.size() - 1; }

    // Makes current the first row, in dataset order, whose fields equal the
    // values exactly; returns false and stays put when there is none.
    bool locate(const QStringList& fields, const QVariantList& values);

    // The current row's value (the edited value while editing). Text blobs
    // give QString, binary blobs QByteArray. Fields by name or fieldIndex().
    QVariant value(const QString& field) const { return value(fieldIndex(field)); }
    QVariant value(int field) const;
    bool isNull(const QString& field) const { return value(field).isNull(); }
    // The value of any row, 0-based (the edited value on the row being
    // edited). Throws for a row that is not there.
    QVariant valueAt(int row, const QString& field) const { return valueAt(row, fieldIndex(field)); }
    QVariant valueAt(int row, int field) const;

    // Sets a field of the row being edited or inserted. An empty text is
    // stored as null. Throws when not editing.
    void setValue(const QString& field, const QVariant& value) { setValue(fieldIndex(field), value); }
    void setValue(int field, const QVariant& value);
    void clearValue(const QString& field) { setValue(field, QVariant()); }
    bool isModified() const { return m_modified; }

    void edit();
    // A new row before the current one (or the first when empty).
    void insert();
    // A new row after the last one.
    void append();
    void post();
    void cancel();
    // Deletes the current row; the next one (or the new last) becomes current.
    void remove();
    // Fetches the rows again, keeping the current row when it is still there.
    void refresh();
    // Takes pending entries, then posts a changed row or cancels an
    // unchanged one.
    void checkBrowseMode();

    // Controls that may hold an entry not yet set in a field. Not owned; a
    // holder removes itself before it ends.
    void addEntryHolder(EntryHolder* holder);
    void removeEntryHolder(EntryHolder* holder);
    // While editing, asks every holder for its pending entry. Throws what a
    // holder throws, leaving the rest of the entries where they are.
    void updateRecord();

    // While disabled (the calls nest), the bound views are not told of
    // moves, state changes, field changes and re-reads, so a walk through
    // the rows leaves them still; posts, deletes and refreshes are still
    // told. The last enable tells the views to show the dataset afresh when
    // they missed anything. See ControlsDisabled.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_controlsDisabled > 0; }

signals:
    void afterScroll();
    void fieldChanged(const QString& field);
    void stateChanged(db::Dataset::State state);
    // The rows were (re)read, or the dataset opened or closed.
    void dataReset();
    // refresh() fetched the rows again (a condition switch does not count).
    void refreshed();
    void afterPost(bool inserted);
    void afterDelete();

private:
    // True (and noted) when a notice to the views is held back.
    bool heldBack();
    // Closes without posting: the connection has posted already.
    void dropRows();
    void setState(State s);
    void fetch(const QByteArray& keepDbKey);
    void reread();
    void beginInsert(int index);
    // The one search of each kind; columnIndex gives -1 for no column.
    int columnIndex(const QString& field) const;
    const FieldDef* findFieldDef(const QString& field) const;
    [[noreturn]] void throwFieldNotFound(const QString& field) const;
    void checkFieldIndex(int field) const;
    QVariant storedValue(int row, int column) const;
    QByteArray blobContent(const BlobId& id) const;
    void validateForPost() const;
    void postInsert();
    void postEdit();
    QByteArray rereadRow(const QByteArray& dbKey);
    // The condition an update or delete of the current row runs under: its
    // key, and every column other than the blobs not in comparedBlobs still
    // holding the value read (nulls included). columns receives the columns
    // whose read values bindStillAsRead binds after the key, in order.
    QString stillAsReadCondition(QList<int>& columns, const QList<int>& comparedBlobs) const;
    void bindStillAsRead(Statement& stmt, int firstParam, const QByteArray& key, const QList<int>& columns) const;
    // No row met that condition: another user changed or deleted it.
    [[noreturn]] void throwChangedByOther() const;
    void bindValue(Statement& stmt, int param, int column);
    QByteArray currentDbKey() const;
    int findDbKey(const QByteArray& key) const;

    Transaction& m_transaction;
    QPointer<Connection> m_connection;
    QString m_tableName;
    QList<FieldDef> m_fieldDefs;
    QString m_orderBy;
    QString m_condition;
    bool m_filtered = false;

    State m_state = State::Inactive;
    RowStore m_rows;
    int m_dbKeyColumn = -1;
    int m_current = -1;

    // The row being edited: values set since edit()/insert(), by column.
    QList<QVariant> m_editValues;
    QList<bool> m_editSet;
    bool m_modified = false;
    int m_rowBeforeInsert = -1;

    mutable QCache<quint64, QByteArray> m_blobCache;
    QList<EntryHolder*> m_entryHolders;
    int m_controlsDisabled = 0;
    bool m_noticesMissed = false;
};

// Keeps a dataset's views still while it lives: disables the controls and,
// on every way out, makes the row current at the start current again and
// enables them.
class ControlsDisabled
{
public:
    explicit ControlsDisabled(Dataset& dataset);
    ~ControlsDisabled();
    ControlsDisabled(const ControlsDisabled&) = delete;
    ControlsDisabled& operator=(const ControlsDisabled&) = delete;

private:
    Dataset& m_dataset;
    int m_recNo;
};

} // namespace db

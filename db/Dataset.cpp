/*
 * Implements the table dataset. fetch reads every row, plus its RDB$DB_KEY as the last column
 * (m_dbKeyColumn), into a RowStore, and navigation, lookups and values all work on that store
 * through m_current. Edits sit in m_editValues/m_editSet beside the stored row until post builds
 * an INSERT, or an UPDATE guarded by stillAsReadCondition, commits with retain and re-reads the
 * row by its key. checkBrowseMode runs before each action that leaves the row. Every notice to the
 * views first passes heldBack, which records what was suppressed, so enableControls can reset the
 * views once.
 */
#include "db/Dataset.h"
#include "db/Blob.h"
#include "db/Connection.h"
#include "db/DatabaseError.h"
#include "db/EntryHolder.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace db {

namespace {

// Blob contents kept in memory: enough for a screenful of pictures and notes
// without letting a long browse grow without bound.
constexpr qsizetype kBlobCacheBytes = 64 * 1024 * 1024;

const QString kDbKey = QStringLiteral("DB_KEY");

} // namespace

// Registers with the connection so it can post this dataset before closing; aboutToClose then only
// drops the rows. m_connection is a QPointer so the destructor can see whether the connection
// still exists.
Dataset::Dataset(Transaction& transaction, const QString& tableName, QObject* parent)
    : QObject(parent)
    , m_transaction(transaction)
    , m_connection(&transaction.connection())
    , m_tableName(tableName)
{
    // Each cache entry costs its byte count (see blobContent), so this caps the total bytes held.
    m_blobCache.setMaxCost(kBlobCacheBytes);
    // The connection posts every dataset before it starts to close (and stops
    // when one fails), so nothing is left to post here.
    m_connection->addDataset(this);
    connect(&transaction.connection(), &Connection::aboutToClose, this, &Dataset::dropRows);
}

Dataset::~Dataset()
{
    // The connection may have gone first (it is often the elder sibling).
    if (m_connection)
        m_connection->removeDataset(this);
}

// Example: table MEMBERS, filtered, condition "AGE > 20" and order "NAME" give SELECT T.*,
// T.RDB$DB_KEY FROM MEMBERS T WHERE AGE > 20 ORDER BY NAME. A condition of only spaces is dropped,
// but a nonblank one is appended as given. The key comes last so fetch can take the final column
// as the row identity.
QString Dataset::selectSql() const
{
    QString sql = QStringLiteral("SELECT T.*, T.RDB$DB_KEY FROM %1 T").arg(m_tableName);
    if (m_filtered && !m_condition.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ") + m_condition;
    if (!m_orderBy.trimmed().isEmpty())
        sql += QStringLiteral(" ORDER BY ") + m_orderBy;
    return sql;
}

void Dataset::throwFieldNotFound(const QString& field) const
{
    throw DatabaseError(QStringLiteral("%1: フィールド '%2' がありません。").arg(m_tableName, field));
}

// Linear case-insensitive search; the pointer points into m_fieldDefs and stays valid until
// setFieldDefs replaces the list.
const FieldDef* Dataset::findFieldDef(const QString& field) const
{
    for (const FieldDef& d : m_fieldDefs)
        if (d.name.compare(field, Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

// Once any declarations are set they decide alone: an undeclared column of the open table is not
// offered.
bool Dataset::hasField(const QString& field) const
{
    if (m_fieldDefs.isEmpty())
        return columnIndex(field) >= 0;
    return findFieldDef(field) != nullptr;
}

const FieldDef& Dataset::fieldDef(const QString& field) const
{
    if (const FieldDef* d = findFieldDef(field))
        return *d;
    // throwFieldNotFound never returns, so no return statement follows it.
    throwFieldNotFound(field);
}

QString Dataset::displayLabel(const QString& field) const
{
    const FieldDef* d = findFieldDef(field);
    return d ? d->displayLabel() : field;
}

QString Dataset::displayFormat(const QString& field) const
{
    const FieldDef* d = findFieldDef(field);
    return d ? d->displayFormat : QString();
}

int Dataset::columnIndex(const QString& field) const
{
    // The row identity, read last, is no field.
    const QList<Column>& cols = m_rows.columns();
    // Stopping before m_dbKeyColumn hides the key column, and on a closed dataset, where it is -1,
    // every search gives -1.
    for (int i = 0; i < m_dbKeyColumn; ++i)
        if (cols[i].name.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int Dataset::fieldIndex(const QString& field) const
{
    if (!isActive())
        throw DatabaseError(QStringLiteral("%1: データセットが開かれていません。").arg(m_tableName));
    const int i = columnIndex(field);
    if (i < 0)
        throwFieldNotFound(field);
    return i;
}

void Dataset::checkFieldIndex(int field) const
{
    if (!isActive())
        throw DatabaseError(QStringLiteral("%1: データセットが開かれていません。").arg(m_tableName));
    // Valid indices run from 0 to m_dbKeyColumn - 1, so the key column is rejected like any other
    // out-of-range number.
    if (field < 0 || field >= m_dbKeyColumn)
        throw DatabaseError(QStringLiteral("%1: フィールド番号 %2 はありません。").arg(m_tableName).arg(field));
}

const Column& Dataset::column(const QString& field) const
{
    return m_rows.columns()[fieldIndex(field)];
}

const Column& Dataset::column(int field) const
{
    checkFieldIndex(field);
    return m_rows.columns()[field];
}

void Dataset::disableControls()
{
    ++m_controlsDisabled;
}

void Dataset::enableControls()
{
    // Only the call that brings the count back to zero acts, and only if a notice was missed; an
    // extra enable at zero is ignored. Example: two disables, one held-back move, two enables: the
    // first enable returns at count 1, the second emits the three notices.
    if (m_controlsDisabled == 0 || --m_controlsDisabled > 0 || !m_noticesMissed)
        return;
    // The views cannot tell what they missed: they show the dataset afresh.
    m_noticesMissed = false;
    emit dataReset();
    emit stateChanged(m_state);
    emit afterScroll();
}

// Callers emit only when this returns false, so every suppressed notice sets m_noticesMissed.
bool Dataset::heldBack()
{
    if (m_controlsDisabled == 0)
        return false;
    m_noticesMissed = true;
    return true;
}

void Dataset::setState(State s)
{
    if (m_state == s)
        return;
    m_state = s;
    if (!heldBack())
        emit stateChanged(s);
}

void Dataset::open()
{
    if (isActive())
        return;
    // fetch runs while the state is still Inactive, so a failing query throws with the dataset
    // closed and nothing emitted.
    fetch({});
    setState(State::Browse);
    if (!heldBack())
        emit dataReset();
    if (!heldBack())
        emit afterScroll();
}

void Dataset::close()
{
    if (!isActive())
        return;
    // If the post here throws, dropRows is not reached and the dataset stays open with the row
    // still being edited.
    checkBrowseMode();
    dropRows();
}

void Dataset::dropRows()
{
    if (!isActive())
        return;
    // Resetting m_dbKeyColumn to -1 makes columnIndex and checkFieldIndex reject every field until
    // the next fetch.
    m_rows = RowStore();
    m_current = -1;
    m_dbKeyColumn = -1;
    m_editValues.clear();
    m_editSet.clear();
    m_modified = false;
    m_blobCache.clear();
    setState(State::Inactive);
    if (!heldBack())
        emit dataReset();
}

// The rows are read into a local store and swapped in only after the whole read, so an exception
// leaves the previous rows and position untouched. The new current row is the one whose key equals
// keepDbKey, else row 0, or -1 when there are no rows.
void Dataset::fetch(const QByteArray& keepDbKey)
{
    Statement select(m_transaction);
    select.setSql(selectSql());
    select.execQuery();
    RowStore rows(select.row().columns());
    const int keyColumn = int(rows.columns().size()) - 1;
    for (; !select.eof(); select.next())
        rows.append(rows.pack(select.row()));
    select.close();

    m_rows = std::move(rows);
    m_dbKeyColumn = keyColumn;
    int current = m_rows.size() ? 0 : -1;
    if (!keepDbKey.isEmpty()) {
        const int kept = findDbKey(keepDbKey);
        if (kept >= 0)
            current = kept;
    }
    m_current = current;
}

// Linear scan comparing the raw key bytes of each row.
int Dataset::findDbKey(const QByteArray& key) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.octets(i, m_dbKeyColumn) == key)
            return i;
    return -1;
}

QByteArray Dataset::currentDbKey() const
{
    // An empty key means no current row; fetch then keeps nothing and goes to the first row.
    if (m_current < 0)
        return {};
    return m_rows.octets(m_current, m_dbKeyColumn);
}

void Dataset::reread()
{
    // Posting first means the key taken next belongs to the saved row; after an insert, postInsert
    // has already put the re-read row in place of the placeholder.
    checkBrowseMode();
    fetch(currentDbKey());
    if (!heldBack())
        emit dataReset();
    if (!heldBack())
        emit afterScroll();
}

// On a closed or unfiltered dataset the condition is only stored and takes effect on open or
// setFiltered(true). The post runs before the assignment, so a failing post leaves the old
// condition in place.
void Dataset::setCondition(const QString& condition)
{
    if (condition == m_condition)
        return;
    if (isActive() && m_filtered)
        checkBrowseMode();
    m_condition = condition;
    if (isActive() && m_filtered)
        reread();
}

void Dataset::setFiltered(bool filtered)
{
    // As with the condition, a failed post stops the switch before m_filtered changes.
    if (filtered == m_filtered)
        return;
    if (isActive())
        checkBrowseMode();
    m_filtered = filtered;
    if (isActive())
        reread();
}

void Dataset::refresh()
{
    if (!isActive())
        return;
    reread();
    // Emitted even while controls are disabled, unlike the dataReset inside reread.
    emit refreshed();
}

void Dataset::setRecNo(int recNo)
{
    if (!isActive() || m_rows.size() == 0)
        return;
    checkBrowseMode();
    // The 1-based position is clamped: 0 or below goes to the first row, past the end to the last.
    // Example with 5 rows: setRecNo(9) sets m_current to 4. The post comes before the move, so a
    // rejected post leaves the position where it was.
    m_current = qBound(0, recNo - 1, m_rows.size() - 1);
    if (!heldBack())
        emit afterScroll();
}

void Dataset::first()
{
    setRecNo(1);
}
void Dataset::last()
{
    setRecNo(m_rows.size());
}
// prior and next clamp at the ends and so re-select the same row, which still emits afterScroll.
void Dataset::prior()
{
    setRecNo(qMax(1, recNo() - 1));
}
void Dataset::next()
{
    setRecNo(qMin(m_rows.size(), recNo() + 1));
}

bool Dataset::locate(const QStringList& fields, const QVariantList& values)
{
    if (!isActive() || fields.size() != values.size())
        return false;
    // Names are resolved before checkBrowseMode, so an unknown field throws without posting or
    // cancelling anything.
    QList<int> cols;
    for (const QString& f : fields)
        cols.append(fieldIndex(f));
    checkBrowseMode();
    for (int row = 0; row < m_rows.size(); ++row) {
        bool match = true;
        for (int k = 0; k < cols.size() && match; ++k) {
            const QVariant v = storedValue(row, cols[k]);
            // Two nulls match, a null never matches a non-null, and other values compare with
            // QVariant equality; blob columns are loaded and cached as each row is tested.
            match = v.isNull() == values[k].isNull() && (v.isNull() || v == values[k]);
        }
        if (match) {
            m_current = row;
            if (!heldBack())
                emit afterScroll();
            return true;
        }
    }
    return false;
}

QByteArray Dataset::blobContent(const BlobId& id) const
{
    // Keyed by id.key(); the cost is the byte size, at least 1 so an empty blob still counts.
    // QCache deletes an entry costing more than the limit at insert, which is why the local copy
    // is returned instead of a cached pointer.
    if (QByteArray* cached = m_blobCache.object(id.key()))
        return *cached;
    QByteArray content = readBlob(m_transaction.connection().attachment(), m_transaction.handle(), id);
    m_blobCache.insert(id.key(), new QByteArray(content), qMax<qsizetype>(1, content.size()));
    return content;
}

QVariant Dataset::storedValue(int row, int column) const
{
    // Stored values only, never the edits; a blob column holds an id, so its content is read and
    // given as QString for text blobs and QByteArray otherwise.
    const Column& c = m_rows.columns()[column];
    if (!c.isBlob())
        return m_rows.value(row, column);
    if (m_rows.isNull(row, column))
        return {};
    const QByteArray content = blobContent(m_rows.blobId(row, column));
    if (c.kind == ColumnKind::TextBlob)
        return QString::fromUtf8(content);
    return content;
}

QVariant Dataset::valueAt(int row, int field) const
{
    checkFieldIndex(field);
    if (row < 0 || row >= m_rows.size())
        throw DatabaseError(QStringLiteral("%1: 行 %2 はありません。").arg(m_tableName).arg(row + 1));
    if (isEditing() && row == m_current && m_editSet[field])
        return m_editValues[field];
    return storedValue(row, field);
}

QVariant Dataset::value(int field) const
{
    checkFieldIndex(field);
    if (m_current < 0)
        return {};
    if (isEditing() && m_editSet[field])
        return m_editValues[field];
    // A field not yet set on a new row is null instead of the placeholder row's stored values.
    if (m_state == State::Insert)
        return {};
    return storedValue(m_current, field);
}

void Dataset::setValue(int field, const QVariant& v)
{
    checkFieldIndex(field);
    if (!isEditing())
        throw DatabaseError(QStringLiteral("%1: 編集中ではないため値を設定できません。").arg(m_tableName));
    QVariant stored = v;
    // An empty QString becomes null, so the required check and the null checks treat a cleared
    // text entry as no value.
    if (v.typeId() == QMetaType::QString && v.toString().isEmpty())
        stored = QVariant();
    m_editValues[field] = stored;
    m_editSet[field] = true;
    m_modified = true;
    if (!heldBack())
        emit fieldChanged(m_rows.columns()[field].name);
}

void Dataset::edit()
{
    // Calling edit while already editing keeps the edits made so far.
    if (m_state == State::Edit || m_state == State::Insert)
        return;
    if (!isActive())
        throw DatabaseError(QStringLiteral("%1: データセットが開かれていません。").arg(m_tableName));
    if (m_current < 0) {
        // Editing an empty dataset starts a new row, as the controls expect.
        append();
        return;
    }
    // The edit buffers cover all columns, key included, so column indices address them directly.
    const int n = int(m_rows.columns().size());
    m_editValues = QList<QVariant>(n);
    m_editSet = QList<bool>(n, false);
    m_modified = false;
    setState(State::Edit);
}

void Dataset::beginInsert(int index)
{
    if (!isActive())
        throw DatabaseError(QStringLiteral("%1: データセットが開かれていません。").arg(m_tableName));
    checkBrowseMode();
    // A null placeholder row goes into the store so counts, navigation and valueAt include it;
    // m_rowBeforeInsert lets cancel return to the earlier position. Example: 3 rows, current 1:
    // insert() puts the new row at index 1 and the old row 1 becomes row 2.
    m_rowBeforeInsert = m_current;
    m_rows.insert(index, m_rows.nullRow());
    m_current = index;
    const int n = int(m_rows.columns().size());
    m_editValues = QList<QVariant>(n);
    m_editSet = QList<bool>(n, false);
    m_modified = false;
    setState(State::Insert);
    if (!heldBack())
        emit afterScroll();
}

void Dataset::insert()
{
    beginInsert(qMax(0, m_current));
}

void Dataset::append()
{
    beginInsert(m_rows.size());
}

void Dataset::cancel()
{
    if (!isEditing())
        return;
    const bool wasInsert = m_state == State::Insert;
    // Cancelling an insert removes the placeholder and returns to the earlier position, clamped
    // into range, or -1 when no rows remain.
    if (wasInsert) {
        m_rows.remove(m_current);
        m_current = m_rows.size() ? qBound(0, m_rowBeforeInsert, m_rows.size() - 1) : -1;
    }
    m_editValues.clear();
    m_editSet.clear();
    m_modified = false;
    setState(State::Browse);
    if (!heldBack())
        emit afterScroll();
}

void Dataset::addEntryHolder(EntryHolder* holder)
{
    // Duplicates are ignored, so each holder is asked once per updateRecord.
    if (!m_entryHolders.contains(holder))
        m_entryHolders.append(holder);
}

void Dataset::removeEntryHolder(EntryHolder* holder)
{
    m_entryHolders.removeAll(holder);
}

void Dataset::updateRecord()
{
    if (!isEditing())
        return;
    // A holder taking its entry may make another one go (a closing cell
    // editor), so each is looked up again before it is asked.
    const QList<EntryHolder*> holders = m_entryHolders;
    for (EntryHolder* holder : holders)
        if (m_entryHolders.contains(holder))
            holder->takeEntry();
}

void Dataset::checkBrowseMode()
{
    if (!isEditing())
        return;
    // m_modified is set only by setValue, so an entry a holder passes through setValue turns an
    // untouched row into one to post.
    updateRecord();
    if (m_modified)
        post();
    else
        cancel();
}

void Dataset::validateForPost() const
{
    // Required fields are read through value(), so a field never set on a new row counts as empty.
    for (const FieldDef& d : m_fieldDefs) {
        const int c = columnIndex(d.name);
        if (c < 0 || !d.required)
            continue;
        const QVariant v = value(c);
        if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()))
            throw DatabaseError(QStringLiteral("項目 '%1' の値が必要です").arg(d.displayLabel()));
    }
    const QList<Column>& cols = m_rows.columns();
    // Only values set during this edit are checked for scale and length. A text must fit both
    // maxChars characters and length bytes in UTF-8; the message names only the character limit.
    for (int c = 0; c < cols.size(); ++c) {
        if (!m_editSet[c] || m_editValues[c].isNull())
            continue;
        if (cols[c].kind == ColumnKind::Scaled)
            scaledInteger(cols[c], m_editValues[c]); // throws, naming the column, for a number too large
        if (cols[c].kind != ColumnKind::Text)
            continue;
        const QString text = m_editValues[c].toString();
        if (characterCount(text) > cols[c].maxChars || text.toUtf8().size() > qsizetype(cols[c].length)) {
            throw DatabaseError(QStringLiteral("項目 '%1' は %2 文字以内で入力してください。")
                                    .arg(displayLabel(cols[c].name))
                                    .arg(cols[c].maxChars));
        }
    }
}

void Dataset::bindValue(Statement& stmt, int param, int column)
{
    // A blob that was not changed keeps its id; a changed one is written anew.
    if (m_editSet[column])
        stmt.setParam(param, m_editValues[column]);
    else if (m_state == State::Edit)
        stmt.setParam(param, m_rows.value(m_current, column));
    else
        stmt.setParam(param, QVariant());
}

// The re-read row is packed in the store's layout so replace can swap it for the placeholder or
// the old row, leaving the store with what the table now holds.
QByteArray Dataset::rereadRow(const QByteArray& dbKey)
{
    Statement select(m_transaction);
    select.setSql(QStringLiteral("SELECT T.*, T.RDB$DB_KEY FROM %1 T WHERE T.RDB$DB_KEY = ?").arg(m_tableName));
    select.setParam(0, dbKey);
    select.execQuery();
    if (select.eof())
        throw DatabaseError(QStringLiteral("%1: 保存した行を読み直せませんでした。").arg(m_tableName));
    QByteArray packed = m_rows.pack(select.row());
    select.close();
    return packed;
}

void Dataset::postInsert()
{
    const QList<Column>& cols = m_rows.columns();
    QStringList names, marks;
    // Every column but the key is listed, so columns not set are written as explicit nulls.
    for (int c = 0; c < cols.size(); ++c) {
        if (c == m_dbKeyColumn)
            continue;
        names << cols[c].name;
        marks << QStringLiteral("?");
    }
    Statement insertStmt(m_transaction);
    insertStmt.setSql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING RDB$DB_KEY")
                          .arg(m_tableName, names.join(u','), marks.join(u',')));
    int param = 0;
    for (int c = 0; c < cols.size(); ++c)
        if (c != m_dbKeyColumn)
            bindValue(insertStmt, param++, c);
    insertStmt.execute();
    const QByteArray key = insertStmt.value(0).toByteArray();
    // The commit comes before the re-read; if rereadRow throws, the insert is already committed
    // while the state is still Insert.
    m_transaction.commitRetaining();
    m_rows.replace(m_current, rereadRow(key));
}

void Dataset::postEdit()
{
    const QList<Column>& cols = m_rows.columns();
    QStringList sets;
    QList<int> changed;
    for (int c = 0; c < cols.size(); ++c) {
        if (c != m_dbKeyColumn && m_editSet[c]) {
            sets << cols[c].name + QStringLiteral(" = ?");
            changed << c;
        }
    }
    const QByteArray key = currentDbKey();
    // With no field set, no UPDATE runs and nothing is committed; the row is only re-read.
    if (!changed.isEmpty()) {
        QList<int> unchanged;
        Statement update(m_transaction);
        update.setSql(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                          .arg(m_tableName, sets.join(u','), stillAsReadCondition(unchanged, changed)));
        int param = 0;
        // Parameters: the new values first, then the key and the compared read values in the order
        // stillAsReadCondition listed them.
        for (int c : changed)
            bindValue(update, param++, c);
        bindStillAsRead(update, param, key, unchanged);
        update.execute();
        if (update.affectedRows() == 0)
            throwChangedByOther();
        m_transaction.commitRetaining();
    }
    m_rows.replace(m_current, rereadRow(key));
}

QString Dataset::stillAsReadCondition(QList<int>& columns, const QList<int>& comparedBlobs) const
{
    // Of the blobs only those named are compared, as the engine compares
    // whole pictures: an update leaves a blob another user changed alone
    // unless it writes that blob too.
    const QList<Column>& cols = m_rows.columns();
    QStringList terms{QStringLiteral("RDB$DB_KEY = ?")};
    for (int c = 0; c < cols.size(); ++c) {
        if (c == m_dbKeyColumn || (cols[c].isBlob() && !comparedBlobs.contains(c)))
            continue;
        if (cols[c].kind == ColumnKind::Timestamp || cols[c].kind == ColumnKind::Time) {
            // The engine keeps tenths of a millisecond, the value read whole
            // milliseconds: the stored value lies within the millisecond read.
            const QString type
                = cols[c].kind == ColumnKind::Timestamp ? QStringLiteral("TIMESTAMP") : QStringLiteral("TIME");
            // Example: NAME (text) and UPDATED (timestamp) give RDB$DB_KEY = ? AND NAME IS NOT
            // DISTINCT FROM ? AND the IS NULL or millisecond-range term for UPDATED; columns
            // receives NAME once and UPDATED three times, once per placeholder.
            terms << QStringLiteral("(%1 IS NULL AND CAST(? AS %2) IS NULL"
                                    " OR %1 >= ? AND %1 < DATEADD(1 MILLISECOND TO CAST(? AS %2)))")
                         .arg(cols[c].name, type);
            columns << c << c << c;
            continue;
        }
        terms << cols[c].name + QStringLiteral(" IS NOT DISTINCT FROM ?");
        columns << c;
    }
    return terms.join(QStringLiteral(" AND "));
}

void Dataset::bindStillAsRead(Statement& stmt, int firstParam, const QByteArray& key, const QList<int>& columns) const
{
    stmt.setParam(firstParam++, key);
    for (int c : columns)
        stmt.setParam(firstParam++, storedValue(m_current, c));
}

void Dataset::throwChangedByOther() const
{
    throw DatabaseError(QStringLiteral("このデータは他の利用者が変更しました。"
                                       "取消してから更新し、もう一度入力してください。"));
}

void Dataset::post()
{
    if (!isEditing())
        return;
    updateRecord();
    // Validation throws before any statement runs, so the row stays in its edit state with its
    // values.
    validateForPost();
    const bool inserting = m_state == State::Insert;
    if (inserting)
        postInsert();
    else
        postEdit();
    m_editValues.clear();
    m_editSet.clear();
    m_modified = false;
    setState(State::Browse);
    // Emitted even while controls are disabled, as are afterDelete and refreshed.
    emit afterPost(inserting);
}

void Dataset::remove()
{
    if (!isActive())
        return;
    // On a new row, deleting only discards the placeholder.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_state == State::Edit)
        cancel();
    if (m_current < 0)
        return;
    // A note or picture another user changed would go with the row: every
    // blob is compared too.
    QList<int> blobs;
    for (int c = 0; c < m_rows.columns().size(); ++c)
        if (m_rows.columns()[c].isBlob())
            blobs << c;
    QList<int> unchanged;
    Statement del(m_transaction);
    del.setSql(QStringLiteral("DELETE FROM %1 WHERE %2").arg(m_tableName, stillAsReadCondition(unchanged, blobs)));
    bindStillAsRead(del, 0, currentDbKey(), unchanged);
    del.execute();
    if (del.affectedRows() == 0)
        throwChangedByOther();
    m_transaction.commitRetaining();
    m_rows.remove(m_current);
    // The next row moves into the deleted row's index; deleting the last row makes the new last
    // current, or -1 when none remain.
    if (m_current >= m_rows.size())
        m_current = m_rows.size() - 1;
    emit afterDelete();
    if (!heldBack())
        emit afterScroll();
}

ControlsDisabled::ControlsDisabled(Dataset& dataset)
    : m_dataset(dataset)
    , m_recNo(dataset.recNo())
{
    m_dataset.disableControls();
}

ControlsDisabled::~ControlsDisabled()
{
    try {
        // Restores only a position that still exists; setRecNo may post and so may throw.
        if (m_dataset.isActive() && m_recNo > 0 && m_recNo <= m_dataset.recordCount() && m_dataset.recNo() != m_recNo)
            m_dataset.setRecNo(m_recNo);
    } catch (...) {
        // The row that could not be left stays current and keeps its
        // entries; the views must come back all the same.
    }
    // Runs after any failure in the restore, so the nesting count always drops back.
    m_dataset.enableControls();
}

} // namespace db

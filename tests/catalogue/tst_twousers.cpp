// Two users at work on one catalogue: two connections, each with its own
// read-committed transaction, as the program keeps them for a server
// catalogue. Nothing one of them writes is overwritten or lost by the other.

#include "CatalogueFixture.h"
#include "catalogue/CatalogueFields.h"
#include "TwoWriters.h"

namespace {

// One user's connection and catalogue dataset.
struct User
{
    db::Connection connection;
    db::Transaction transaction{connection};
    db::Dataset photos{transaction, QStringLiteral("TAVOLIN")};

    explicit User(const QString& path)
    {
        connection.setDatabaseName(path);
        connection.setParameters(catalogueConnectionParameters());
        connection.open();
        transaction.setIsolation(db::Transaction::Isolation::ReadCommitted, 2);
        photos.setFieldDefs(tavolinFields());
        photos.setOrderBy(QStringLiteral("SATUEIBI"));
        photos.open();
    }
    ~User() { connection.close(); }
};

QDateTime shot(int day)
{
    return QDateTime(QDate(2024, 4, day), QTime(10, 0), Qt::UTC);
}

} // namespace

using twowriters::Action;

class tst_TwoUsers : public QObject
{
    Q_OBJECT

private slots:
    void bothNewRowsKept();
    void secondWriterIsStopped_data();
    void secondWriterIsStopped();
    void unchangedRowsStillWritten();
    void timeBelowMillisecondStillWritten_data();
    void timeBelowMillisecondStillWritten();
    void changedBlobNotOverwritten_data();
    void changedBlobNotOverwritten();
};

void tst_TwoUsers::bothNewRowsKept()
{
    CatalogueFixture f;
    f.connection->close();
    User a(f.path);
    User b(f.path);
    addRow(a.photos, {{"SATUEIBI", shot(1)}, {"TITLE", "Aの写真"}});
    addRow(b.photos, {{"SATUEIBI", shot(2)}, {"TITLE", "Bの写真"}});

    // Each sees the other's row after a refresh.
    a.photos.refresh();
    b.photos.refresh();
    QCOMPARE(a.photos.recordCount(), 2);
    QCOMPARE(b.photos.recordCount(), 2);
    QCOMPARE(f.storedValue("SELECT COUNT(*) FROM TAVOLIN").toInt(), 2);
}

void tst_TwoUsers::secondWriterIsStopped_data()
{
    twowriters::addOrders();
}

void tst_TwoUsers::secondWriterIsStopped()
{
    QFETCH(Action, first);
    QFETCH(Action, second);
    CatalogueFixture f;
    {
        auto ds = f.openDataset("TAVOLIN", tavolinFields(), "SATUEIBI");
        addRow(*ds, {{"SATUEIBI", shot(1)}, {"TITLE", "元の題"}});
    }
    f.connection->close();
    User a(f.path);
    User b(f.path);

    twowriters::secondIsStopped(a.photos, b.photos, first, second);
    QCOMPARE(f.storedValue("SELECT COUNT(*) FROM TAVOLIN").toInt(), first == Action::Edit ? 1 : 0);
}

void tst_TwoUsers::unchangedRowsStillWritten()
{
    // Rows holding nulls, texts with blanks and pictures are written as
    // before: only another user's change stops a post.
    CatalogueFixture f;
    {
        auto ds = f.openDataset("TAVOLIN", tavolinFields(), "SATUEIBI");
        addRow(*ds, {{"SATUEIBI", shot(1)}, {"TITLE", " 空白 "}, {"GAZOU", QByteArray("\xff\xd8\xff\xd9", 4)}});
    }
    f.connection->close();
    User a(f.path);
    twowriters::act(a.photos, Action::Edit, QStringLiteral("新しい題"));
    a.photos.edit();
    a.photos.setValue(QStringLiteral("GAZOU"), QByteArray("\xff\xd8\x00\xff\xd9", 5));
    a.photos.post();
    twowriters::act(a.photos, Action::Delete, {});
    QCOMPARE(a.photos.recordCount(), 0);
}

void tst_TwoUsers::timeBelowMillisecondStillWritten_data()
{
    QTest::addColumn<Action>("action");
    QTest::newRow("edit") << Action::Edit;
    QTest::newRow("delete") << Action::Delete;
}

void tst_TwoUsers::timeBelowMillisecondStillWritten()
{
    // The engine keeps a tenth of a millisecond, which a row written by
    // another program may hold; read back to the millisecond, the row is
    // still the one read.
    QFETCH(Action, action);
    CatalogueFixture f;
    {
        db::Statement insert(*f.transaction);
        insert.setSql(
            QStringLiteral("INSERT INTO TAVOLIN (SATUEIBI, TITLE) VALUES ('2024-04-01 10:00:00.1234', '元の題')"));
        insert.execute();
        f.transaction->commit();
    }
    f.connection->close();
    {
        User a(f.path);
        twowriters::act(a.photos, action, QStringLiteral("新しい題"));
    }
    if (action == Action::Edit)
        QCOMPARE(f.storedValue("SELECT TITLE FROM TAVOLIN").toString(), QStringLiteral("新しい題"));
    else
        QCOMPARE(f.storedValue("SELECT COUNT(*) FROM TAVOLIN").toInt(), 0);
}

void tst_TwoUsers::changedBlobNotOverwritten_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("original");
    QTest::addColumn<QVariant>("byA");
    QTest::addColumn<Action>("second");
    QTest::addColumn<QVariant>("byB");
    const QVariant note = QStringLiteral("元の備考");
    const QVariant noteA = QStringLiteral("Aの備考");
    const QVariant noteB = QStringLiteral("Bの備考");
    const QVariant picture = QByteArray("\xff\xd8\x01\xff\xd9", 5);
    const QVariant pictureA = QByteArray("\xff\xd8\x02\xff\xd9", 5);
    const QVariant pictureB = QByteArray("\xff\xd8\x03\xff\xd9", 5);
    // clang-format off
    QTest::newRow("note, then a note")                << "BIKOU" << note      << noteA    << Action::Edit   << noteB;
    QTest::newRow("note at first empty, then a note") << "BIKOU" << QVariant() << noteA   << Action::Edit   << noteB;
    QTest::newRow("picture, then a picture")          << "GAZOU" << picture   << pictureA << Action::Edit   << pictureB;
    QTest::newRow("note, then a delete")              << "BIKOU" << note      << noteA    << Action::Delete << QVariant();
    QTest::newRow("picture, then a delete")           << "GAZOU" << picture   << pictureA << Action::Delete << QVariant();
    // clang-format on
}

void tst_TwoUsers::changedBlobNotOverwritten()
{
    // A changes a note or the picture; B, who read the row before, writes
    // the same blob or deletes the row: B is stopped, A's blob stays.
    QFETCH(QString, field);
    QFETCH(QVariant, original);
    QFETCH(QVariant, byA);
    QFETCH(Action, second);
    QFETCH(QVariant, byB);
    CatalogueFixture f;
    {
        auto ds = f.openDataset("TAVOLIN", tavolinFields(), "SATUEIBI");
        addRow(*ds, {{"SATUEIBI", shot(1)}, {"TITLE", "元の題"}, {field, original}});
    }
    f.connection->close();
    {
        User a(f.path);
        User b(f.path);
        a.photos.edit();
        a.photos.setValue(field, byA);
        a.photos.post();
        try {
            if (second == Action::Delete) {
                b.photos.remove();
            } else {
                b.photos.edit();
                b.photos.setValue(field, byB);
                b.photos.post();
            }
            QFAIL("the second writer was not stopped");
        } catch (const db::DatabaseError& e) {
            QCOMPARE(e.text(), twowriters::kChangedByOther);
        }
        if (second == Action::Edit) {
            QCOMPARE(b.photos.state(), db::Dataset::State::Edit);
            QCOMPARE(b.photos.value(field), byB);
            b.photos.cancel();
        }
    }
    const QVariant stored
        = f.storedValue(QStringLiteral("SELECT CAST(%1 AS VARCHAR(100) CHARACTER SET OCTETS) FROM TAVOLIN").arg(field));
    QCOMPARE(stored.toByteArray(), byA.typeId() == QMetaType::QString ? byA.toString().toUtf8() : byA.toByteArray());
}

QTEST_GUILESS_MAIN(tst_TwoUsers)
#include "tst_twousers.moc"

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

QTEST_GUILESS_MAIN(tst_TwoUsers)
#include "tst_twousers.moc"

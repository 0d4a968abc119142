// Two users at work on one catalogue: two connections, each with its own
// read-committed transaction, as the program keeps them for a server
// catalogue. Nothing one of them writes is overwritten or lost by the other.

#include "CatalogueFixture.h"
#include "catalogue/CatalogueFields.h"
#include "db/DatabaseError.h"

namespace {

const QString kChangedByOther = QStringLiteral("このデータは他の利用者が変更しました。"
                                               "取消してから更新し、もう一度入力してください。");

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

enum class Action { Edit, Delete };

void act(db::Dataset& ds, Action action, const QString& title)
{
    if (action == Action::Delete) {
        ds.remove();
        return;
    }
    ds.edit();
    ds.setValue(QStringLiteral("TITLE"), title);
    ds.post();
}

} // namespace

Q_DECLARE_METATYPE(Action)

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

// clang-format off
void tst_TwoUsers::secondWriterIsStopped_data()
{
    QTest::addColumn<Action>("first");
    QTest::addColumn<Action>("second");
    QTest::newRow("both edit")                  << Action::Edit   << Action::Edit;
    QTest::newRow("edit, then delete")          << Action::Edit   << Action::Delete;
    QTest::newRow("delete, then edit")          << Action::Delete << Action::Edit;
    QTest::newRow("both delete")                << Action::Delete << Action::Delete;
}
// clang-format on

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

    act(a.photos, first, QStringLiteral("Aの題"));
    try {
        act(b.photos, second, QStringLiteral("Bの題"));
        QFAIL("the second writer was not stopped");
    } catch (const db::DatabaseError& e) {
        QCOMPARE(e.text(), kChangedByOther);
    }

    if (second == Action::Edit) {
        // B's entry stays as typed until B cancels.
        QCOMPARE(b.photos.state(), db::Dataset::State::Edit);
        QCOMPARE(b.photos.value("TITLE").toString(), QStringLiteral("Bの題"));
        b.photos.cancel();
    }
    b.photos.refresh();
    if (first == Action::Edit) {
        QCOMPARE(b.photos.value("TITLE").toString(), QStringLiteral("Aの題"));
        QCOMPARE(f.storedValue("SELECT TITLE FROM TAVOLIN").toString(), QStringLiteral("Aの題"));
    } else {
        QCOMPARE(b.photos.recordCount(), 0);
        QCOMPARE(f.storedValue("SELECT COUNT(*) FROM TAVOLIN").toInt(), 0);
    }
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
    act(a.photos, Action::Edit, QStringLiteral("新しい題"));
    a.photos.edit();
    a.photos.setValue(QStringLiteral("GAZOU"), QByteArray("\xff\xd8\x00\xff\xd9", 5));
    a.photos.post();
    act(a.photos, Action::Delete, {});
    QCOMPARE(a.photos.recordCount(), 0);
}

QTEST_GUILESS_MAIN(tst_TwoUsers)
#include "tst_twousers.moc"

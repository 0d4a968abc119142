// Each Firebird interface the layer holds goes exactly once, whichever way
// its owner ends: a transaction let go uncommitted rolls back, a statement
// that cannot be made is not left looking prepared, a transaction whose
// connection is gone says so instead of reaching through a dangling
// pointer, and closing the connection lets every handle on it go.
#include "tests/support/DatabaseErrorText.h"
#include "DatabaseFixture.h"
#include "db/DatabaseError.h"
#include "db/Dataset.h"

namespace {

const QString kConnectionGone = QStringLiteral("トランザクションの接続がもうありません。");

} // namespace

class tst_Handles : public QObject
{
    Q_OBJECT

private slots:
    void transactionEnds_data();
    void transactionEnds();
    void statementThatCannotBeMadeIsNotKept();
    void transactionOutlivesItsConnection();
    void closingLetsEveryHandleGo();
};

// clang-format off
void tst_Handles::transactionEnds_data()
{
    QTest::addColumn<QString>("ending");
    QTest::addColumn<int>("rowsKept");

    QTest::newRow("commit")                   << "commit"   << 1;
    QTest::newRow("commit retaining")         << "retain"   << 1;
    QTest::newRow("rollback")                 << "rollback" << 0;
    QTest::newRow("destroyed while active")   << "destroy"  << 0;
}
// clang-format on

void tst_Handles::transactionEnds()
{
    QFETCH(QString, ending);
    QFETCH(int, rowsKept);
    DatabaseFixture f;
    f.run(QStringLiteral("CREATE TABLE NOTES (ID INTEGER)"));
    {
        db::Transaction own(*f.connection);
        db::Statement insert(own);
        insert.setSql(QStringLiteral("INSERT INTO NOTES (ID) VALUES (1)"));
        insert.execute();
        QVERIFY(own.isActive());
        if (ending == QLatin1String("commit"))
            own.commit();
        else if (ending == QLatin1String("retain"))
            own.commitRetaining();
        else if (ending == QLatin1String("rollback"))
            own.rollback();
        QCOMPARE(own.isActive(), ending == QLatin1String("retain") || ending == QLatin1String("destroy"));
        // The transaction goes here, before the connection's close, which
        // would commit it.
    }
    f.reconnect();
    QCOMPARE(f.scalar(QStringLiteral("SELECT COUNT(*) FROM NOTES")).toInt(), rowsKept);
}

void tst_Handles::statementThatCannotBeMadeIsNotKept()
{
    DatabaseFixture f;
    db::Statement statement(*f.transaction);
    // The engine prepares this, but gives its parameter a type (SQL_NULL)
    // the layer does not take: the statement fails after it was prepared.
    statement.setSql(QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE ? IS NULL"));
    const QString refused = QStringLiteral("扱えない列の型です (SQL 型 32766)。");
    QCOMPARE(expectError([&] { statement.prepare(); }), refused);
    QVERIFY(!statement.isPrepared());
    // Asked again, it fails again rather than run without its parameters.
    QCOMPARE(expectError([&] { statement.execQuery(); }), refused);
    QVERIFY(!statement.isPrepared());

    statement.setSql(QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE CAST(? AS INTEGER) IS NULL"));
    statement.setParam(0, QVariant());
    statement.execQuery();
    QCOMPARE(statement.value(0).toInt(), 1);
    statement.close();
}

void tst_Handles::transactionOutlivesItsConnection()
{
    DatabaseFixture f;
    f.run(QStringLiteral("CREATE TABLE NOTES (ID INTEGER)"));
    auto statement = std::make_unique<db::Statement>(*f.transaction);
    statement->setSql(QStringLiteral("SELECT ID FROM NOTES"));
    statement->execQuery();

    f.connection.reset();
    QCOMPARE(expectError([&] { f.transaction->connection(); }), kConnectionGone);
    QCOMPARE(expectError([&] { f.transaction->handle(); }), kConnectionGone);
    QCOMPARE(expectError([&] { db::Statement late(*f.transaction); }), kConnectionGone);
    QCOMPARE(expectError([&] { db::Dataset late(*f.transaction, QStringLiteral("NOTES")); }), kConnectionGone);
    QVERIFY(!f.transaction->isActive());
    QVERIFY(!statement->isPrepared());
    // What is left goes without the connection: nothing of it is touched.
    statement.reset();
    f.transaction.reset();
}

void tst_Handles::closingLetsEveryHandleGo()
{
    DatabaseFixture f;
    f.run(QStringLiteral("CREATE TABLE NOTES (ID INTEGER, BODY BLOB SUB_TYPE 1)"));
    f.run(QStringLiteral("INSERT INTO NOTES (ID, BODY) VALUES (1, 'first')"));
    f.run(QStringLiteral("INSERT INTO NOTES (ID, BODY) VALUES (2, 'second')"));
    db::Statement cursor(*f.transaction);
    cursor.setSql(QStringLiteral("SELECT ID, BODY FROM NOTES ORDER BY ID"));
    cursor.execQuery();
    QCOMPARE(cursor.blob(1), QByteArray("first"));
    db::Dataset notes(*f.transaction, QStringLiteral("NOTES"));
    notes.open();
    QCOMPARE(notes.value(QStringLiteral("BODY")).toString(), QStringLiteral("first"));

    f.connection->close();
    QVERIFY(!f.connection->isOpen());
    QVERIFY(!cursor.isPrepared());
    QVERIFY(cursor.eof());
    QVERIFY(!notes.isActive());
    QVERIFY(!f.transaction->isActive());

    // Opened again, the same objects work on new handles.
    f.connection->open();
    cursor.execQuery();
    QVERIFY(cursor.next());
    QCOMPARE(cursor.value(0).toInt(), 2);
    QCOMPARE(cursor.blob(1), QByteArray("second"));
    cursor.close();
}

QTEST_GUILESS_MAIN(tst_Handles)
#include "tst_handles.moc"

// Values in and out of messages on a real database file: a NUMERIC or
// DECIMAL value that does not fit its column is refused with an error naming
// the column, never cut down to fit, whether it is given as a statement's
// parameter or posted through a dataset; and a message holds its metadata
// exactly as long as it lives, also when it cannot be made.
#include "tests/support/DatabaseErrorText.h"
#include "DatabaseFixture.h"
#include "db/DatabaseError.h"
#include "db/Dataset.h"
#include "db/FirebirdApi.h"
#include "db/Message.h"

#include <limits>

namespace {

// In dialect 3 a NUMERIC of precision 1 to 4 is stored as a SMALLINT, a
// DECIMAL of the same precision as an INTEGER, precision 5 to 9 as an
// INTEGER and 10 to 18 as a BIGINT; the engine itself holds a value to that
// storage, not to the declared precision.
const QString kAmounts
    = QStringLiteral("CREATE TABLE AMOUNTS (ID INTEGER NOT NULL, PRICE NUMERIC(4,2), FEE DECIMAL(4,2),"
                     " TOTAL NUMERIC(5,2), LEDGER NUMERIC(18,4))");

// The input metadata of a statement that is freed at once, so that the
// caller's reference is the only one left.
Firebird::IMessageMetadata* soleInputMetadata(DatabaseFixture& f, const QByteArray& sql)
{
    return db::fb::guarded([&] {
        db::fb::Status st;
        Firebird::IStatement* statement = f.connection->attachment()->prepare(&st, f.transaction->handle(),
            unsigned(sql.size()), sql.constData(), SQL_DIALECT_V6, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
        Firebird::IMessageMetadata* in = statement->getInputMetadata(&st);
        statement->free(&st);
        return in;
    });
}

} // namespace

class tst_Message : public QObject
{
    Q_OBJECT

private slots:
    void scaledParameters_data();
    void scaledParameters();
    void scaledFieldsOnPost_data() { scaledParameters_data(); }
    void scaledFieldsOnPost();
    void metadataHeldWhileTheMessageLives();
    void metadataReleasedWhenTheMessageCannotBeMade();
};

// clang-format off
void tst_Message::scaledParameters_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<double>("stored");
    // Empty when the value must be stored; %1 stands for the column's name.
    QTest::addColumn<QString>("error");

    const QString price = QStringLiteral("列 %1 に値 '%2' は収まりません（-327.68 ～ 327.67）。");
    const QString total = QStringLiteral("列 %1 に値 '%2' は収まりません（-21474836.48 ～ 21474836.47）。");
    const QString ledger =
        QStringLiteral("列 %1 に値 '%2' は収まりません（-922337203685477.5808 ～ 922337203685477.5807）。");
    const QString noNumber = QStringLiteral("列 %1 に値 '%2' を設定できません。");
    const double inf = std::numeric_limits<double>::infinity();

    QTest::newRow("NUMERIC(4,2) largest")              << "PRICE"  << QVariant(327.67)       << 327.67 << "";
    QTest::newRow("NUMERIC(4,2) smallest")             << "PRICE"  << QVariant(-327.68)      << -327.68 << "";
    QTest::newRow("NUMERIC(4,2) a hundredth over")     << "PRICE"  << QVariant(327.68)       << 0.0 << price.arg("%1", "327.68");
    QTest::newRow("NUMERIC(4,2) a hundredth under")    << "PRICE"  << QVariant(-327.69)      << 0.0 << price.arg("%1", "-327.69");
    QTest::newRow("NUMERIC(4,2) rounded past largest") << "PRICE"  << QVariant(327.676)      << 0.0 << price.arg("%1", "327.676");
    QTest::newRow("half rounds away from zero")        << "PRICE"  << QVariant(0.125)        << 0.13 << "";
    QTest::newRow("negative half rounds away")         << "PRICE"  << QVariant(-0.125)       << -0.13 << "";
    QTest::newRow("text of a number")                  << "PRICE"  << QVariant("12.5")       << 12.5 << "";
    QTest::newRow("text that is no number")            << "PRICE"  << QVariant("12,5")       << 0.0 << noNumber.arg("%1", "12,5");
    QTest::newRow("infinity")                          << "PRICE"  << QVariant(inf)          << 0.0 << noNumber.arg("%1", "inf");
    QTest::newRow("DECIMAL(4,2) in INTEGER storage")   << "FEE"    << QVariant(1000.5)       << 1000.5 << "";
    QTest::newRow("NUMERIC(5,2) up to its storage")    << "TOTAL"  << QVariant(21474836.47)  << 21474836.47 << "";
    QTest::newRow("NUMERIC(5,2) past its storage")     << "TOTAL"  << QVariant(21474836.48)  << 0.0 << total.arg("%1", "21474836.48");
    QTest::newRow("NUMERIC(5,2) that would wrap")      << "TOTAL"  << QVariant(30000000)     << 0.0 << total.arg("%1", "30000000");
    QTest::newRow("NUMERIC(18,4) large")               << "LEDGER" << QVariant(123456789012.3456) << 123456789012.3456 << "";
    QTest::newRow("NUMERIC(18,4) past its storage")    << "LEDGER" << QVariant(1e15)         << 0.0 << ledger.arg("%1", "1e+15");
}
// clang-format on

void tst_Message::scaledParameters()
{
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    QFETCH(double, stored);
    QFETCH(QString, error);
    DatabaseFixture f;
    f.run(kAmounts);
    db::Statement insert(*f.transaction);
    insert.setSql(QStringLiteral("INSERT INTO AMOUNTS (ID, %1) VALUES (1, ?)").arg(column));
    if (!error.isEmpty()) {
        // A parameter has no name of its own; it is named by its position.
        QCOMPARE(expectError([&] { insert.setParam(0, value); }), error.arg(QStringLiteral("パラメーター 0")));
        QVERIFY(insert.params().isNull(0));
        return;
    }
    insert.setParam(0, value);
    insert.execute();
    f.transaction->commitRetaining();
    QCOMPARE(f.scalar(QStringLiteral("SELECT %1 FROM AMOUNTS").arg(column)).toDouble(), stored);
}

void tst_Message::scaledFieldsOnPost()
{
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    QFETCH(double, stored);
    QFETCH(QString, error);
    DatabaseFixture f;
    f.run(kAmounts);
    {
        db::Dataset amounts(*f.transaction, QStringLiteral("AMOUNTS"));
        amounts.open();
        amounts.append();
        amounts.setValue(QStringLiteral("ID"), 1);
        amounts.setValue(column, value);
        if (!error.isEmpty()) {
            QCOMPARE(expectError([&] { amounts.post(); }), error.arg(column));
            // Nothing typed is lost: the row stays new, the value as given.
            QCOMPARE(amounts.state(), db::Dataset::State::Insert);
            QCOMPARE(amounts.value(column), value);
            amounts.cancel();
            return;
        }
        amounts.post();
    }
    f.reconnect();
    QCOMPARE(f.scalar(QStringLiteral("SELECT %1 FROM AMOUNTS").arg(column)).toDouble(), stored);
}

void tst_Message::metadataHeldWhileTheMessageLives()
{
    DatabaseFixture f;
    Firebird::IMessageMetadata* in = soleInputMetadata(f, "SELECT 1 FROM RDB$DATABASE WHERE ? = 1");
    {
        db::Message message(in);
        QCOMPARE(message.count(), 1);
        // release() answers 0 once it has destroyed the object.
        QCOMPARE(in->release(), 1);
        message.setValue(0, 1); // the message's own reference keeps it usable
        QCOMPARE(message.value(0).toInt(), 1);
    }
}

void tst_Message::metadataReleasedWhenTheMessageCannotBeMade()
{
    DatabaseFixture f;
    // "? IS NULL" gives the parameter a type (SQL_NULL) the layer does not
    // take, so describing the message throws after it took its reference.
    Firebird::IMessageMetadata* in = soleInputMetadata(f, "SELECT 1 FROM RDB$DATABASE WHERE ? IS NULL");
    QCOMPARE(expectError([&] { db::Message message(in); }), QStringLiteral("扱えない列の型です (SQL 型 32766)。"));
    QCOMPARE(in->release(), 0);
}

QTEST_GUILESS_MAIN(tst_Message)
#include "tst_message.moc"

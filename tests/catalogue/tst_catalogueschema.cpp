/*
 * Checks the structure that createCatalogue gives a new catalogue file. Each table's columns and
 * the user-defined indexes are read back from the engine's system tables. The tests also read the
 * database character set and SQL dialect, and check that inserts leaving TOUROKUID empty still get
 * distinct identifiers. A last test checks that creating over an existing file throws and leaves
 * the file as it was. Each test builds its own CatalogueFixture, so every case starts on a new,
 * empty file in its own temporary folder and runs its SQL on the fixture's transaction.
 */
#include "CatalogueFixture.h"
#include "db/DatabaseError.h"
#include "db/Statement.h"

#include <QFile>

class tst_CatalogueSchema : public QObject
{
    Q_OBJECT

private:
    // Runs sql on the fixture's transaction and collects the first column of every row, in order.
    // With no rows the list is empty, and a caller's value(0) then gives an invalid QVariant that
    // fails the comparison rather than crashing.
    QVariantList scalar(CatalogueFixture& f, const QString& sql)
    {
        db::Statement s(*f.transaction);
        s.setSql(sql);
        QVariantList out;
        for (s.execQuery(); !s.eof(); s.next())
            out << s.value(0);
        s.close();
        return out;
    }

private slots:
    void columns_data();
    void columns();
    void indexes();
    void characterSetAndDialect();
    void everyTableAssignsIdentifiers_data();
    void everyTableAssignsIdentifiers();
    void refusesToOverwrite();
};

// clang-format off
void tst_CatalogueSchema::columns_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("expected"); // NAME:TYPE:CHARS:NOTNULL

    // Columns are listed in RDB$FIELD_POSITION order, as columns() reads them. CHARS is 0 for
    // types that are not text because the query turns a null character length into 0. A blob
    // carries its subtype number, so SATUEIYOUSI and BIKOU are BLOB1 and GAZOU is BLOB0.
    QTest::newRow("TAVOLIN") << "TAVOLIN" << QStringList{
        "TOUROKUID:INTEGER:0:1", "SATUEIBI:TIMESTAMP:0:1", "SATUEISHA:VARCHAR:80:0", "SATUEITI:VARCHAR:80:0",
        "THEME:VARCHAR:80:0", "KEYWORD:VARCHAR:80:0", "TITLE:VARCHAR:80:0", "HOZONBI:DATE:0:0",
        "SATUEIYOUSI:BLOB1:0:0", "GAZOU:BLOB0:0:0", "DIRNAME:VARCHAR:256:0", "FILENAME:VARCHAR:80:0",
        "MAKER:VARCHAR:80:0", "CAMERA:VARCHAR:80:0", "OUBOSAKI:VARCHAR:80:0", "OUBOBI:DATE:0:0",
        "OUBOTHEME:VARCHAR:80:0", "OUBOTITLE:VARCHAR:80:0", "SIMEKIRIBI:DATE:0:0", "BIKOU:BLOB1:0:0",
        "OKINIIRI:SMALLINT:0:0", "JUUYOU:SMALLINT:0:0", "OUBOSAKUHINKA:SMALLINT:0:0", "REGISTRANT:VARCHAR:31:0"};
    // The three lookup tables share TOUROKUID and DISPORDER. Besides the identifier, only their
    // text columns are NOT NULL, and DISPORDER may be null.
    QTest::newRow("SATUEISHA") << "SATUEISHA" << QStringList{
        "TOUROKUID:INTEGER:0:1", "DISPORDER:SMALLINT:0:0", "SATUEISHA:VARCHAR:40:1"};
    QTest::newRow("THEME") << "THEME" << QStringList{
        "TOUROKUID:INTEGER:0:1", "DISPORDER:SMALLINT:0:0", "THEME:VARCHAR:40:1"};
    QTest::newRow("KEYWORD") << "KEYWORD" << QStringList{
        "TOUROKUID:INTEGER:0:1", "DISPORDER:SMALLINT:0:0", "THEME:VARCHAR:40:1", "KEYWORD:VARCHAR:40:1"};
}
// clang-format on

void tst_CatalogueSchema::columns()
{
    QFETCH(QString, table);
    QFETCH(QStringList, expected);
    CatalogueFixture f;
    db::Statement s(*f.transaction);
    // Joins each column of the table to its domain in RDB$FIELDS to get the type code, subtype,
    // character length and NOT NULL flag. COALESCE turns the nulls of non-text and nullable
    // columns into 0, so every row formats as four parts.
    s.setSql(QStringLiteral("SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, F.RDB$FIELD_SUB_TYPE, "
                            "COALESCE(F.RDB$CHARACTER_LENGTH, 0), COALESCE(RF.RDB$NULL_FLAG, 0) "
                            "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                            "WHERE RF.RDB$RELATION_NAME = ? ORDER BY RF.RDB$FIELD_POSITION"));
    // The table name is bound as a parameter and matched exactly against RDB$RELATION_NAME, in the
    // upper case used by the data rows.
    s.setParam(0, table);
    QStringList actual;
    for (s.execQuery(); !s.eof(); s.next()) {
        const int type = s.value(1).toInt();
        QString name;
        // Turns the numeric type code into the name used in the expected lists. A code that no
        // case here matches appears as its bare number, so an unexpected type shows up in the
        // comparison failure instead of being hidden.
        switch (type) {
        case 7:
            name = "SMALLINT";
            break;
        case 8:
            name = "INTEGER";
            break;
        case 12:
            name = "DATE";
            break;
        case 35:
            name = "TIMESTAMP";
            break;
        case 37:
            name = "VARCHAR";
            break;
        case 261:
            // For a blob the subtype from the third column is appended, giving BLOB0 or BLOB1 as
            // in the data rows.
            name = "BLOB" + QString::number(s.value(2).toInt());
            break;
        default:
            name = QString::number(type);
        }
        // A VARCHAR(256) column that may be null formats as "DIRNAME:VARCHAR:256:0".
        actual << QStringLiteral("%1:%2:%3:%4")
                      .arg(s.value(0).toString(), name)
                      .arg(s.value(3).toInt())
                      .arg(s.value(4).toInt());
    }
    s.close();
    // Comparing whole lists also checks the column order and that no column is missing or added.
    QCOMPARE(actual, expected);
}

void tst_CatalogueSchema::indexes()
{
    CatalogueFixture f;
    // Lists only indexes whose system flag is 0, one string per index segment in the form
    // INDEX:TABLE:COLUMN:UNIQUE. The strings are sorted, so the expected list is alphabetical, and
    // a multi-column index would give one entry per column. Only the two PK_ indexes are unique.
    const QVariantList rows = scalar(f,
        QStringLiteral(
            "SELECT TRIM(I.RDB$INDEX_NAME) || ':' || TRIM(I.RDB$RELATION_NAME) || ':' || TRIM(S.RDB$FIELD_NAME) "
            "|| ':' || COALESCE(I.RDB$UNIQUE_FLAG, 0) FROM RDB$INDICES I "
            "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
            "WHERE COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1"));
    QStringList actual;
    for (const QVariant& v : rows)
        actual << v.toString();
    QCOMPARE(actual,
        (QStringList{
            "KEYWORD_DISPORDR_IDX:KEYWORD:DISPORDER:0",
            "PK_KEYWORD:KEYWORD:TOUROKUID:1",
            "PK_TAVOLIN:TAVOLIN:TOUROKUID:1",
            "SATUEIBI_IDX:TAVOLIN:SATUEIBI:0",
            "SATUEISHA_DISPORDER_IDX:SATUEISHA:DISPORDER:0",
            "THEME_DISPORDER_IDX:THEME:DISPORDER:0",
        }));
}

void tst_CatalogueSchema::characterSetAndDialect()
{
    CatalogueFixture f;
    // The character set comes from RDB$DATABASE and the dialect from the monitoring table
    // MON$DATABASE. Each query yields a single row whose first value is compared.
    QCOMPARE(scalar(f, "SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE").value(0).toString(),
        QStringLiteral("UNICODE_FSS"));
    QCOMPARE(scalar(f, "SELECT MON$SQL_DIALECT FROM MON$DATABASE").value(0).toInt(), 3);
}

// clang-format off
void tst_CatalogueSchema::everyTableAssignsIdentifiers_data()
{
    QTest::addColumn<QString>("insert");
    QTest::addColumn<QString>("table");
    // Some inserts leave TOUROKUID out and others pass NULL for it, so across the four tables both
    // forms must get an identifier from the schema itself.
    QTest::newRow("TAVOLIN") << "INSERT INTO TAVOLIN (TOUROKUID, SATUEIBI) VALUES (NULL, CURRENT_TIMESTAMP)" << "TAVOLIN";
    QTest::newRow("SATUEISHA") << "INSERT INTO SATUEISHA (DISPORDER, SATUEISHA) VALUES (0, '山田')" << "SATUEISHA";
    QTest::newRow("THEME") << "INSERT INTO THEME (TOUROKUID, DISPORDER, THEME) VALUES (NULL, 0, '風景')" << "THEME";
    QTest::newRow("KEYWORD") << "INSERT INTO KEYWORD (DISPORDER, THEME, KEYWORD) VALUES (0, '風景', '山')" << "KEYWORD";
}
// clang-format on

void tst_CatalogueSchema::everyTableAssignsIdentifiers()
{
    QFETCH(QString, insert);
    QFETCH(QString, table);
    CatalogueFixture f;
    // The same insert runs twice, each time on a fresh Statement, so that there are two rows whose
    // identifiers can be compared.
    for (int i = 0; i < 2; ++i) {
        db::Statement s(*f.transaction);
        s.setSql(insert);
        s.execute();
    }
    // Requires exactly two rows, a non-null first identifier and two different values. A missing
    // insert, a null identifier or a repeated identifier fails here.
    const QVariantList ids = scalar(f, QStringLiteral("SELECT TOUROKUID FROM %1 ORDER BY TOUROKUID").arg(table));
    QCOMPARE(ids.size(), 2);
    QVERIFY(!ids[0].isNull());
    QVERIFY(ids[0].toInt() != ids[1].toInt());
}

void tst_CatalogueSchema::refusesToOverwrite()
{
    CatalogueFixture f;
    // Closing commits the fixture's connection before the size is taken, so the recorded size is
    // that of the finished file, which the second createCatalogue must leave unchanged.
    f.connection->close();
    const qint64 size = QFileInfo(f.path).size();
    try {
        createCatalogue(f.path);
        QFAIL("an existing file was overwritten");
    } catch (const db::DatabaseError& e) {
        // The thrown error must name the path it refused.
        QVERIFY(e.text().contains(f.path));
    }
    QCOMPARE(QFileInfo(f.path).size(), size);

    // A plain file that is no catalogue is left alone as well.
    const QString other = f.dir.filePath("notes.txt");
    // A file that is not a catalogue must also make createCatalogue throw and must keep its bytes,
    // so the refusal does not depend on what the file holds.
    QFile file(other);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("keep me");
    file.close();
    QVERIFY_THROWS_EXCEPTION(db::DatabaseError, createCatalogue(other));
    // The same QFile is reopened for reading to check that the exact bytes are still there.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("keep me"));
}

QTEST_GUILESS_MAIN(tst_CatalogueSchema)
#include "tst_catalogueschema.moc"

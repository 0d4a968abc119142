/*
 * Builds and runs the statements that create an empty catalogue, locally or on a server. Both
 * creators set the name and parameters on a fresh connection and then call createSchema, which
 * creates the database and runs each statement of catalogueDdl() in one transaction. A
 * commit-retaining after each statement makes every object visible to the next. The server path
 * then creates the catalogue role when RDB$ROLES lacks it and runs catalogueGrants() through the
 * same transaction.
 */
#include "catalogue/CatalogueSchema.h"
#include "catalogue/ConnectionParameters.h"
#include "db/Connection.h"
#include "db/DatabaseError.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QFileInfo>

namespace {

// Each table gets GEN_<table> and <table>_BI filling TOUROKUID when null.
QStringList identityFor(const QString& table)
{
    // For "THEME" this gives GEN_THEME and a trigger THEME_BI that draws the next generator value
    // only when an insert leaves TOUROKUID null, so a row inserted with an explicit id keeps it.
    return {
        QStringLiteral("CREATE GENERATOR GEN_%1").arg(table),
        QStringLiteral("CREATE TRIGGER %1_BI FOR %1 ACTIVE BEFORE INSERT POSITION 0 AS\n"
                       "BEGIN\n"
                       "  IF (NEW.TOUROKUID IS NULL) THEN\n"
                       "    NEW.TOUROKUID = NEXT VALUE FOR GEN_%1;\n"
                       "END")
            .arg(table),
    };
}

const QStringList& catalogueTables()
{
    // One list drives both the identity statements and the grants, so a table named here gets its
    // generator, trigger and rights together. The static list is built once and the same object is
    // returned on every call.
    static const QStringList tables
        = {QStringLiteral("TAVOLIN"), QStringLiteral("SATUEISHA"), QStringLiteral("THEME"), QStringLiteral("KEYWORD")};
    return tables;
}

void execute(db::Transaction& transaction, const QString& sql)
{
    db::Statement statement(transaction);
    statement.setSql(sql);
    statement.execute();
    // DDL takes effect for later statements only once committed.
    transaction.commitRetaining();
}

// Creates the database named by the connection and the catalogue's tables in
// it; the connection stays open.
void createSchema(db::Connection& connection, db::Transaction& transaction)
{
    // Creates the database named on the connection with UNICODE_FSS as its default character set,
    // so the name and parameters must be set before this call.
    connection.createDatabase(QStringLiteral("UNICODE_FSS"));
    // Order matters: every table precedes its index and all tables precede the triggers that name
    // them, each statement committed before the next runs.
    for (const QString& sql : catalogueDdl())
        execute(transaction, sql);
}

bool roleExists(db::Transaction& transaction, const QString& role)
{
    db::Statement statement(transaction);
    statement.setSql(QStringLiteral("SELECT 1 FROM RDB$ROLES WHERE RDB$ROLE_NAME = ?"));
    statement.setParam(0, role);
    statement.execQuery();
    // True when the query yields at least one row; the statement is closed before the result is
    // returned.
    const bool found = !statement.eof();
    statement.close();
    return found;
}

} // namespace

QStringList catalogueDdl()
{
    // TAVOLIN and KEYWORD have a primary key on TOUROKUID, while SATUEISHA and THEME have none.
    // Each table gets one index, on SATUEIBI or DISPORDER, the columns the datasets order by.
    QStringList ddl = {
        QStringLiteral("CREATE TABLE TAVOLIN (\n"
                       "  TOUROKUID INTEGER NOT NULL,\n"
                       "  SATUEIBI TIMESTAMP NOT NULL,\n"
                       "  SATUEISHA VARCHAR(80),\n"
                       "  SATUEITI VARCHAR(80),\n"
                       "  THEME VARCHAR(80),\n"
                       "  KEYWORD VARCHAR(80),\n"
                       "  TITLE VARCHAR(80),\n"
                       "  HOZONBI DATE,\n"
                       "  SATUEIYOUSI BLOB SUB_TYPE 1,\n"
                       "  GAZOU BLOB SUB_TYPE 0,\n"
                       "  DIRNAME VARCHAR(256),\n"
                       "  FILENAME VARCHAR(80),\n"
                       "  MAKER VARCHAR(80),\n"
                       "  CAMERA VARCHAR(80),\n"
                       "  OUBOSAKI VARCHAR(80),\n"
                       "  OUBOBI DATE,\n"
                       "  OUBOTHEME VARCHAR(80),\n"
                       "  OUBOTITLE VARCHAR(80),\n"
                       "  SIMEKIRIBI DATE,\n"
                       "  BIKOU BLOB SUB_TYPE 1,\n"
                       "  OKINIIRI SMALLINT,\n"
                       "  JUUYOU SMALLINT,\n"
                       "  OUBOSAKUHINKA SMALLINT,\n"
                       "  REGISTRANT VARCHAR(31),\n"
                       "  CONSTRAINT PK_TAVOLIN PRIMARY KEY (TOUROKUID)\n"
                       ")"),
        QStringLiteral("CREATE INDEX SATUEIBI_IDX ON TAVOLIN (SATUEIBI)"),
        QStringLiteral("CREATE TABLE SATUEISHA (\n"
                       "  TOUROKUID INTEGER NOT NULL,\n"
                       "  DISPORDER SMALLINT,\n"
                       "  SATUEISHA VARCHAR(40) NOT NULL\n"
                       ")"),
        QStringLiteral("CREATE INDEX SATUEISHA_DISPORDER_IDX ON SATUEISHA (DISPORDER)"),
        QStringLiteral("CREATE TABLE THEME (\n"
                       "  TOUROKUID INTEGER NOT NULL,\n"
                       "  DISPORDER SMALLINT,\n"
                       "  THEME VARCHAR(40) NOT NULL\n"
                       ")"),
        QStringLiteral("CREATE INDEX THEME_DISPORDER_IDX ON THEME (DISPORDER)"),
        QStringLiteral("CREATE TABLE KEYWORD (\n"
                       "  TOUROKUID INTEGER NOT NULL,\n"
                       "  DISPORDER SMALLINT,\n"
                       "  THEME VARCHAR(40) NOT NULL,\n"
                       "  KEYWORD VARCHAR(40) NOT NULL,\n"
                       "  CONSTRAINT PK_KEYWORD PRIMARY KEY (TOUROKUID)\n"
                       ")"),
        QStringLiteral("CREATE INDEX KEYWORD_DISPORDR_IDX ON KEYWORD (DISPORDER)"),
    };
    // The generators and triggers come after every table, since each trigger is declared FOR its
    // table.
    for (const QString& table : catalogueTables())
        ddl += identityFor(table);
    return ddl;
}

QString catalogueUserRole()
{
    return QStringLiteral("QUILLMOOR_USER");
}

QStringList catalogueGrants()
{
    QStringList grants;
    // Two grants per table, eight statements for the four tables, for example USAGE on GEN_TAVOLIN
    // to the catalogue role.
    for (const QString& table : catalogueTables()) {
        grants
            << QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON %1 TO ROLE %2").arg(table, catalogueUserRole());
        grants << QStringLiteral("GRANT USAGE ON GENERATOR GEN_%1 TO ROLE %2").arg(table, catalogueUserRole());
    }
    return grants;
}

void createCatalogue(const QString& path)
{
    // The check happens before any connection is made, so an existing file at path is neither
    // opened nor changed.
    if (QFileInfo::exists(path))
        throw db::DatabaseError(
            QStringLiteral("ファイル %1 は既にあります。既存のファイルは上書きしません。").arg(path));
    db::Connection connection;
    connection.setDatabaseName(path);
    // A local catalogue is created with the same fixed parameters the program later opens it with.
    connection.setParameters(catalogueConnectionParameters());
    db::Transaction transaction(connection);
    createSchema(connection, transaction);
    // The final DDL statement is already committed by execute's commit-retaining before the
    // connection closes.
    connection.close();
}

void createServerCatalogue(const QString& name, const db::Connection::Parameters& administrator)
{
    db::Connection connection;
    connection.setDatabaseName(name);
    connection.setParameters(administrator);
    db::Transaction transaction(connection);
    createSchema(connection, transaction);
    // A role left by an earlier catalogue on the same server is reused rather than created twice.
    if (!roleExists(transaction, catalogueUserRole()))
        execute(transaction, QStringLiteral("CREATE ROLE %1").arg(catalogueUserRole()));
    // The grants run only after the tables, generators and role they name exist.
    for (const QString& sql : catalogueGrants())
        execute(transaction, sql);
    connection.close();
}

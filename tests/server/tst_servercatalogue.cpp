// A catalogue on the tests' Firebird server: made by quillmoor-catalogue as
// the server's administrator with the same schema as a local catalogue, used
// through the role QUILLMOOR_USER by a user that holds nothing else, refused
// to a user without the role, and still there after the server restarted.
#include "ServerFixture.h"
#include "catalogue/CatalogueSchema.h"
#include "db/DatabaseError.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The member is granted the catalogue role in initTestCase and in catalogueOutlivesARestart. The
// outsider is created but never granted it, so these two name and password pairs drive the allowed
// cases and the refused cases.
const QString kMember = QStringLiteral("QM_CATALOGUE_MEMBER");
const QString kMemberPassword = QStringLiteral("member-pw");
const QString kOutsider = QStringLiteral("QM_CATALOGUE_OUTSIDER");
const QString kOutsiderPassword = QStringLiteral("outsider-pw");

// finished stays false and exitCode stays -1 when the tool did not end normally in time. That is
// how runTool's empty return is told apart from a real exit.
struct ToolRun
{
    bool finished = false;
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs quillmoor-catalogue create name with ISC_USER and ISC_PASSWORD as
// given (unset when null).
ToolRun runTool(const QString& name, const QString& user, const QString& password)
{
    // Both variables are removed first, so values inherited from the shell running the tests never
    // reach the tool. A null argument leaves a variable absent, but an empty non-null string is
    // still inserted; the "empty ISC_PASSWORD" row depends on that difference.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("ISC_USER"));
    env.remove(QStringLiteral("ISC_PASSWORD"));
    if (!user.isNull())
        env.insert(QStringLiteral("ISC_USER"), user);
    if (!password.isNull())
        env.insert(QStringLiteral("ISC_PASSWORD"), password);
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(CATALOGUE_TOOL), {QStringLiteral("create"), name});
    // A run longer than 60 seconds or a crash returns a default ToolRun. Callers then see finished
    // as false, and an exit code is read only after a normal exit.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return {};
    // Both streams are read only after the process has ended. They are decoded as UTF-8 because
    // the tests compare the tool's Japanese messages literally.
    return {
        true, p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// One connection with one transaction, closed (committing) at the end.
struct Session
{
    db::Connection connection;
    std::unique_ptr<db::Transaction> transaction;

    // The connection is opened before the transaction is built on it. A failure in open throws out
    // of the constructor, which catalogueOutlivesARestart relies on to see that a stopped server
    // refuses a session.
    Session(const QString& name, const db::Connection::Parameters& parameters)
    {
        connection.setDatabaseName(name);
        connection.setParameters(parameters);
        connection.open();
        transaction = std::make_unique<db::Transaction>(connection);
    }
    // An exception from close is swallowed so the destructor never throws, even while a failed
    // check is unwinding the stack. The transaction member is destroyed only after this body has
    // run.
    ~Session()
    {
        try {
            connection.close();
        } catch (...) {
        }
    }

    // Every row's first column.
    QVariantList column(const QString& sql, const QVariantList& params = {})
    {
        // Each call makes a new statement on the session's single transaction, so reads see the
        // session's own uncommitted changes. Parameters are bound by position, with index 0 for
        // the first '?'.
        db::Statement s(*transaction);
        s.setSql(sql);
        for (int i = 0; i < params.size(); ++i)
            s.setParam(i, params[i]);
        QVariantList out;
        // Only column 0 of each row is kept. A query with no rows gives an empty list, which
        // memberWorksInEveryTable compares against after its delete.
        for (s.execQuery(); !s.eof(); s.next())
            out << s.value(0);
        s.close();
        return out;
    }

    // Runs a statement; the first returned column when it has RETURNING.
    QVariant execute(const QString& sql, const QVariantList& params = {})
    {
        db::Statement s(*transaction);
        s.setSql(sql);
        for (int i = 0; i < params.size(); ++i)
            s.setParam(i, params[i]);
        s.execute();
        // A statement without RETURNING gives a row with no columns, so an invalid QVariant comes
        // back. Calling toInt on that yields 0.
        return s.row().count() > 0 ? s.value(0) : QVariant();
    }

    // What defines a catalogue, as text lines to compare: the columns, the
    // indexes, the triggers and generators, the default character set.
    QStringList schemaOutline()
    {
        // Each query sorts its own text lines, and the sections are appended in a fixed order. Two
        // outlines are therefore equal only when the columns, indexes, triggers, generators and
        // character set all agree.
        QStringList lines;
        // Each line has the form relation.field:type:subtype:length:notnull:position. COALESCE
        // turns a null sub-type, length or null flag into 0, because a concatenation with NULL is
        // NULL and would lose the whole line.
        for (const QVariant& v :
            column(QStringLiteral(
                "SELECT TRIM(RF.RDB$RELATION_NAME) || '.' || TRIM(RF.RDB$FIELD_NAME) || ':' || F.RDB$FIELD_TYPE || ':' "
                "|| COALESCE(F.RDB$FIELD_SUB_TYPE, 0) || ':' || COALESCE(F.RDB$CHARACTER_LENGTH, 0) || ':' "
                "|| COALESCE(RF.RDB$NULL_FLAG, 0) || ':' || RF.RDB$FIELD_POSITION "
                "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                "WHERE COALESCE(RF.RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1")))
            lines << v.toString();
        // System indexes and names starting with RDB$ are left out, so only named indexes are
        // compared. An index over several columns gives one line per segment.
        for (const QVariant& v : column(QStringLiteral(
                 "SELECT 'index ' || TRIM(I.RDB$INDEX_NAME) || ' ' || TRIM(I.RDB$RELATION_NAME) || ' ' "
                 "|| TRIM(S.RDB$FIELD_NAME) || ' ' || COALESCE(I.RDB$UNIQUE_FLAG, 0) "
                 "FROM RDB$INDICES I JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
                 "WHERE COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0 AND I.RDB$INDEX_NAME NOT STARTING WITH 'RDB$' ORDER BY 1")))
            lines << v.toString();
        for (const QVariant& v : column(
                 QStringLiteral("SELECT 'trigger ' || TRIM(RDB$TRIGGER_NAME) || ' ' || TRIM(RDB$RELATION_NAME) || ' ' "
                                "|| RDB$TRIGGER_TYPE || ' ' || RDB$TRIGGER_INACTIVE FROM RDB$TRIGGERS "
                                "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1")))
            lines << v.toString();
        for (const QVariant& v :
            column(QStringLiteral("SELECT 'generator ' || TRIM(RDB$GENERATOR_NAME) FROM "
                                  "RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1")))
            lines << v.toString();
        // MON$DATABASE has a single row, so the cross join appends the SQL dialect to one charset
        // line.
        for (const QVariant& v :
            column(QStringLiteral("SELECT 'charset ' || TRIM(RDB$CHARACTER_SET_NAME) || ' dialect ' || MON$SQL_DIALECT "
                                  "FROM RDB$DATABASE CROSS JOIN MON$DATABASE")))
            lines << v.toString();
        return lines;
    }
};

} // namespace

// The fixture is a member, so every case runs against one server. The users created in
// initTestCase remain for all later slots.
class tst_ServerCatalogue : public QObject
{
    Q_OBJECT

    ServerFixture server;
    // One catalogue made by the tool for the cases that only use it.
    QString shared;

private slots:
    void initTestCase();
    void toolCreatesTheSchemaAndTheRole();
    void toolKeepsAnExistingCatalogue();
    void toolRefuses_data();
    void toolRefuses();
    void memberWorksInEveryTable_data();
    void memberWorksInEveryTable();
    void othersAreRefused_data();
    void othersAreRefused();
    void catalogueOutlivesARestart();
};

// This runs once before every case. memberWorksInEveryTable and othersAreRefused both use the
// shared catalogue and the member's grant made here, and neither creates its own.
void tst_ServerCatalogue::initTestCase()
{
    QVERIFY2(server.ready(), qPrintable(server.problem));
    server.createUser(kMember, kMemberPassword);
    server.createUser(kOutsider, kOutsiderPassword);
    shared = server.freshDatabaseName();
    const ToolRun run = runTool(shared, server.administratorName, server.administratorPassword);
    QVERIFY2(run.finished && run.exitCode == 0, qPrintable(run.err));
    // A successful run must name the database it made and print a GRANT line for the role.
    QVERIFY2(run.out.contains(QStringLiteral("空のカタログを作成しました: ") + shared), qPrintable(run.out));
    QVERIFY2(run.out.contains(QStringLiteral("GRANT QUILLMOOR_USER TO")), qPrintable(run.out));
    // Only the member is granted the role here. The outsider never gets it, which is what
    // separates the two users in later cases.
    server.runAsAdministrator(shared, {QStringLiteral("GRANT %1 TO %2").arg(catalogueUserRole(), kMember)});
}

void tst_ServerCatalogue::toolCreatesTheSchemaAndTheRole()
{
    Session onServer(shared, server.administrator());
    // The same schema as a local catalogue made through the embedded engine.
    QTemporaryDir dir;
    const QString local = dir.filePath(QStringLiteral("local.fdb"));
    // The local file is made through the embedded engine, so its outline serves as the expected
    // schema for the server's catalogue.
    createCatalogue(local);
    QStringList expected;
    {
        db::Connection::Parameters embedded;
        // Only a password is set for the embedded session; the user name keeps the Parameters
        // default.
        embedded.password = QStringLiteral("any");
        // The enclosing braces end this session, detaching the local file, once its outline has
        // been copied out.
        Session onFile(local, embedded);
        expected = onFile.schemaOutline();
    }
    QCOMPARE(onServer.schemaOutline(), expected);

    // Exactly one role row with this name must exist after the tool ran.
    QCOMPARE(onServer.column(QStringLiteral("SELECT TRIM(RDB$ROLE_NAME) FROM RDB$ROLES WHERE RDB$ROLE_NAME = ?"),
                 {catalogueUserRole()}),
        QVariantList{catalogueUserRole()});
    // The role's rights, and nothing more: S, I, U, D on each table, G
    // (usage) on each generator.
    QStringList rights;
    // COALESCE on the grant option makes a right granted without it read ':0', matching the
    // expected lines.
    for (const QVariant& v :
        onServer.column(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) || ':' || TRIM(RDB$PRIVILEGE) || ':' "
                                       "|| COALESCE(RDB$GRANT_OPTION, 0) FROM RDB$USER_PRIVILEGES "
                                       "WHERE RDB$USER = ? AND RDB$USER_TYPE = 13 ORDER BY 1"),
            {catalogueUserRole()}))
        rights << v.toString();
    QStringList expectedRights;
    // Four tables, each with four table rights plus G on its generator, give 20 lines. The list is
    // sorted so it matches the order of the query's ORDER BY 1 on the same strings.
    for (const char* table : {"KEYWORD", "SATUEISHA", "TAVOLIN", "THEME"}) {
        for (const char* privilege : {"D", "I", "S", "U"})
            expectedRights << QStringLiteral("%1:%2:0").arg(QLatin1String(table), QLatin1String(privilege));
        expectedRights << QStringLiteral("GEN_%1:G:0").arg(QLatin1String(table));
    }
    expectedRights.sort();
    QCOMPARE(rights, expectedRights);
}

// A second create on the same name leaves the first catalogue and its rows
// as they were.
void tst_ServerCatalogue::toolKeepsAnExistingCatalogue()
{
    // A fresh name keeps this case away from the shared catalogue.
    const QString name = server.freshDatabaseName();
    QCOMPARE(runTool(name, server.administratorName, server.administratorPassword).exitCode, 0);
    // This row is what later shows that the second create left the data alone.
    server.runAsAdministrator(name, {QStringLiteral("INSERT INTO THEME (THEME) VALUES ('残る')")});
    const ToolRun again = runTool(name, server.administratorName, server.administratorPassword);
    QCOMPARE(again.exitCode, 1);
    QVERIFY2(again.err.startsWith(QStringLiteral("quillmoor-catalogue: ")), qPrintable(again.err));
    QVERIFY(again.out.isEmpty());
    Session s(name, server.administrator());
    QCOMPARE(s.column(QStringLiteral("SELECT THEME FROM THEME")), QVariantList{QStringLiteral("残る")});
}

// clang-format off
void tst_ServerCatalogue::toolRefuses_data()
{
    QTest::addColumn<QString>("user");     // "<admin>" for the administrator's
    QTest::addColumn<QString>("password"); // "<admin>" likewise
    QTest::addColumn<QString>("message");
    const QString noCredentials = QStringLiteral("環境変数 ISC_USER と ISC_PASSWORD に指定してください。");
    QTest::newRow("no ISC_USER")        << QString()          << QStringLiteral("<admin>") << noCredentials;
    QTest::newRow("no ISC_PASSWORD")    << QStringLiteral("<admin>") << QString()          << noCredentials;
    // A null QString removes the variable, while this empty literal sets it to an empty value.
    // Both must give the same message.
    QTest::newRow("empty ISC_PASSWORD") << QStringLiteral("<admin>") << QStringLiteral("")  << noCredentials;
    // Only the word "password" is expected, as part of the server's refusal text.
    QTest::newRow("wrong password")     << QStringLiteral("<admin>") << QStringLiteral("not-it") << QStringLiteral("password");
    QTest::newRow("not an administrator") << kOutsider << kOutsiderPassword << QStringLiteral("no permission for CREATE access");
}
// clang-format on

void tst_ServerCatalogue::toolRefuses()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, message);
    // The "<admin>" marker is replaced with the fixture's administrator credentials.
    if (user == QLatin1String("<admin>"))
        user = server.administratorName;
    if (password == QLatin1String("<admin>"))
        password = server.administratorPassword;
    const QString name = server.freshDatabaseName();
    const ToolRun run = runTool(name, user, password);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.startsWith(QStringLiteral("quillmoor-catalogue: ")), qPrintable(run.err));
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    // Exactly one newline means the whole refusal is a single line.
    QCOMPARE(run.err.count(u'\n'), 1);
    QVERIFY(run.out.isEmpty());
    // A refused run must leave no database file behind.
    QVERIFY(!server.databaseFileExists(name));
}

// clang-format off
void tst_ServerCatalogue::memberWorksInEveryTable_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("required"); // columns besides the text column that a row needs
    QTest::addColumn<QString>("values");
    QTest::addColumn<QString>("text");     // the column read, changed and read again
    QTest::newRow("TAVOLIN")   << "TAVOLIN"   << "SATUEIBI, "  << "TIMESTAMP '2024-05-01 10:00:00', " << "TITLE";
    QTest::newRow("SATUEISHA") << "SATUEISHA" << ""            << ""                                   << "SATUEISHA";
    QTest::newRow("THEME")     << "THEME"     << ""            << ""                                   << "THEME";
    QTest::newRow("KEYWORD")   << "KEYWORD"   << "THEME, "     << "'風景', "                           << "KEYWORD";
}
// clang-format on

// A user whose only right is the role: rows added (the trigger taking the
// identifier from the generator), read, changed and deleted, and the
// generator read directly.
void tst_ServerCatalogue::memberWorksInEveryTable()
{
    QFETCH(QString, table);
    QFETCH(QString, required);
    QFETCH(QString, values);
    QFETCH(QString, text);
    // The session asks for the role when it attaches. The next check confirms the server actually
    // applied it.
    Session member(shared, ServerFixture::user(kMember, kMemberPassword, catalogueUserRole()));
    QCOMPARE(member.column(QStringLiteral("SELECT TRIM(CURRENT_ROLE) FROM RDB$DATABASE")),
        QVariantList{catalogueUserRole()});
    // For KEYWORD this becomes INSERT INTO KEYWORD (THEME, KEYWORD) VALUES ('風景', ?) RETURNING
    // TOUROKUID. For THEME, the empty required and values parts give INSERT INTO THEME (THEME)
    // VALUES (?) RETURNING TOUROKUID.
    const QString insert = QStringLiteral("INSERT INTO %1 (%2%3) VALUES (%4?) RETURNING TOUROKUID");
    const int first = member.execute(insert.arg(table, required, text, values), {QStringLiteral("一")}).toInt();
    const int second = member.execute(insert.arg(table, required, text, values), {QStringLiteral("二")}).toInt();
    // Both identifiers come from the generator through the trigger, so the second must be larger
    // than the first.
    QVERIFY2(first > 0 && second > first, qPrintable(QStringLiteral("%1, %2").arg(first).arg(second)));
    const QString select = QStringLiteral("SELECT %1 FROM %2 WHERE TOUROKUID = ?").arg(text, table);
    QCOMPARE(member.column(select, {first}), QVariantList{QStringLiteral("一")});

    member.execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE TOUROKUID = ?").arg(table, text), {"改", first});
    QCOMPARE(member.column(select, {first}), QVariantList{QStringLiteral("改")});
    member.execute(QStringLiteral("DELETE FROM %1 WHERE TOUROKUID = ?").arg(table), {first});
    QCOMPARE(member.column(select, {first}), QVariantList{});

    // Reading the generator directly needs the usage right. Its value must exceed second because
    // both inserts already drew from it.
    const QVariantList next
        = member.column(QStringLiteral("SELECT NEXT VALUE FOR GEN_%1 FROM RDB$DATABASE").arg(table));
    QCOMPARE(next.size(), 1);
    QVERIFY(next[0].toLongLong() > second);
    // The administrator's session opens while the member's is still alive. Without this commit,
    // the administrator would not see the member's uncommitted changes.
    member.transaction->commit();

    // What the member changed is there for the others.
    Session administrator(shared, server.administrator());
    // Only "二" remains, because the row holding "一" and later "改" was deleted.
    QCOMPARE(administrator.column(QStringLiteral("SELECT %1 FROM %2 ORDER BY TOUROKUID").arg(text, table)),
        QVariantList{QStringLiteral("二")});
    // This clears the table this data row used in the shared catalogue.
    administrator.execute(QStringLiteral("DELETE FROM %1").arg(table));
}

// clang-format off
void tst_ServerCatalogue::othersAreRefused_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("sql");
    const QString role = catalogueUserRole();
    // A null role attaches with no role. The other rows ask for the catalogue role, which the
    // outsider was never granted.
    QTest::newRow("read, no role")                << QString() << "SELECT COUNT(*) FROM TAVOLIN";
    QTest::newRow("read, role not granted")       << role      << "SELECT COUNT(*) FROM THEME";
    QTest::newRow("add, role not granted")        << role      << "INSERT INTO SATUEISHA (SATUEISHA) VALUES ('x')";
    QTest::newRow("change, role not granted")     << role      << "UPDATE KEYWORD SET KEYWORD = 'x'";
    QTest::newRow("delete, role not granted")     << role      << "DELETE FROM TAVOLIN";
    QTest::newRow("generator, role not granted")  << role      << "SELECT NEXT VALUE FOR GEN_TAVOLIN FROM RDB$DATABASE";
}
// clang-format on

// A user of the server without the role: let in (any user of a server may
// attach) but refused every table and generator, whatever role is asked for.
void tst_ServerCatalogue::othersAreRefused()
{
    QFETCH(QString, role);
    QFETCH(QString, sql);
    // The session is opened outside the try block, so a failure to attach fails the case instead
    // of counting as a refusal.
    Session outsider(shared, ServerFixture::user(kOutsider, kOutsiderPassword, role));
    try {
        // SELECT statements go through column because they return rows; the others go through
        // execute.
        if (sql.startsWith(QLatin1String("SELECT")))
            outsider.column(sql);
        else
            outsider.execute(sql);
        QFAIL("the statement was allowed");
    } catch (const db::DatabaseError& e) {
        // A DatabaseError counts as a refusal only when its text says "no permission"; any other
        // error fails the case.
        QVERIFY2(e.text().contains(QLatin1String("no permission")), qPrintable(e.text()));
    }
}

void tst_ServerCatalogue::catalogueOutlivesARestart()
{
    const QString name = server.freshDatabaseName();
    QCOMPARE(runTool(name, server.administratorName, server.administratorPassword).exitCode, 0);
    // The new database needs its own grant, because the one made in initTestCase applies only to
    // the shared catalogue.
    server.runAsAdministrator(name, {QStringLiteral("GRANT %1 TO %2").arg(catalogueUserRole(), kMember)});
    const auto member = ServerFixture::user(kMember, kMemberPassword, catalogueUserRole());
    int before = 0;
    {
        // The braces close this session before the server stops.
        Session s(name, member);
        before = s.execute(QStringLiteral("INSERT INTO THEME (THEME) VALUES ('夜景') RETURNING TOUROKUID")).toInt();
    }

    QVERIFY2(server.stop(), qPrintable(server.problem));
    // While the server is stopped, opening a session throws DatabaseError.
    QVERIFY_THROWS_EXCEPTION(db::DatabaseError, Session(name, member));
    QVERIFY2(server.start(), qPrintable(server.problem));

    Session s(name, member);
    QCOMPARE(s.column(QStringLiteral("SELECT THEME FROM THEME")), QVariantList{QStringLiteral("夜景")});
    // A larger identifier shows that the generator's value survived the restart.
    const int after = s.execute(QStringLiteral("INSERT INTO THEME (THEME) VALUES ('星') RETURNING TOUROKUID")).toInt();
    QVERIFY(after > before);
}

QTEST_GUILESS_MAIN(tst_ServerCatalogue)
#include "tst_servercatalogue.moc"

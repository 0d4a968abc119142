#include "catalogue/DTMTavolin.h"
#include "core/DataLocation.h"
#include "core/ProgramValues.h"
#include "core/SettingsStore.h"
#include "catalogue/CatalogueColumns.h"
#include "catalogue/CatalogueFields.h"
#include "catalogue/CatalogueOpenError.h"
#include "catalogue/ConnectionParameters.h"
#include "catalogue/ConnectionWarning.h"
#include "catalogue/KeywordCondition.h"
#include "catalogue/RecordPositionView.h"
#include "catalogue/ServerLogin.h"
#include "db/DatabaseName.h"
#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "core/MessageService.h"

TDTMTavolin::TDTMTavolin(ProgramValues& values, MessageService& messages, QObject* parent)
    : QObject(parent)
    , IBDbTavolin(new db::Connection(this))
    , IBTranTavolin(new db::Transaction(*IBDbTavolin, this))
    , IBTableTavolin(new db::Dataset(*IBTranTavolin, catalogue::table::TAVOLIN, this))
    , IBTableSatueisha(new db::Dataset(*IBTranTavolin, catalogue::table::SATUEISHA, this))
    , IBTableTheme(new db::Dataset(*IBTranTavolin, catalogue::table::THEME, this))
    , IBTableKeyword(new db::Dataset(*IBTranTavolin, catalogue::table::KEYWORD, this))
    , IBTableKeyword4SetteiSentaku(new db::Dataset(*IBTranTavolin, catalogue::table::KEYWORD, this))
    , IBSQLGetRecNum(new db::Statement(*IBTranTavolin, this))
    , m_values(values)
    , m_messages(messages)
{
    IBTableTavolin->setFieldDefs(tavolinFields());
    IBTableTavolin->setOrderBy(catalogue::col::SATUEIBI);
    IBTableSatueisha->setFieldDefs(satueishaFields());
    IBTableSatueisha->setOrderBy(catalogue::col::DISPORDER);
    IBTableTheme->setFieldDefs(themeFields());
    IBTableTheme->setOrderBy(catalogue::col::DISPORDER);
    IBTableKeyword->setFieldDefs(keywordFields());
    IBTableKeyword4SetteiSentaku->setFieldDefs(keywordFields());
    // The settings dialog writes a theme's keywords in the user's order as
    // DISPORDER; listed by it, they come back in that order.
    IBTableKeyword4SetteiSentaku->setOrderBy(catalogue::col::DISPORDER);

    connect(IBTableTavolin, &db::Dataset::afterScroll, this, &TDTMTavolin::IBTablePhotoDispCount);
    auto forgetCount = [this] { m_totalCount.reset(); };
    // A post does not move the current row, but a new row changes the count
    // the label shows; on a server any post may come after other users'
    // inserts or deletes.
    connect(IBTableTavolin, &db::Dataset::afterPost, this, [this](bool inserted) {
        if (inserted || m_onServer) {
            m_totalCount.reset();
            IBTablePhotoDispCount();
        }
    });
    connect(IBTableTavolin, &db::Dataset::afterDelete, this, forgetCount);
    // A condition switch cannot change the table's total; a refresh renews it.
    connect(IBTableTavolin, &db::Dataset::refreshed, this, forgetCount);
    connect(IBDbTavolin, &db::Connection::aboutToClose, this, forgetCount);
}

TDTMTavolin::~TDTMTavolin()
{
    try {
        closeCatalogue();
    } catch (...) {
        // The connection's own end rolls back what could not be committed.
    }
}

void TDTMTavolin::DataModuleCreate()
{
    const QString name = SettingsStore().readText(
        QStringLiteral("Database"), QStringLiteral("Databasename"), defaultDatabasePath(m_values.dataFolder));
    try {
        attach(name);
        openDatasets(StartAt::LastRecord);
    } catch (const std::exception& e) {
        m_messages.warning(connectionWarning(e, db::isServerName(name)));
    }
}

QList<db::Dataset*> TDTMTavolin::datasets() const
{
    return {IBTableTavolin, IBTableSatueisha, IBTableTheme, IBTableKeyword, IBTableKeyword4SetteiSentaku};
}

bool TDTMTavolin::isCatalogueOpen() const
{
    return IBDbTavolin->isOpen();
}

void TDTMTavolin::attach(const QString& databaseName)
{
    closeCatalogue();
    IBDbTavolin->setDatabaseName(databaseName);
    const bool server = db::isServerName(databaseName);
    std::optional<ServerLogin> login;
    if (server) {
        login = serverLogin(databaseName, m_login);
        IBDbTavolin->setParameters(login->parameters);
    } else {
        IBDbTavolin->setParameters(catalogueConnectionParameters());
    }
    // On a server other users post too: each re-read must see what they
    // committed, and nobody waits long on a row another user holds.
    IBTranTavolin->setIsolation(
        server ? db::Transaction::Isolation::ReadCommitted : db::Transaction::Isolation::Snapshot);
    m_onServer = server;
    try {
        IBDbTavolin->open();
    } catch (const db::DatabaseError& e) {
        throw ECatalogueOpen(e);
    }
    if (login && login->fromDialog)
        rememberServerUser(login->parameters.userName);
}

void TDTMTavolin::openDatasets(StartAt at)
{
    // The windows hear of the catalogue whatever of it opened; they are told
    // after the error has left, never with it passing through their handlers.
    try {
        openEachDataset(at);
    } catch (...) {
        if (IBTableTavolin->isActive())
            emit catalogueOpened();
        throw;
    }
    emit catalogueOpened();
}

void TDTMTavolin::openEachDataset(StartAt at)
{
    IBTableTavolin->open();
    if (at == StartAt::LastRecord)
        IBTableTavolin->last();
    else
        IBTableTavolin->first();
    IBTableSatueisha->open();
    IBTableTheme->open();
    IBTableTheme->first();
    const QString theme = IBTableTheme->value(catalogue::col::THEME).toString();
    IBTableKeyword->setCondition(keywordCondition(theme));
    IBTableKeyword->setFiltered(true);
    IBTableKeyword->open();
    IBTableKeyword4SetteiSentaku->setCondition(keywordCondition(theme));
    IBTableKeyword4SetteiSentaku->setFiltered(false);
    IBTableKeyword4SetteiSentaku->open();
}

void TDTMTavolin::reattachIfLost()
{
    if (!m_onServer || !IBTableTavolin->isActive())
        return;
    if (IBDbTavolin->isOpen() && IBDbTavolin->ping())
        return;
    // Also when an earlier attempt left the connection closed: there are no
    // handles left to forget then.
    IBDbTavolin->reattach();
    m_totalCount.reset();
}

void TDTMTavolin::postPendingEdits()
{
    for (db::Dataset* ds : datasets())
        if (ds->isEditing())
            ds->post();
}

void TDTMTavolin::closeCatalogue()
{
    // After a server was lost and could not be attached again, the datasets
    // still hold its rows with the connection closed: they are closed too.
    if (!IBDbTavolin->isInUse())
        return;
    postPendingEdits();
    IBDbTavolin->close();
    emit catalogueClosed();
}

int TDTMTavolin::countTavolinRows()
{
    IBSQLGetRecNum->setSql(QStringLiteral("SELECT COUNT(*) FROM TAVOLIN"));
    IBSQLGetRecNum->execQuery();
    const int count = IBSQLGetRecNum->value(QStringLiteral("COUNT")).toInt();
    IBSQLGetRecNum->close();
    return count;
}

int TDTMTavolin::tavolinTotalCount()
{
    // Other users of a server catalogue add and delete rows at any time: a
    // count older than a few seconds is taken again.
    constexpr qint64 kServerCountAgeMs = 3000;
    if (m_totalCount && m_onServer && m_countAge.elapsed() > kServerCountAgeMs)
        m_totalCount.reset();
    if (!m_totalCount) {
        m_totalCount = countTavolinRows();
        m_countAge.start();
    }
    return *m_totalCount;
}

void TDTMTavolin::IBTablePhotoDispCount()
{
    if (!m_view)
        return;
    // Runs from the dataset's signals: a failed count (a lost server, say)
    // is told here, never thrown back through them.
    try {
        m_view->showRecordPosition(QStringLiteral("%1 / %2").arg(IBTableTavolin->recNo()).arg(tavolinTotalCount()));
        m_view->showContestPanel(IBTableTavolin->value(catalogue::col::OUBOSAKUHINKA).toInt() == 1);
    } catch (const std::exception& e) {
        m_messages.error(QString::fromUtf8(e.what()));
    }
}

#include "catalogue/DTMTavolin.h"
#include "core/DataLocation.h"
#include "core/ProgramValues.h"
#include "core/SettingsStore.h"
#include "catalogue/CatalogueFields.h"
#include "catalogue/ConnectionParameters.h"
#include "catalogue/ConnectionWarning.h"
#include "catalogue/KeywordCondition.h"
#include "catalogue/RecordPositionView.h"
#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "core/MessageService.h"

TDTMTavolin::TDTMTavolin(ProgramValues& values, const QStringList& arguments, MessageService& messages,
                         QObject* parent)
    : QObject(parent)
    , IBDbTavolin(new db::Connection(this))
    , IBTranTavolin(new db::Transaction(*IBDbTavolin, this))
    , IBTableTavolin(new db::Dataset(*IBTranTavolin, QStringLiteral("TAVOLIN"), this))
    , IBTableSatueisha(new db::Dataset(*IBTranTavolin, QStringLiteral("SATUEISHA"), this))
    , IBTableTheme(new db::Dataset(*IBTranTavolin, QStringLiteral("THEME"), this))
    , IBTableKeyword(new db::Dataset(*IBTranTavolin, QStringLiteral("KEYWORD"), this))
    , IBTableKeyword4SetteiSentaku(new db::Dataset(*IBTranTavolin, QStringLiteral("KEYWORD"), this))
    , IBSQLGetRecNum(new db::Statement(*IBTranTavolin, this))
    , m_values(values)
    , m_arguments(arguments)
    , m_messages(messages)
{
    IBDbTavolin->setParameters(catalogueConnectionParameters());

    IBTableTavolin->setFieldDefs(tavolinFields());
    IBTableTavolin->setOrderBy(QStringLiteral("SATUEIBI"));
    IBTableSatueisha->setFieldDefs(satueishaFields());
    IBTableSatueisha->setOrderBy(QStringLiteral("DISPORDER"));
    IBTableTheme->setFieldDefs(themeFields());
    IBTableTheme->setOrderBy(QStringLiteral("DISPORDER"));
    IBTableKeyword->setFieldDefs(keywordFields());
    IBTableKeyword4SetteiSentaku->setFieldDefs(keywordFields());

    connect(IBTableTavolin, &db::Dataset::afterScroll, this, &TDTMTavolin::IBTablePhotoDispCount);
    auto forgetCount = [this] { m_totalCount.reset(); };
    // A post does not move the current row, but a new row changes the count
    // the label shows.
    connect(IBTableTavolin, &db::Dataset::afterPost, this, [this](bool inserted) {
        if (inserted) {
            m_totalCount.reset();
            IBTablePhotoDispCount();
        }
    });
    connect(IBTableTavolin, &db::Dataset::afterDelete, this, forgetCount);
    // A condition switch cannot change the table's total; a refresh renews it.
    connect(IBTableTavolin, &db::Dataset::refreshed, this, forgetCount);
    connect(IBDbTavolin, &db::Connection::aboutToClose, this, forgetCount);

    DataModuleCreate();
}

TDTMTavolin::~TDTMTavolin()
{
    // The datasets and statements hang on the connection: let them go first,
    // then close, which commits the transaction.
    try {
        IBDbTavolin->close();
    } catch (...) {
    }
}

void TDTMTavolin::DataModuleCreate()
{
    determineDataFolder(m_values, m_arguments, qEnvironmentVariable("HOME"), m_messages);
    try {
        openCatalogue();
    } catch (const std::exception& e) {
        m_messages.warning(connectionWarning(e));
    }
}

void TDTMTavolin::openCatalogue()
{
    const SettingsStore settings;
    IBDbTavolin->close();
    IBDbTavolin->setDatabaseName(settings.readText(QStringLiteral("Database"), QStringLiteral("Databasename"),
                                                   defaultDatabasePath(m_values.dataFolder)));
    IBDbTavolin->open();
    IBTableTavolin->open();
    IBTableTavolin->last();
    IBTableSatueisha->open();
    IBTableTheme->open();
    IBTableTheme->first();
    const QString theme = IBTableTheme->value(QStringLiteral("THEME")).toString();
    IBTableKeyword->setCondition(keywordCondition(theme));
    IBTableKeyword->setFiltered(true);
    IBTableKeyword->open();
    IBTableKeyword4SetteiSentaku->setCondition(keywordCondition(theme));
    IBTableKeyword4SetteiSentaku->setFiltered(false);
    IBTableKeyword4SetteiSentaku->open();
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
    if (!m_totalCount)
        m_totalCount = countTavolinRows();
    return *m_totalCount;
}

void TDTMTavolin::IBTablePhotoDispCount()
{
    if (!m_view)
        return;
    m_view->showRecordPosition(QStringLiteral("%1 / %2").arg(IBTableTavolin->recNo()).arg(tavolinTotalCount()));
    m_view->showContestPanel(IBTableTavolin->value(QStringLiteral("OUBOSAKUHINKA")).toInt() == 1);
}

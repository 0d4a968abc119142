#include "bench/server/ServerFigures.h"
#include "bench/catalogue/BareFetch.h"
#include "bench/catalogue/NavigationSteps.h"
#include "bench/catalogue/Timing.h"
#include "catalogue/DTMTavolin.h"
#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/Transaction.h"

namespace {

constexpr double kOpenTarget = 1.3;
constexpr double kNavigationTarget = 2.0;

} // namespace

Figure serverOpenAndLastFigure(TDTMTavolin& module, int runs)
{
    db::Dataset& ds = *module.IBTableTavolin;
    const QString name = module.IBDbTavolin->databaseName();
    const db::Connection::Parameters login = module.IBDbTavolin->parameters();
    const db::Transaction::Isolation isolation = module.IBTranTavolin->isolation();
    const QString sql = ds.selectSql();

    int bareRows = 0;
    // What the attach weighs, and the fetch alone on the module's connection
    // just opened by the measured side: timed in the same runs, so that they
    // compare with both sides.
    QList<double> attachMs;
    QList<double> fetchMs;
    const PairedTimes t = timeAlternately(
        runs,
        [&](int run) {
            db::Connection connection;
            connection.setDatabaseName(name);
            connection.setParameters(login);
            db::Transaction transaction(connection);
            transaction.setIsolation(isolation);
            double attached = 0;
            const double ms = timeMs([&] {
                attached = timeMs([&] { connection.open(); });
                bareRows = bareFetch(transaction, sql);
            });
            connection.close();
            const double fetched = timeMs([&] { bareFetch(*module.IBTranTavolin, sql); });
            if (run >= 0) {
                attachMs << attached;
                fetchMs << fetched;
            }
            return ms;
        },
        [&](int) {
            module.closeCatalogue();
            return timeMs([&] {
                module.attach(name);
                module.openDatasets(TDTMTavolin::StartAt::LastRecord);
            });
        });
    expect(ds.recordCount() == bareRows && ds.recNo() == bareRows,
        QStringLiteral("server-open-and-last: the dataset holds %1 rows at %2, the bare fetch %3")
            .arg(ds.recordCount())
            .arg(ds.recNo())
            .arg(bareRows));
    return timedFigure(QStringLiteral("server-open-and-last"), kOpenTarget, t,
        QStringLiteral("attach + openDatasets(LastRecord) of %1 rows over %2").arg(bareRows).arg(name),
        QStringLiteral("attach + bare OO-API fetch of the same SELECT, same login and isolation"),
        QStringLiteral("in the same runs the attach alone took %1, the bare fetch alone on the module's open "
                       "connection %2")
            .arg(milliseconds(median(attachMs)), milliseconds(median(fetchMs))));
}

Figure serverNavigationStepFigure(TDTMTavolin& embedded, TDTMTavolin& server, int runs)
{
    const NavigationTimes n = timeNavigationSteps(embedded, server, runs, QStringLiteral("server-navigation-step"));
    const int rows = server.IBTableTavolin->recordCount();
    return timedFigure(QStringLiteral("server-navigation-step"), kNavigationTarget, n.perMove,
        QStringLiteral("one prior/next move with after-scroll handler at %1 rows on the server").arg(rows),
        QStringLiteral("the same on the embedded engine (%1 rows, a copy of the file)")
            .arg(embedded.IBTableTavolin->recordCount()),
        QStringLiteral("%1 moves per run; the first move after a re-read, which runs SELECT COUNT(*), "
                       "took %2 on the server and %3 embedded")
            .arg(n.movesPerRun)
            .arg(milliseconds(n.measuredFirstMs), milliseconds(n.baselineFirstMs)));
}

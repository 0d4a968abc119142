/*
 * Times two figures of a catalogue on a Firebird server, each against a baseline run by run in
 * alternation. The open figure sets a bare connection, built from the module's own database name,
 * login, isolation and SELECT, against the module closing, attaching anew and opening its datasets
 * at the last record. It then checks that both sides saw the same row count. The navigation figure
 * takes its per-move times from timeNavigationSteps and adds, for the note, one move on each
 * engine after the row count has aged.
 */
#include "bench/server/ServerFigures.h"
#include "bench/catalogue/BareFetch.h"
#include "bench/catalogue/NavigationSteps.h"
#include "bench/catalogue/PositionRecorder.h"
#include "bench/catalogue/Timing.h"
#include "catalogue/DTMTavolin.h"
#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/Transaction.h"

#include <chrono>
#include <thread>

namespace {

// The figures' targets, each passed to timedFigure with its paired times.
constexpr double kOpenTarget = 1.3;
constexpr double kNavigationTarget = 2.0;
// Longer than the data module trusts the row count of a server catalogue.
constexpr std::chrono::milliseconds kCountAged{3500};

// One move back with the view attached, once the module's count of a server
// catalogue is old enough to be taken again.
double moveAfterCountAged(TDTMTavolin& module)
{
    PositionRecorder view;
    AttachedView attached(module, view);
    // Starts from the last record so that prior() has a row to move to, whatever the sweeps left.
    module.IBTableTavolin->last();
    // Blocks for kCountAged, 3.5 s, so that the timed prior() comes after the module's count has
    // aged; the figure spends about 7 s on this for the two modules.
    std::this_thread::sleep_for(kCountAged);
    return timeMs([&] { module.IBTableTavolin->prior(); });
}

} // namespace

Figure serverOpenAndLastFigure(TDTMTavolin& module, int runs)
{
    db::Dataset& ds = *module.IBTableTavolin;
    // Read once before timing, so that every bare run attaches to the same name with the module's
    // login and isolation and runs the same SELECT.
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
            // A new connection and transaction each run, so that each attach is timed from a
            // closed state.
            db::Connection connection;
            connection.setDatabaseName(name);
            connection.setParameters(login);
            db::Transaction transaction(connection);
            transaction.setIsolation(isolation);
            double attached = 0;
            // ms spans the attach and the fetch together; attached keeps the attach alone.
            const double ms = timeMs([&] {
                attached = timeMs([&] { connection.open(); });
                bareRows = bareFetch(transaction, sql);
            });
            connection.close();
            const double fetched = timeMs([&] { bareFetch(*module.IBTranTavolin, sql); });
            // Runs numbered below 0 add nothing to the medians shown in the note.
            if (run >= 0) {
                attachMs << attached;
                fetchMs << fetched;
            }
            return ms;
        },
        [&](int) {
            // Closed first, so that each measured run attaches anew instead of finding the
            // catalogue open.
            module.closeCatalogue();
            return timeMs([&] {
                module.attach(name);
                module.openDatasets(TDTMTavolin::StartAt::LastRecord);
            });
        });
    // The module must hold the rows the last bare fetch returned and stand on the last of them,
    // e.g. 100000 rows at record 100000.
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
    // The sweeps take milliseconds; a person reading a photo first moves
    // seconds later.
    const double serverAged = moveAfterCountAged(server);
    const double embeddedAged = moveAfterCountAged(embedded);
    const int rows = server.IBTableTavolin->recordCount();
    return timedFigure(QStringLiteral("server-navigation-step"), kNavigationTarget, n.perMove,
        QStringLiteral("one prior/next move with after-scroll handler at %1 rows on the server").arg(rows),
        QStringLiteral("the same on the embedded engine (%1 rows, a copy of the file)")
            .arg(embedded.IBTableTavolin->recordCount()),
        QStringLiteral("%1 moves per run; the first move after a re-read, which runs SELECT COUNT(*), "
                       "took %2 on the server and %3 embedded; a move %4 s after the last count took %5 on the "
                       "server (counting again) and %6 embedded")
            .arg(n.movesPerRun)
            .arg(milliseconds(n.measuredFirstMs), milliseconds(n.baselineFirstMs))
            .arg(double(kCountAged.count()) / 1000, 0, 'f', 1)
            .arg(milliseconds(serverAged), milliseconds(embeddedAged)));
}

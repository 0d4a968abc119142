#include "bench/catalogue/CatalogueFigures.h"
#include "bench/catalogue/BareFetch.h"
#include "bench/catalogue/ProcessMemory.h"
#include "bench/catalogue/Timing.h"
#include "catalogue/DTMTavolin.h"
#include "catalogue/RecordPositionView.h"
#include "db/Dataset.h"

#include <stdexcept>

namespace {

constexpr qint64 kMemoryLimit = 200LL * 1024 * 1024;
constexpr double kOpenTarget = 1.5;
// No goal was set for refresh and re-read; they do the same work as an open,
// so they are held to the same bar.
constexpr double kRereadTarget = 1.5;
constexpr double kNavigationTarget = 2.0;
// A run of the navigation figure: this many sweeps of up to 999 moves back
// and as many forward, enough for the clock to see a move of a microsecond.
constexpr int kSweepsPerRun = 5;
constexpr int kMaxSweepMoves = 999;

// Stands in for the main window: keeps what the data module last showed.
class PositionRecorder : public RecordPositionView
{
public:
    void showRecordPosition(const QString& c) override { caption = c; }
    void showContestPanel(bool visible) override { contestShown = visible; }

    QString caption;
    bool contestShown = false;
};

// The main window attached to the data module for one scope.
class AttachedView
{
public:
    AttachedView(TDTMTavolin& module, RecordPositionView& view)
        : m_module(module)
    {
        m_module.setRecordPositionView(&view);
    }
    ~AttachedView() { m_module.setRecordPositionView(nullptr); }
    AttachedView(const AttachedView&) = delete;
    AttachedView& operator=(const AttachedView&) = delete;

private:
    TDTMTavolin& m_module;
};

double countMs(TDTMTavolin& module)
{
    QList<double> times;
    for (int i = 0; i < 5; ++i)
        times << timeMs([&] { module.countTavolinRows(); });
    return median(times);
}

} // namespace

Figure openMemoryFigure(TDTMTavolin& module)
{
    db::Dataset& ds = *module.IBTableTavolin;
    ds.close();
    releaseFreeHeap();
    const qint64 before = residentBytes();
    const bool peakReset = resetPeakResident();
    ds.open();
    ds.last();
    const qint64 openPeak = peakResidentBytes() - before;
    const qint64 held = residentBytes() - before;

    releaseFreeHeap();
    const qint64 beforeRefresh = residentBytes();
    resetPeakResident();
    ds.refresh();
    const qint64 refreshPeak = peakResidentBytes() - beforeRefresh;

    Figure f;
    f.name = QStringLiteral("open-memory");
    f.ratio = double(openPeak) / double(kMemoryLimit);
    f.target = 1.0;
    f.detail = QStringLiteral("peak RSS growth %1 opening IBTableTavolin and moving to its last row at %2 rows "
                              "vs limit %3 (held once open %4; a refresh of the open dataset adds %5 at its peak)")
                   .arg(megabytes(openPeak))
                   .arg(ds.recordCount())
                   .arg(megabytes(kMemoryLimit), megabytes(held), megabytes(refreshPeak));
    if (!peakReset)
        f.detail += QStringLiteral(" [the kernel refused to reset VmHWM: peak counted from process start]");
    return f;
}

Figure openAndLastFigure(TDTMTavolin& module, int runs)
{
    db::Dataset& ds = *module.IBTableTavolin;
    const QString sql = ds.selectSql();
    int bareRows = 0;
    const PairedTimes t = timeAlternately(
        runs, [&](int) { return timeMs([&] { bareRows = bareFetch(*module.IBTranTavolin, sql); }); },
        [&](int) {
            ds.close();
            return timeMs([&] {
                ds.open();
                ds.last();
            });
        });
    expect(ds.recordCount() == bareRows && ds.recNo() == bareRows,
        QStringLiteral("open-and-last: the dataset holds %1 rows at %2, the bare fetch %3")
            .arg(ds.recordCount())
            .arg(ds.recNo())
            .arg(bareRows));
    return timedFigure(QStringLiteral("open-and-last"), kOpenTarget, t,
        QStringLiteral("IBTableTavolin open+last of %1 rows").arg(bareRows),
        QStringLiteral("bare OO-API fetch of the same SELECT"));
}

Figure refreshFigure(TDTMTavolin& module, int runs)
{
    db::Dataset& ds = *module.IBTableTavolin;
    PositionRecorder view;
    AttachedView attached(module, view);
    ds.last();
    const QString sql = ds.selectSql();
    int bareRows = 0;
    const PairedTimes t = timeAlternately(
        runs, [&](int) { return timeMs([&] { bareRows = bareFetch(*module.IBTranTavolin, sql); }); },
        [&](int) { return timeMs([&] { ds.refresh(); }); });
    expect(view.caption == QStringLiteral("%1 / %1").arg(bareRows),
        QStringLiteral("refresh: the view shows \"%1\" after a refresh of %2 rows").arg(view.caption).arg(bareRows));
    return timedFigure(QStringLiteral("refresh"), kRereadTarget, t,
        QStringLiteral("IBTableTavolin refresh of %1 rows on the last row, after-scroll handler "
                       "included")
            .arg(bareRows),
        QStringLiteral("bare OO-API fetch of the same SELECT"),
        QStringLiteral("the handler's SELECT COUNT(*) alone takes %1").arg(milliseconds(countMs(module))));
}

Figure likeRereadFigure(TDTMTavolin& module, int runs)
{
    db::Dataset& ds = *module.IBTableTavolin;
    // Conditions as the record selection builds them; runs alternate between
    // the two, so every run changes the condition and re-reads.
    const QStringList conditions = {
        QStringLiteral("(1 = 1) and (TITLE LIKE '%桜%')"),
        QStringLiteral("(1 = 1) and (SATUEITI LIKE '%京都%')"),
    };
    auto conditionOf = [&](int run) { return conditions[run % 2 == 0 ? 0 : 1]; };

    PositionRecorder view;
    AttachedView attached(module, view);
    ds.setCondition(conditions[0]);
    ds.setFiltered(true);
    QList<int> rows(2, 0);
    int bareRows = 0;
    const PairedTimes t = timeAlternately(
        runs,
        [&](int) {
            // The measured side of the same run has just set the condition.
            const QString sql = ds.selectSql();
            return timeMs([&] { bareRows = bareFetch(*module.IBTranTavolin, sql); });
        },
        [&](int run) {
            const double ms = timeMs([&] { ds.setCondition(conditionOf(run)); });
            rows[run % 2 == 0 ? 0 : 1] = ds.recordCount();
            return ms;
        });
    expect(ds.recordCount() == bareRows,
        QStringLiteral("like-reread: the dataset holds %1 rows, the bare fetch %2")
            .arg(ds.recordCount())
            .arg(bareRows));
    ds.setFiltered(false);
    ds.setCondition(QString());
    return timedFigure(QStringLiteral("like-reread"), kRereadTarget, t,
        QStringLiteral("IBTableTavolin re-read through a new LIKE '%...%' condition (%1 and %2 of "
                       "%3 rows), after-scroll handler included")
            .arg(rows[0])
            .arg(rows[1])
            .arg(module.countTavolinRows()),
        QStringLiteral("the same SELECT run bare"));
}

Figure navigationStepFigure(TDTMTavolin& small, TDTMTavolin& large, int runs)
{
    db::Dataset& smallDs = *small.IBTableTavolin;
    db::Dataset& largeDs = *large.IBTableTavolin;
    // A re-read makes the module forget its count; the first move after it
    // with a view attached counts again, later moves reuse the figure.
    smallDs.refresh();
    largeDs.refresh();
    PositionRecorder smallView, largeView;
    AttachedView smallAttached(small, smallView);
    AttachedView largeAttached(large, largeView);
    const double smallFirst = timeMs([&] { smallDs.last(); });
    const double largeFirst = timeMs([&] { largeDs.last(); });

    const int moves = qMin(kMaxSweepMoves, qMin(smallDs.recordCount(), largeDs.recordCount()) - 1);
    expect(moves > 0, QStringLiteral("navigation-step: the catalogues are too small to move in"));
    const int movesPerRun = 2 * moves * kSweepsPerRun;
    auto sweep = [&](db::Dataset& ds) {
        return timeMs([&] {
            for (int s = 0; s < kSweepsPerRun; ++s) {
                for (int i = 0; i < moves; ++i)
                    ds.prior();
                for (int i = 0; i < moves; ++i)
                    ds.next();
            }
        }) / movesPerRun;
    };
    const PairedTimes t = timeAlternately(
        runs, [&](int) { return sweep(smallDs); }, [&](int) { return sweep(largeDs); });
    for (auto [ds, view] : {std::pair{&smallDs, &smallView}, std::pair{&largeDs, &largeView}})
        expect(view->caption == QStringLiteral("%1 / %1").arg(ds->recordCount()),
            QStringLiteral("navigation-step: the view shows \"%1\" on the last of %2 rows")
                .arg(view->caption)
                .arg(ds->recordCount()));
    return timedFigure(QStringLiteral("navigation-step"), kNavigationTarget, t,
        QStringLiteral("one prior/next move with after-scroll handler at %1 rows").arg(largeDs.recordCount()),
        QStringLiteral("the same at %1 rows").arg(smallDs.recordCount()),
        QStringLiteral("%1 moves per run; the first move after a re-read, which runs SELECT COUNT(*), "
                       "took %2 at %3 rows and %4 at %5 rows")
            .arg(movesPerRun)
            .arg(milliseconds(largeFirst))
            .arg(largeDs.recordCount())
            .arg(milliseconds(smallFirst))
            .arg(smallDs.recordCount()));
}

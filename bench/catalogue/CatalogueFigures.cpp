/*
 * Builds the catalogue benchmark figures: the memory growth of opening the catalogue dataset, and
 * timing ratios for open-and-last, refresh, LIKE re-read and row navigation. Every figure works on
 * the module's IBTableTavolin. Each timed figure pairs the dataset operation with a bare fetch of
 * the dataset's own SELECT through IBTranTavolin, using timeAlternately. Before timedFigure turns
 * the two medians into a ratio, expect checks that the runs did the work they claim, so a figure
 * never reports a dataset that ended on the wrong row or row count.
 */
#include "bench/catalogue/CatalogueFigures.h"
#include "bench/catalogue/BareFetch.h"
#include "bench/catalogue/NavigationSteps.h"
#include "bench/catalogue/PositionRecorder.h"
#include "bench/catalogue/ProcessMemory.h"
#include "bench/catalogue/Timing.h"
#include "catalogue/DTMTavolin.h"
#include "db/Dataset.h"

#include <stdexcept>

namespace {

// The memory limit in bytes: 200 × 1024 × 1024 = 209,715,200.
constexpr qint64 kMemoryLimit = 200LL * 1024 * 1024;
constexpr double kOpenTarget = 1.5;
// No goal was set for refresh and re-read; they do the same work as an open,
// so they are held to the same bar.
constexpr double kRereadTarget = 1.5;
constexpr double kNavigationTarget = 2.0;

// Median of five timings of the row count alone. The refresh detail reports it so the after-scroll
// handler's share of a refresh can be told apart from the rest.
double countMs(TDTMTavolin& module)
{
    QList<double> times;
    for (int i = 0; i < 5; ++i)
        times << timeMs([&] { module.countTavolinRows(); });
    return median(times);
}

} // namespace

// Closing the dataset and trimming the heap first makes before a baseline without the dataset's
// rows. For example, before = 100 MB and a peak of 260 MB give openPeak = 160 MB, so the ratio is
// 160 / 200 = 0.8.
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

    // The refresh is measured from what the open dataset holds, after trimming again, so that
    // refreshPeak counts only what the refresh itself adds.
    releaseFreeHeap();
    const qint64 beforeRefresh = residentBytes();
    resetPeakResident();
    ds.refresh();
    const qint64 refreshPeak = peakResidentBytes() - beforeRefresh;

    Figure f;
    f.name = QStringLiteral("open-memory");
    f.ratio = double(openPeak) / double(kMemoryLimit);
    // The ratio is already taken against the limit, so the figure is met below 1.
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

// Only open and last are inside the timer. The close that precedes them on each measured run is
// untimed, so each run starts from a closed dataset.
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
    // After last, recNo must equal the record count, and both must equal the bare row count;
    // otherwise the dataset did not fetch to its end.
    expect(ds.recordCount() == bareRows && ds.recNo() == bareRows,
        QStringLiteral("open-and-last: the dataset holds %1 rows at %2, the bare fetch %3")
            .arg(ds.recordCount())
            .arg(ds.recNo())
            .arg(bareRows));
    return timedFigure(QStringLiteral("open-and-last"), kOpenTarget, t,
        QStringLiteral("IBTableTavolin open+last of %1 rows").arg(bareRows),
        QStringLiteral("bare OO-API fetch of the same SELECT"));
}

// Attaching the view makes the after-scroll handler, with its count, run on every refresh. The
// view is detached again when attached goes out of scope.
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
    // For example, 100,000 bare rows require the caption "100000 / 100000".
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
    // Even runs pick the TITLE condition and odd runs pick the SATUEITI one: run 0 uses TITLE, run
    // 1 uses SATUEITI, run 2 uses TITLE again.
    auto conditionOf = [&](int run) { return conditions[run % 2 == 0 ? 0 : 1]; };

    PositionRecorder view;
    AttachedView attached(module, view);
    // The filter is switched on with the first condition already set.
    ds.setCondition(conditions[0]);
    ds.setFiltered(true);
    // rows holds the record count last seen under each condition, indexed like conditionOf; the
    // detail reports both.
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
            // The count is read after the timer stops, so it adds nothing to the measured time.
            rows[run % 2 == 0 ? 0 : 1] = ds.recordCount();
            return ms;
        });
    // Only the final run's state is compared; the bare side of that run fetched the same SQL.
    expect(ds.recordCount() == bareRows,
        QStringLiteral("like-reread: the dataset holds %1 rows, the bare fetch %2")
            .arg(ds.recordCount())
            .arg(bareRows));
    // These two lines put the dataset back to unfiltered with no condition, as the other figures
    // expect to find it.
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

// The small catalogue is passed as the baseline and the large one as the measured side, so the
// ratio is the per-move time at large rows over the per-move time at small rows. The row counts
// are read after the moves, from the datasets that were re-read.
Figure navigationStepFigure(TDTMTavolin& small, TDTMTavolin& large, int runs)
{
    const NavigationTimes n = timeNavigationSteps(small, large, runs, QStringLiteral("navigation-step"));
    const int largeRows = large.IBTableTavolin->recordCount();
    const int smallRows = small.IBTableTavolin->recordCount();
    return timedFigure(QStringLiteral("navigation-step"), kNavigationTarget, n.perMove,
        QStringLiteral("one prior/next move with after-scroll handler at %1 rows").arg(largeRows),
        QStringLiteral("the same at %1 rows").arg(smallRows),
        QStringLiteral("%1 moves per run; the first move after a re-read, which runs SELECT COUNT(*), "
                       "took %2 at %3 rows and %4 at %5 rows")
            .arg(n.movesPerRun)
            .arg(milliseconds(n.measuredFirstMs))
            .arg(largeRows)
            .arg(milliseconds(n.baselineFirstMs))
            .arg(smallRows));
}

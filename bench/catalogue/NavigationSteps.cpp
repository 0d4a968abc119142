#include "bench/catalogue/NavigationSteps.h"
#include "bench/catalogue/Figure.h"
#include "bench/catalogue/PositionRecorder.h"
#include "catalogue/DTMTavolin.h"
#include "db/Dataset.h"

#include <utility>

namespace {

// A run: this many sweeps of up to 999 moves back and as many forward,
// enough for the clock to see a move of a microsecond.
constexpr int kSweepsPerRun = 5;
constexpr int kMaxSweepMoves = 999;

} // namespace

NavigationTimes timeNavigationSteps(TDTMTavolin& baseline, TDTMTavolin& measured, int runs, const QString& figure)
{
    db::Dataset& baselineDs = *baseline.IBTableTavolin;
    db::Dataset& measuredDs = *measured.IBTableTavolin;
    // A re-read makes the module forget its count; the first move after it
    // with a view attached counts again, later moves reuse the figure.
    baselineDs.refresh();
    measuredDs.refresh();
    PositionRecorder baselineView, measuredView;
    AttachedView baselineAttached(baseline, baselineView);
    AttachedView measuredAttached(measured, measuredView);
    NavigationTimes n;
    n.baselineFirstMs = timeMs([&] { baselineDs.last(); });
    n.measuredFirstMs = timeMs([&] { measuredDs.last(); });

    const int moves = qMin(kMaxSweepMoves, qMin(baselineDs.recordCount(), measuredDs.recordCount()) - 1);
    expect(moves > 0, QStringLiteral("%1: the catalogues are too small to move in").arg(figure));
    n.movesPerRun = 2 * moves * kSweepsPerRun;
    auto sweep = [&](db::Dataset& ds) {
        return timeMs([&] {
            for (int s = 0; s < kSweepsPerRun; ++s) {
                for (int i = 0; i < moves; ++i)
                    ds.prior();
                for (int i = 0; i < moves; ++i)
                    ds.next();
            }
        }) / n.movesPerRun;
    };
    n.perMove = timeAlternately(
        runs, [&](int) { return sweep(baselineDs); }, [&](int) { return sweep(measuredDs); });
    for (auto [ds, view] : {std::pair{&baselineDs, &baselineView}, std::pair{&measuredDs, &measuredView}})
        expect(view->caption == QStringLiteral("%1 / %1").arg(ds->recordCount()),
            QStringLiteral("%1: the view shows \"%2\" on the last of %3 rows")
                .arg(figure, view->caption)
                .arg(ds->recordCount()));
    return n;
}

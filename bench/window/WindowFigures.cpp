/*
 * Times three figures of the catalogue window, each against a baseline in alternation: one prior()
 * on the card, one screen up on the grid, and start-up to the first card. The measured sides stop
 * the clock when a PaintCounter sees the widget painted, so scheduled but unpainted work is not
 * left out. After each measured run, expect checks the record, the picture and, on the grid, the
 * decode count, and the baselines decode what that run showed.
 */
#include "bench/window/WindowFigures.h"

#include "bench/catalogue/BenchEnvironment.h"
#include "bench/catalogue/Timing.h"
#include "bench/window/PaintWait.h"
#include "bench/window/StartedWindow.h"
#include "catalogue/CatalogueColumns.h"
#include "catalogue/DTMTavolin.h"
#include "db/Dataset.h"
#include "imaging/JpegCodec.h"
#include "window/FormTavolin.h"
#include "window/FormTavolinUi.h"
#include "window/GridPictureCache.h"
#include "window/JpegPictureView.h"
#include "window/TavolinGrid.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QTabWidget>
#include <stdexcept>

namespace {

constexpr double kNavigationTarget = 1.5;
constexpr double kGridScreenTarget = 3.0;
constexpr double kStartupTarget = 2.0;
// The interval of a held-down key at the usual 30 repeats a second.
constexpr int kKeyRepeatMs = 33;
// The grid column whose cells hold the pictures; its cell size sets the room the baseline decodes
// into.
const QString kPictureColumn = QStringLiteral("cxGridDBTPhotoGAZOU");
const QString kPictureField = catalogue::col::GAZOU;

// Shows the window and waits until widget has been painted once.
void showPainted(TFormTavolin& window, QWidget* widget, const PaintCounter& paints)
{
    window.show();
    // The counter is new, so the first paint passes 0.
    paints.waitBeyond(0);
    expect(widget->isVisible(), QStringLiteral("%1 is not visible after showing the window").arg(widget->objectName()));
}

// Runs the event loop for ms milliseconds, as an idle program does.
void idleFor(int ms)
{
    QDeadlineTimer idle(ms);
    while (!idle.hasExpired())
        QCoreApplication::processEvents(
            QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, std::max<qint64>(1, idle.remainingTime()));
}

} // namespace

Figure navigationStepFigure(StartedWindow& started, int runs)
{
    TFormTavolin& window = started.window();
    db::Dataset& ds = *started.module().IBTableTavolin;
    // The card tab is made current before showing, so that the picture view is what gets painted.
    window.ui().cxPageControlCardOrItiran->setCurrentWidget(window.ui().TabSCard);
    JpegPictureView* view = window.ui().cxDBImagePhoto;
    PaintCounter paints(view);
    showPainted(window, view, paints);

    // Set by each measured run; the baseline decodes the picture that run showed, at the scale the
    // view chose.
    QByteArray shownJpeg;
    int shownScale = 0;
    const PairedTimes t = timeAlternately(
        runs, [&](int) { return timeMs([&] { imaging::decodeJpeg(shownJpeg, shownScale); }); },
        [&](int) {
            // A step comes at the earliest one keyboard repeat after the
            // last: the window is idle that long in between, as it is while
            // the user holds the key down, and uses the time to read ahead.
            idleFor(kKeyRepeatMs);
            // Counted after the idle time, so that paints during it do not end the timed step.
            const int before = paints.count();
            const int from = ds.recNo();
            const double ms = timeMs([&] {
                ds.prior();
                paints.waitBeyond(before);
            });
            // prior() must move exactly one record back.
            expect(ds.recNo() == from - 1, QStringLiteral("navigation-step: prior() did not move from %1").arg(from));
            shownJpeg = view->jpeg();
            shownScale = view->decodedScale();
            // The view must show the bytes of the new record's own field, so that the timed paint
            // is of the new picture.
            expect(!shownJpeg.isEmpty() && shownJpeg == ds.value(kPictureField).toByteArray(),
                QStringLiteral("navigation-step: record %1 shows no picture, or not its own").arg(ds.recNo()));
            expect(shownScale > 0,
                QStringLiteral("navigation-step: the picture of record %1 was not decoded").arg(ds.recNo()));
            return ms;
        });
    window.hide();
    // Read from the last shown picture, only for the note.
    const imaging::JpegInfo info = imaging::readJpegInfo(shownJpeg);
    return timedFigure(QStringLiteral("navigation-step"), kNavigationTarget, t,
        QStringLiteral("prior() on the shown card with its picture painted, %1 ms idle before").arg(kKeyRepeatMs),
        QStringLiteral("decodeJpeg of that picture at 1/%1").arg(shownScale),
        QStringLiteral("picture %1x%2 shown in %3x%4")
            .arg(info.width)
            .arg(info.height)
            .arg(view->width())
            .arg(view->height()));
}

Figure gridScreenFigure(StartedWindow& started, int runs)
{
    TFormTavolin& window = started.window();
    db::Dataset& ds = *started.module().IBTableTavolin;
    TavolinGrid* grid = window.ui().cxGridItiran;
    window.ui().cxPageControlCardOrItiran->setCurrentWidget(window.ui().TabSGrid);
    // The grid starts at the bottom, so that each run has screens of unseen records above it.
    ds.last();
    PaintCounter paints(grid->viewport());
    showPainted(window, grid->viewport(), paints);
    grid->setFocus();

    // The screen last shown: the pictures' bytes and the scale the grid
    // decodes them at, read before the baseline's clock starts.
    struct Shown
    {
        QByteArray jpeg;
        int scale = 1;
    };
    QList<Shown> screen;
    // The top of everything shown so far; each new screen must lie wholly above it.
    int lowestShown = grid->firstVisibleRecord();
    int decodedPictures = 0;
    const PairedTimes t = timeAlternately(
        runs,
        [&](int) {
            return timeMs([&] {
                for (const Shown& s : screen)
                    imaging::decodeJpeg(s.jpeg, s.scale);
            });
        },
        [&](int) {
            const int before = paints.count();
            // Taken before the move so that the cache's decodes in this run can be checked against
            // the records on screen.
            const int decodesBefore = grid->pictureCache().decodeCount();
            // A screen's height of records up, so that the whole screen is
            // new, its partly shown last record included; Page Up would keep
            // a record or two of the old one.
            const int recordHeight = std::max(1, grid->geometry().recordHeight());
            // Rounded up to count a partly shown record: with a viewport of 620, a header of 20
            // and records 64 high, (600 + 63) / 64 gives 10.
            const int screenRecords
                = (grid->viewport()->height() - grid->headerHeight() + recordHeight - 1) / recordHeight;
            // 0-based; setRecNo is 1-based, hence target + 1.
            const int target = grid->firstVisibleRecord() - screenRecords;
            expect(target >= 0, QStringLiteral("grid-screen: no screen of records left above the top"));
            const double ms = timeMs([&] {
                ds.setRecNo(target + 1);
                paints.waitBeyond(before);
            });
            // The grid must make target both current and the top row.
            expect(grid->currentRecord() == target && grid->firstVisibleRecord() == target,
                QStringLiteral("grid-screen: the grid shows record %1 first, current %2, after a move to %3")
                    .arg(grid->firstVisibleRecord() + 1)
                    .arg(grid->currentRecord() + 1)
                    .arg(target + 1));
            const int first = grid->firstVisibleRecord();
            const int last = first + grid->visibleRecordCount() - 1;
            expect(last < lowestShown,
                QStringLiteral("grid-screen: records %1-%2 were on screen before").arg(first + 1).arg(last + 1));
            // The next screen must come wholly above this one.
            lowestShown = first;
            screen.clear();
            for (int r = first; r <= last; ++r) {
                Shown s;
                s.jpeg = ds.valueAt(r, kPictureField).toByteArray();
                expect(!s.jpeg.isEmpty(), QStringLiteral("grid-screen: record %1 has no picture").arg(r + 1));
                // Two pixels less each way than the cell; decodeToFill puts the scale it chose
                // into s.scale for the baseline.
                const QSize room = grid->cellRect(r, kPictureColumn).size() - QSize(2, 2);
                GridPictureCache::decodeToFill(s.jpeg, room, &s.scale);
                screen << s;
            }
            decodedPictures = grid->pictureCache().decodeCount() - decodesBefore;
            // One decode per record on screen: none came from the cache.
            expect(decodedPictures == screen.size(),
                QStringLiteral("grid-screen: %1 pictures decoded for %2 records on screen")
                    .arg(decodedPictures)
                    .arg(screen.size()));
            return ms;
        });
    window.hide();
    return timedFigure(QStringLiteral("grid-screen"), kGridScreenTarget, t,
        QStringLiteral("a move one screen up on the shown grid, %1 new records painted").arg(screen.size()),
        QStringLiteral("decodeJpeg of their %1 pictures at 1/%2").arg(screen.size()).arg(screen.value(0).scale),
        QStringLiteral("grid %1x%2").arg(grid->width()).arg(grid->height()));
}

Figure startupFigure(const QString& catalogue, int runs)
{
    // The baseline's module stays open over the whole figure, as the
    // measured side's own attachment comes and goes beside it.
    BenchDataModule base(catalogue);
    db::Dataset& baseTable = *base.module().IBTableTavolin;
    const int rows = baseTable.recordCount();
    const PairedTimes t = timeAlternately(
        runs,
        [&](int) {
            // Closed outside the clock, so that only the open and the move to the last row are
            // timed.
            baseTable.close();
            const double ms = timeMs([&] {
                baseTable.open();
                baseTable.last();
            });
            expect(baseTable.recNo() == rows,
                QStringLiteral("startup-first-card: the baseline ended on record %1").arg(baseTable.recNo()));
            return ms;
        },
        [&](int) {
            // Declared outside the timed lambda so that they outlive it for the check.
            std::unique_ptr<StartedWindow> started;
            std::unique_ptr<PaintCounter> paints;
            const double ms = timeMs([&] {
                started = std::make_unique<StartedWindow>();
                TFormTavolin& window = started->window();
                paints = std::make_unique<PaintCounter>(window.ui().cxDBImagePhoto);
                window.show();
                paints->waitBeyond(0);
            });
            db::Dataset& ds = *started->module().IBTableTavolin;
            expect(ds.recNo() == rows && started->window().ui().cxDBImagePhoto->decodedScale() > 0,
                QStringLiteral("startup-first-card: the window showed record %1 of %2, picture decoded: %3")
                    .arg(ds.recNo())
                    .arg(rows)
                    .arg(started->window().ui().cxDBImagePhoto->decodedScale() > 0));
            // The counter is a child of the picture view; deleting it here, while the view lives,
            // keeps the view from deleting it a second time when the window goes.
            paints.reset();
            started->window().hide();
            // Its destructor drops the window and then the module.
            started.reset();
            // Handles what the closed window left before the next run starts.
            QApplication::processEvents();
            return ms;
        });
    return timedFigure(QStringLiteral("startup-first-card"), kStartupTarget, t,
        QStringLiteral("data module + window made, shown, card picture painted"),
        QStringLiteral("IBTableTavolin open+last of %1 rows").arg(rows));
}

/*
 * Times the catalogue window's select button against a bare fetch, on the same transaction, of the
 * SQL statement the dataset then runs. The filter widgets are set once, except for the end date,
 * which each run moves back a day so that every press yields a new condition. The window side
 * records the statement and the selected count, and the baseline side fetches that statement and
 * compares its row count with them.
 */
#include "bench/selection/SelectionFigure.h"

#include "bench/catalogue/BareFetch.h"
#include "bench/catalogue/SampleVocabulary.h"
#include "bench/catalogue/Timing.h"
#include "bench/window/StartedWindow.h"
#include "catalogue/DTMTavolin.h"
#include "db/Dataset.h"
#include "widgets/NullableDateEdit.h"
#include "window/FormTavolin.h"
#include "window/FormTavolinUi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr double kTarget = 1.3;

} // namespace

Figure selectionFigure(StartedWindow& started, int runs)
{
    TFormTavolin& window = started.window();
    db::Dataset& ds = *started.module().IBTableTavolin;
    // Count taken before any selection, which the selected count must stay below.
    const int total = ds.recordCount();

    // Words the generated rows use: one place in twelve, one theme in six,
    // four title moods in ten; the date range leaves out the first and last
    // years of the catalogue.
    const QString place = QStringLiteral("公園");
    const QString theme = sampleThemes().at(1).theme;
    const QString title = QStringLiteral("な");
    // click() rather than setChecked, so the radio's clicked handlers run as if it were pressed.
    window.ui().RadioSitei->click();
    window.ui().cxCheckBoxSatueiti->setChecked(true);
    window.ui().EditSatueiti->setText(place);
    window.ui().cxCheckBoxTheme->setChecked(true);
    window.ui().LookupComboEditTheme->setEditText(theme);
    window.ui().cxCheckBoxTitle->setChecked(true);
    window.ui().EditTitle->setText(title);
    window.ui().cxCheckBoxSatueibi->setChecked(true);
    const QDate from(2006, 1, 1);
    const QDate lastTo(2021, 12, 31);
    window.ui().cxDateEditSatueibiFrom->setDate(from);

    // Shared by both sides: written after each press and read by the baseline, which therefore
    // fetches the last statement pressed.
    QString statement;
    int selected = 0;
    const PairedTimes t = timeAlternately(
        runs,
        [&](int) {
            int rows = 0;
            const double ms = timeMs([&] { rows = bareFetch(ds.transaction(), statement); });
            expect(rows == selected,
                QStringLiteral("selection: the bare fetch read %1 rows, the window %2").arg(rows).arg(selected));
            return ms;
        },
        [&](int run) {
            // Run 0 ends on 2021-12-30, run 1 on 2021-12-29, and so on.
            window.ui().cxDateEditSatueibiTo->setDate(lastTo.addDays(-(run + 1)));
            const QString conditionBefore = ds.condition();
            // Cleared so that the check below sees only the boxes shown by this press.
            started.messages().clear();
            const double ms = timeMs([&] { window.ui().cxButtonSelectData->click(); });
            // Read outside the clock, so only the press itself is timed.
            statement = ds.selectSql();
            selected = ds.recordCount();
            expect(ds.isFiltered() && ds.condition() != conditionBefore,
                QStringLiteral("selection: the press did not apply a new condition (%1)").arg(ds.condition()));
            expect(started.messages().boxes().isEmpty(),
                QStringLiteral("selection: the press showed \"%1\"").arg(started.messages().boxes().value(0).text));
            expect(selected > 0 && selected < total,
                QStringLiteral("selection: %1 of %2 records selected").arg(selected).arg(total));
            // The label must show the same count the dataset holds.
            expect(window.ui().LabelDataCount->text() == QStringLiteral("件数：%1").arg(selected),
                QStringLiteral("selection: the label reads %1").arg(window.ui().LabelDataCount->text()));
            return ms;
        });
    return timedFigure(QStringLiteral("selection-3-texts-dates"), kTarget, t,
        QStringLiteral("cxButtonSelectDataClick on %1 records").arg(total),
        QStringLiteral("bareFetch of the same SELECT"),
        QStringLiteral("%1 records selected; condition %2").arg(selected).arg(ds.condition()));
}

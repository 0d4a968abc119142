/*
 * Tests the ControlsDisabled guard on a Dataset. While a guard lives, moves, edits and cancels on
 * the dataset send no afterScroll, dataReset, stateChanged or fieldChanged signal. When the
 * outermost guard ends, the dataset is back on the record that was current before the guards.
 * threeRows sets up three TAVOLIN rows with the middle one current, and Notices counts the four
 * signals with QSignalSpy.
 */
#include "CatalogueFixture.h"
#include "catalogue/CatalogueFields.h"
#include "db/Dataset.h"

#include <QDateTime>
#include <QSignalSpy>
#include <stdexcept>

using db::ControlsDisabled;
using db::Dataset;

namespace {

// Three rows "A", "B", "C" in that order, the second current.
std::unique_ptr<Dataset> threeRows(CatalogueFixture& f)
{
    // Ordered by SATUEIBI, days 1 to 3 put titles A, B and C at records 1, 2 and 3; day 2 gives
    // 'A' + 1 = 'B'.
    auto ds = f.openDataset(QStringLiteral("TAVOLIN"), tavolinFields(), QStringLiteral("SATUEIBI"));
    for (int day = 1; day <= 3; ++day)
        addRow(*ds,
            {{QStringLiteral("SATUEIBI"), QDateTime(QDate(2024, 3, day), QTime(12, 0))},
                {QStringLiteral("TITLE"), QString(QChar(u'A' + day - 1))}});
    // Record 2 is made current so that returning to it differs from both ends, the places first()
    // and last() move to.
    ds->setRecNo(2);
    return ds;
}

// Counts what the views of a dataset are told.
struct Notices
{
    explicit Notices(Dataset& ds)
        : scroll(&ds, &Dataset::afterScroll)
        , reset(&ds, &Dataset::dataReset)
        , state(&ds, &Dataset::stateChanged)
        , field(&ds, &Dataset::fieldChanged)
    { }
    // Sums all four spies, so one check covers every signal.
    int total() const { return scroll.count() + reset.count() + state.count() + field.count(); }
    QSignalSpy scroll;
    QSignalSpy reset;
    QSignalSpy state;
    QSignalSpy field;
};

} // namespace

class ControlsDisabledTest : public QObject
{
    Q_OBJECT
private slots:
    void viewsStayStillAndRowComesBack()
    {
        CatalogueFixture f;
        auto ds = threeRows(f);
        Notices notices(*ds);
        {
            ControlsDisabled off(*ds);
            QVERIFY(ds->controlsDisabled());
            // Visits every row, then calls first(), then starts an edit and cancels it, all under
            // the guard, and none of this may emit.
            for (int row = 0; row < ds->recordCount(); ++row)
                ds->setRecNo(row + 1);
            ds->first();
            ds->edit();
            ds->setValue(QStringLiteral("TITLE"), QStringLiteral("A2"));
            ds->cancel();
            QCOMPARE(notices.total(), 0);
        }
        QVERIFY(!ds->controlsDisabled());
        // After the guard ends, the dataset is back on B even though the last move went to A.
        QCOMPARE(ds->recNo(), 2);
        QCOMPARE(ds->value(QStringLiteral("TITLE")).toString(), QStringLiteral("B"));
        // Having missed moves, the views are told once to show it afresh.
        QCOMPARE(notices.reset.count(), 1);
        QCOMPARE(notices.scroll.count(), 1);
    }

    void nothingMissedNothingTold()
    {
        CatalogueFixture f;
        auto ds = threeRows(f);
        Notices notices(*ds);
        {
            ControlsDisabled off(*ds);
            // valueAt reads row index 2 without moving, so no move is missed and the guard's end
            // emits nothing.
            QCOMPARE(ds->valueAt(2, QStringLiteral("TITLE")).toString(), QStringLiteral("C"));
        }
        QCOMPARE(notices.total(), 0);
    }

    void nestedGuardsEnableAtTheLast()
    {
        CatalogueFixture f;
        auto ds = threeRows(f);
        Notices notices(*ds);
        {
            ControlsDisabled outer(*ds);
            {
                ControlsDisabled inner(*ds);
                ds->last();
            }
            // The inner guard's end leaves controls disabled because the outer guard still holds.
            QVERIFY(ds->controlsDisabled());
            QCOMPARE(notices.total(), 0);
            ds->first();
        }
        QVERIFY(!ds->controlsDisabled());
        QCOMPARE(ds->recNo(), 2);
    }

    void errorStillEnables()
    {
        CatalogueFixture f;
        auto ds = threeRows(f);
        try {
            ControlsDisabled off(*ds);
            ds->last();
            // The throw unwinds the guard's destructor, which still re-enables the controls and
            // returns to record 2.
            throw std::runtime_error("engine failed");
        } catch (const std::runtime_error&) {
        }
        QVERIFY(!ds->controlsDisabled());
        QCOMPARE(ds->recNo(), 2);
    }
};

QTEST_GUILESS_MAIN(ControlsDisabledTest)
#include "tst_controlsdisabled.moc"

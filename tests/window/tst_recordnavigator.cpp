/*
 * Tests RecordNavigator, a row of tool buttons that drives a db::Dataset. It checks each button's
 * caption, tooltip and text-under-icon style, and that Delete asks for confirmation and deletes
 * only on OK. It also checks that the enabled buttons follow the dataset's position and state, and
 * that only the chosen buttons are shown. Tests that need data build a three-row dataset with
 * threeRows on a CatalogueFixture. Every message box goes through the ScriptedMessageService
 * handed to the navigator's constructor, which records the box and returns a queued answer.
 */
#include "CatalogueFixture.h"
#include "catalogue/CatalogueFields.h"
#include "db/Dataset.h"
#include "widgets/RecordNavigator.h"
#include "core/ScriptedMessageService.h"

#include <QToolButton>

using Button = RecordNavigator::Button;
// Declaring both types as metatypes lets them serve as QTest data columns and be read back with
// QFETCH.
Q_DECLARE_METATYPE(RecordNavigator::Button)
Q_DECLARE_METATYPE(MessageButton)

namespace {

// The catalogue dataset over three dated rows, on the middle one.
std::unique_ptr<db::Dataset> threeRows(CatalogueFixture& f)
{
    auto ds = std::make_unique<db::Dataset>(*f.transaction, QStringLiteral("TAVOLIN"));
    ds->setFieldDefs(tavolinFields());
    // Ordering by the shooting date makes the row number match the day, so record 1 is 写真1 and
    // record 3 is 写真3.
    ds->setOrderBy(QStringLiteral("SATUEIBI"));
    ds->open();
    for (int day = 1; day <= 3; ++day) {
        ds->append();
        ds->setValue("SATUEIBI", QDateTime(QDate(2024, 3, day), QTime(12, 0), Qt::UTC));
        ds->setValue("TITLE", QStringLiteral("写真%1").arg(day));
        ds->post();
    }
    // Record numbers count from 1: First gives recNo 1 and Last gives 3 in
    // buttonsFollowTheDataset. So 2 is the middle row 写真2, the row Delete removes in
    // deleteAsksFirst.
    ds->setRecNo(2);
    return ds;
}

} // namespace

class tst_RecordNavigator : public QObject
{
    Q_OBJECT

private slots:
    void captionsAndHints_data();
    void captionsAndHints();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void buttonsFollowTheDataset();
    void visibleButtons();
};

// clang-format off
void tst_RecordNavigator::captionsAndHints_data()
{
    // Each row names one button and the caption and tooltip it must carry.
    QTest::addColumn<Button>("button");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::newRow("first") << Button::First << "先頭" << "最初の写真";
    QTest::newRow("prior") << Button::Prior << "前へ" << "前の写真";
    QTest::newRow("next") << Button::Next << "次へ" << "次の写真";
    QTest::newRow("last") << Button::Last << "最後" << "最後の写真";
    QTest::newRow("insert") << Button::Insert << "追加" << "写真の挿入";
    QTest::newRow("delete") << Button::Delete << "削除" << "写真の削除";
    QTest::newRow("edit") << Button::Edit << "編集" << "写真の編集";
    QTest::newRow("post") << Button::Post << "登録" << "写真の登録";
    QTest::newRow("cancel") << Button::Cancel << "取消" << "編集の取り消し";
    QTest::newRow("refresh") << Button::Refresh << "更新" << "データ更新";
}
// clang-format on

void tst_RecordNavigator::captionsAndHints()
{
    QFETCH(Button, button);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    ScriptedMessageService messages;
    RecordNavigator navigator(messages);
    // The navigator has no dataset here, so captions, hints and style are set at construction.
    QCOMPARE(navigator.button(button)->text(), caption);
    QCOMPARE(navigator.button(button)->toolTip(), hint);
    QCOMPARE(navigator.button(button)->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
}

// clang-format off
void tst_RecordNavigator::deleteAsksFirst_data()
{
    QTest::addColumn<MessageButton>("answer");
    QTest::addColumn<QStringList>("titlesAfter");
    QTest::addColumn<QString>("currentAfter");
    QTest::newRow("cancel keeps the row") << MessageButton::Cancel << QStringList{"写真1", "写真2", "写真3"} << "写真2";
    // After 写真2 is deleted the dataset lands on the row that followed it, 写真3.
    QTest::newRow("OK deletes it") << MessageButton::Ok << QStringList{"写真1", "写真3"} << "写真3";
}
// clang-format on

void tst_RecordNavigator::deleteAsksFirst()
{
    QFETCH(MessageButton, answer);
    QFETCH(QStringList, titlesAfter);
    QFETCH(QString, currentAfter);
    CatalogueFixture f;
    auto ds = threeRows(f);
    ScriptedMessageService messages;
    RecordNavigator navigator(messages);
    navigator.setDataset(ds.get());

    // The answer is queued before the click, so the confirmation box raised by Delete receives it.
    messages.queueAnswer(answer);
    navigator.button(Button::Delete)->click();

    // Whatever the answer, exactly one box is shown: a confirmation offering OK and Cancel.
    QCOMPARE(messages.boxes().size(), 1);
    QCOMPARE(messages.boxes()[0].type, MessageType::Confirmation);
    QCOMPARE(messages.boxes()[0].text, QStringLiteral("レコードを削除しますか？"));
    QCOMPARE(messages.boxes()[0].buttons, MessageButton::Ok | MessageButton::Cancel);
    QCOMPARE(ds->value("TITLE").toString(), currentAfter);
    ds->refresh(); // what the file holds now
    // Titles are read by row index, so the list reflects the order and count after the refresh.
    QStringList titles;
    for (int row = 0; row < ds->recordCount(); ++row)
        titles << ds->valueAt(row, "TITLE").toString();
    QCOMPARE(titles, titlesAfter);
}

void tst_RecordNavigator::buttonsFollowTheDataset()
{
    CatalogueFixture f;
    auto ds = threeRows(f);
    ScriptedMessageService messages;
    RecordNavigator navigator(messages);
    // The lambda captures the navigator by reference, so each call reads the enabled state at that
    // moment.
    auto enabled = [&](Button b) { return navigator.button(b)->isEnabled(); };

    QVERIFY(!enabled(Button::First)); // no dataset yet
    navigator.setDataset(ds.get());
    // On the middle row in browse state, both ends are reachable and there is nothing to post.
    QVERIFY(enabled(Button::First) && enabled(Button::Last) && !enabled(Button::Post));

    navigator.button(Button::First)->click();
    QCOMPARE(ds->recNo(), 1);
    // On the first row, First and Prior are disabled and only forward moves remain.
    QVERIFY(!enabled(Button::First) && !enabled(Button::Prior) && enabled(Button::Next));
    navigator.button(Button::Last)->click();
    QCOMPARE(ds->recNo(), 3);
    QVERIFY(enabled(Button::Prior) && !enabled(Button::Next) && !enabled(Button::Last));

    navigator.button(Button::Insert)->click();
    QCOMPARE(ds->state(), db::Dataset::State::Insert);
    // While inserting, only Post and Cancel make sense, and Refresh is disabled.
    QVERIFY(enabled(Button::Post) && enabled(Button::Cancel) && !enabled(Button::Refresh));

    // Posting a row without its required date fails: the error is shown and
    // the row stays in insert state for the user to complete or cancel.
    navigator.button(Button::Post)->click();
    QCOMPARE(messages.boxes().size(), 1);
    QCOMPARE(messages.boxes()[0].type, MessageType::Error);
    QCOMPARE(ds->state(), db::Dataset::State::Insert);
    // Cancel drops the unposted row, so the count returns to three.
    navigator.button(Button::Cancel)->click();
    QCOMPARE(ds->state(), db::Dataset::State::Browse);
    QCOMPARE(ds->recordCount(), 3);

    // The dataset is closed directly, not through the navigator, and the buttons still follow.
    ds->close();
    QVERIFY(!enabled(Button::Insert) && !enabled(Button::Delete) && !enabled(Button::First));
    navigator.click(Button::Insert); // a closed dataset is left alone
    // The box count is still one, the earlier post error, so the click raised no new box.
    QCOMPARE(messages.boxes().size(), 1);
}

void tst_RecordNavigator::visibleButtons()
{
    ScriptedMessageService messages;
    RecordNavigator navigator(messages);
    navigator.setVisibleButtons({Button::First, Button::Prior, Button::Next, Button::Last});
    // isVisible is false for any widget whose window is not shown, so the navigator must be shown
    // first.
    navigator.show();
    QStringList shown;
    // The loop casts each index from 0 to kButtonCount - 1 to a Button, so the captions come out
    // in enum order.
    for (int i = 0; i < RecordNavigator::kButtonCount; ++i) {
        if (navigator.button(Button(i))->isVisible())
            shown << navigator.button(Button(i))->text();
    }
    QCOMPARE(shown, (QStringList{"先頭", "前へ", "次へ", "最後"}));
}

QTEST_MAIN(tst_RecordNavigator)
#include "tst_recordnavigator.moc"

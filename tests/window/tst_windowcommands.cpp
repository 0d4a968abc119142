// The commands of the top bar that leave the record being edited alone:
// report design neither posts it nor checks for records. List printing and
// the designer have tests of their own (tst_printcommands,
// tst_designcommand).
#include "WindowFixture.h"
#include "db/Dataset.h"
#include "report/ReportDesigner.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

enum class Command { Design };

} // namespace

Q_DECLARE_METATYPE(Command)

class tst_WindowCommands : public QObject
{
    Q_OBJECT

private slots:
    void buttonsOn();
    void commandsChangeNothing_data();
    void commandsChangeNothing();
};

void tst_WindowCommands::buttonsOn()
{
    WindowFixture w({"INSERT INTO TAVOLIN (SATUEIBI, TITLE) VALUES ('2024-02-01 09:00', '昼')"});
    const TFormTavolinUi& ui = w.window->ui();
    QVERIFY(ui.BitBtnFreeInsatu->isEnabled());
    QVERIFY(ui.BitBtnFreeDesign->isEnabled());
    QVERIFY(ui.BitBtnSettei->isEnabled());
}

// clang-format off
void tst_WindowCommands::commandsChangeNothing_data()
{
    QTest::addColumn<Command>("command");
    QTest::newRow("report design") << Command::Design;
}
// clang-format on

void tst_WindowCommands::commandsChangeNothing()
{
    QFETCH(Command, command);
    WindowFixture w({"INSERT INTO TAVOLIN (SATUEIBI, TITLE) VALUES ('2024-02-01 09:00', '昼')"});
    const TFormTavolinUi& ui = w.window->ui();
    ui.DBEdit4->setText(QStringLiteral("昼!"));
    emit ui.DBEdit4->textEdited(ui.DBEdit4->text());
    QCOMPARE(w.photo().state(), db::Dataset::State::Edit);
    const QString caption = w.window->windowTitle();

    int designers = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* designer = qobject_cast<report::ReportDesigner*>(QApplication::activeModalWidget())) {
            ++designers;
            designer->done(QDialog::Rejected);
        }
    });
    closer.start(10);
    switch (command) {
    case Command::Design:
        // The template choice cancelled: the designer on the template in
        // memory.
        w.window->BitBtnFreeDesignClick();
        QCOMPARE(designers, 1);
        break;
    }

    QVERIFY(w.messages.boxes().isEmpty());
    QCOMPARE(w.files.requests(), 1);
    QCOMPARE(w.photo().state(), db::Dataset::State::Edit);
    QCOMPARE(w.photo().value("TITLE").toString(), QStringLiteral("昼!"));
    QCOMPARE(w.window->windowTitle(), caption);
    w.photo().cancel();
}

QTEST_MAIN(tst_WindowCommands)
#include "tst_windowcommands.moc"

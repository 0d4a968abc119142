// The command of the top bar that has no behaviour yet: report design. Until
// it does, its button stays off and running it changes nothing. List
// printing has tests of its own (tst_printcommands).
#include "WindowFixture.h"
#include "db/Dataset.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

enum class Command { Design };

} // namespace

Q_DECLARE_METATYPE(Command)

class tst_WindowCommands : public QObject
{
    Q_OBJECT

private slots:
    void designButtonStaysOff();
    void commandsChangeNothing_data();
    void commandsChangeNothing();
};

void tst_WindowCommands::designButtonStaysOff()
{
    WindowFixture w({"INSERT INTO TAVOLIN (SATUEIBI, TITLE) VALUES ('2024-02-01 09:00', '昼')"});
    const TFormTavolinUi& ui = w.window->ui();
    QVERIFY(ui.BitBtnFreeInsatu->isEnabled());
    QVERIFY(!ui.BitBtnFreeDesign->isEnabled());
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

    switch (command) {
    case Command::Design:
        w.window->BitBtnFreeDesignClick();
        break;
    }

    QVERIFY(w.messages.boxes().isEmpty());
    QCOMPARE(w.files.requests(), 0);
    QCOMPARE(w.photo().state(), db::Dataset::State::Edit);
    QCOMPARE(w.photo().value("TITLE").toString(), QStringLiteral("昼!"));
    QCOMPARE(w.window->windowTitle(), caption);
    w.photo().cancel();
}

QTEST_MAIN(tst_WindowCommands)
#include "tst_windowcommands.moc"

/*
 * Tests for the error guard. connectGuarded wires a signal to a handler so that an exception
 * thrown by the handler becomes one error box from the given message service, and the connection
 * stays in place. guarded runs a callable, shows what it threw and reports whether it returned
 * normally. The application object catches exceptions that escape any event handler and shows them
 * through the service given to setMessageService. ScriptedMessageService records boxes instead of
 * showing them, so each test can count and inspect them. main builds a QuillmoorApplication, which
 * the backstop and translation tests depend on.
 */
#include "db/DatabaseError.h"
#include "widgets/ErrorGuard.h"
#include "widgets/QuillmoorApplication.h"
#include "core/ScriptedMessageService.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <stdexcept>

namespace {

// An object whose handler for one event type throws, the way a handler
// that was not wrapped in guarded() would.
class ThrowingReceiver : public QObject
{
public:
    // The type is offset from QEvent::User so it cannot collide with Qt's own event types. Only
    // this type reaches the throwing branch; every other event goes to QObject.
    static QEvent::Type type() { return static_cast<QEvent::Type>(QEvent::User + 7); }
    // Counts every delivery of the custom type, including the one that threw, so a test can see
    // that a later delivery still arrived.
    int handled = 0;

    bool event(QEvent* e) override
    {
        if (e->type() != type())
            return QObject::event(e);
        // Only the first delivery throws. Later deliveries return true, which shows the receiver
        // keeps working after the backstop has caught the first exception.
        if (++handled == 1)
            throw std::runtime_error("ハンドラーの外へ出たエラー");
        return true;
    }
};

} // namespace

class tst_ErrorGuard : public QObject
{
    Q_OBJECT

private slots:
    void qtDialogsSpeakJapanese();
    void clickHandlerErrorShowsOneBoxAndTheProgramGoesOn();
    void guardedShowsTheMessage_data();
    void guardedShowsTheMessage();
    void handlerMayTakeTheSignalArguments();
    void notifyIsTheBackstop();
    void connectionEndsWithTheContext();
};

void tst_ErrorGuard::clickHandlerErrorShowsOneBoxAndTheProgramGoesOn()
{
    ScriptedMessageService messages;
    QPushButton button(QStringLiteral("登録"));
    int clicks = 0;
    // The button is also the context object, so the connection lasts as long as the button. Only
    // the first click throws.
    connectGuarded(&button, &QPushButton::clicked, &button, messages, [&] {
        if (++clicks == 1)
            throw db::DatabaseError(QStringLiteral("項目 '撮影日' の値が必要です"));
    });

    QTest::mouseClick(&button, Qt::LeftButton);
    // The DatabaseError's text becomes the box text unchanged. The box is of type Error with a
    // single Ok button, and its caption is derived from the type.
    QCOMPARE(messages.boxes().size(), 1);
    QCOMPARE(messages.boxes()[0].type, MessageType::Error);
    QCOMPARE(messages.boxes()[0].text, QStringLiteral("項目 '撮影日' の値が必要です"));
    QCOMPARE(messages.boxes()[0].buttons, MessageButtons(MessageButton::Ok));
    QCOMPARE(MessageService::caption(messages.boxes()[0].type), QStringLiteral("エラー"));

    // The second click reaches the handler again (clicks is 2) but adds no box, so the exception
    // did not break the connection.
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(clicks, 2);
    QCOMPARE(messages.boxes().size(), 1);
}

// clang-format off
void tst_ErrorGuard::guardedShowsTheMessage_data()
{
    // kind selects what the callable throws: 0 nothing, 1 a DatabaseError, 2 a std::exception, 3
    // an int that derives from no exception class.
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("completes");
    QTest::addColumn<QString>("shown");

    // An empty expected text means that no box may appear at all.
    QTest::newRow("no error")              << 0 << true  << QString();
    QTest::newRow("database error")        << 1 << false << "データセットが開かれていません。";
    QTest::newRow("standard library error") << 2 << false << "vector::at";
    QTest::newRow("not a std::exception")  << 3 << false << "不明なエラーが発生しました。";
}
// clang-format on

void tst_ErrorGuard::guardedShowsTheMessage()
{
    QFETCH(int, kind);
    QFETCH(QString, shown);
    ScriptedMessageService messages;
    // completed is true only when the callable returned without throwing.
    const bool completed = guarded(messages, [kind] {
        switch (kind) {
        case 1:
            throw db::DatabaseError(QStringLiteral("データセットが開かれていません。"));
        case 2:
            throw std::out_of_range("vector::at");
        case 3:
            throw 42;
        }
    });
    QTEST(completed, "completes");
    if (shown.isEmpty()) {
        QVERIFY(messages.boxes().isEmpty());
    } else {
        QCOMPARE(messages.boxes().size(), 1);
        QCOMPARE(messages.boxes()[0].type, MessageType::Error);
        QCOMPARE(messages.boxes()[0].text, shown);
    }
}

void tst_ErrorGuard::handlerMayTakeTheSignalArguments()
{
    ScriptedMessageService messages;
    QPushButton box;
    box.setCheckable(true);
    QList<bool> seen;
    int plain = 0;
    // Two handlers are connected to one signal. One takes the bool argument and the other takes
    // none, so connectGuarded accepts handlers with fewer parameters than the signal. Two toggles
    // deliver true, then false.
    connectGuarded(&box, &QPushButton::toggled, &box, messages, [&](bool on) { seen << on; });
    connectGuarded(&box, &QPushButton::toggled, &box, messages, [&] { ++plain; });
    box.toggle();
    box.toggle();
    QCOMPARE(seen, (QList<bool>{true, false}));
    QCOMPARE(plain, 2);
}

void tst_ErrorGuard::notifyIsTheBackstop()
{
    // This fails unless main created a QuillmoorApplication.
    auto* app = qobject_cast<QuillmoorApplication*>(qApp);
    QVERIFY(app);
    ScriptedMessageService messages;
    // Backstop errors are shown through this service. It is set back to nullptr at the end because
    // messages is destroyed when the test returns.
    app->setMessageService(&messages);
    ThrowingReceiver receiver;

    QEvent first(ThrowingReceiver::type());
    // The delivery that threw makes sendEvent return false, and the error appears once.
    QCOMPARE(QCoreApplication::sendEvent(&receiver, &first), false);
    QCOMPARE(messages.boxes().size(), 1);
    QCOMPARE(messages.boxes()[0].type, MessageType::Error);
    QCOMPARE(messages.boxes()[0].text, QStringLiteral("ハンドラーの外へ出たエラー"));

    // A posted event goes through the same place, and the loop goes on.
    QCoreApplication::postEvent(&receiver, new QEvent(ThrowingReceiver::type()));
    // Posted events are delivered at once here, so no event loop is needed. handled reaching 2
    // shows this event got through, and the box count stays at 1 because it did not throw.
    QCoreApplication::sendPostedEvents(&receiver);
    QCOMPARE(receiver.handled, 2);
    QCOMPARE(messages.boxes().size(), 1);
    app->setMessageService(nullptr);
}

void tst_ErrorGuard::connectionEndsWithTheContext()
{
    ScriptedMessageService messages;
    QPushButton button;
    int calls = 0;
    {
        QObject context;
        // The context object is destroyed at the end of the block, so the second click must not
        // reach the handler and calls stays at 1.
        connectGuarded(&button, &QPushButton::clicked, &context, messages, [&] { ++calls; });
        button.click();
    }
    button.click();
    QCOMPARE(calls, 1);
}

// Qt's own dialogs (a file chooser's buttons, the printer dialog) in
// Japanese, whatever the desktop's language.
void tst_ErrorGuard::qtDialogsSpeakJapanese()
{
    // This passes only if a translator with Japanese strings for Qt's own classes is installed
    // before the tests run.
    QCOMPARE(QCoreApplication::translate("QFileDialog", "File &name:"), QStringLiteral("ファイル名(&N):"));
}

int main(int argc, char* argv[])
{
    // The application object must exist before qExec runs the tests.
    QuillmoorApplication app(argc, argv);
    tst_ErrorGuard test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_errorguard.moc"

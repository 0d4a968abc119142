#include "app/SignalEnd.h"

#include "catalogue/DTMTavolin.h"
#include "db/Dataset.h"

#include <QApplication>
#include <QByteArray>
#include <QDialog>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <cerrno>
#include <fcntl.h>
#include <ostream>
#include <stdexcept>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace {

// The write end of the pipe of the one SignalEnd alive; the handler may use
// nothing but async-signal-safe calls.
volatile sig_atomic_t g_writeFd = -1;

void onSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    if (g_writeFd >= 0) {
        // Nothing to do when the pipe is full: a byte is already waiting.
        [[maybe_unused]] const auto written = ::write(g_writeFd, &byte, 1);
    }
    errno = saved;
}

std::string text(const QString& s)
{
    return s.toStdString();
}

// A dialog that shows modally is told to end its own loop; the others close.
void closeModalWidgets()
{
    // Bounded: a widget that will not go must not hold the end.
    for (int i = 0; i < 20; ++i) {
        QWidget* w = QApplication::activeModalWidget();
        if (!w)
            return;
        if (auto* dialog = qobject_cast<QDialog*>(w))
            dialog->reject();
        else
            w->close();
        w->hide();
    }
}

} // namespace

void writeRow(const db::Dataset& dataset, std::ostream& out)
{
    for (const db::FieldDef& def : dataset.fieldDefs()) {
        QVariant value;
        try {
            value = dataset.value(def.name);
        } catch (const std::exception&) {
            continue;
        }
        QString shown;
        if (value.isNull())
            shown = QString();
        else if (value.typeId() == QMetaType::QByteArray)
            shown = QStringLiteral("<%1 bytes>").arg(value.toByteArray().size());
        else
            shown = value.toString();
        out << text(def.name) << '=' << text(shown) << '\n';
    }
}

void endWithoutQuestions(TDTMTavolin& dataModule, std::ostream& out)
{
    const std::pair<const char*, db::Dataset*> datasets[]
        = {{"IBTableTavolin", dataModule.IBTableTavolin}, {"IBTableSatueisha", dataModule.IBTableSatueisha},
            {"IBTableTheme", dataModule.IBTableTheme}, {"IBTableKeyword", dataModule.IBTableKeyword},
            {"IBTableKeyword4SetteiSentaku", dataModule.IBTableKeyword4SetteiSentaku}};
    for (const auto& [name, dataset] : datasets) {
        if (!dataset || !dataset->isEditing())
            continue;
        try {
            dataset->updateRecord();
            dataset->post();
        } catch (const std::exception& e) {
            out << "保存できませんでした (" << name << "): " << e.what() << '\n';
            writeRow(*dataset, out);
            out.flush();
            try {
                dataset->cancel();
            } catch (const std::exception& again) {
                out << "取り消せませんでした: " << again.what() << '\n';
            }
        }
    }
    try {
        dataModule.closeCatalogue();
    } catch (const std::exception& e) {
        out << "カタログを閉じられませんでした: " << e.what() << '\n';
    }
    out.flush();
}

SignalEnd::SignalEnd(TDTMTavolin& dataModule, std::ostream& out)
    : m_dataModule(dataModule)
    , m_out(out)
{
    if (g_writeFd >= 0)
        throw std::logic_error("SignalEnd: only one may exist");
    if (::pipe2(m_fds, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::system_error(errno, std::generic_category(), "SignalEnd: pipe");
    g_writeFd = m_fds[1];

    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, &m_oldTerm);
    ::sigaction(SIGINT, &action, &m_oldInt);

    m_notifier = std::make_unique<QSocketNotifier>(m_fds[0], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &SignalEnd::signalArrived);
}

SignalEnd::~SignalEnd()
{
    ::sigaction(SIGTERM, &m_oldTerm, nullptr);
    ::sigaction(SIGINT, &m_oldInt, nullptr);
    g_writeFd = -1;
    m_notifier.reset();
    ::close(m_fds[0]);
    ::close(m_fds[1]);
}

void SignalEnd::signalArrived()
{
    char bytes[64];
    while (::read(m_fds[0], bytes, sizeof bytes) > 0) {
    }
    if (m_ending)
        return;
    m_ending = true;
    endStep(0);
}

void SignalEnd::endStep(int round)
{
    // A modal dialog runs a loop of its own inside the code that showed it;
    // that code goes on once its loop has ended, so the rows are posted only
    // when no dialog is left, on a later turn of the main loop.
    if (QApplication::activeModalWidget() && round < 50) {
        closeModalWidgets();
        QTimer::singleShot(0, this, [this, round] { endStep(round + 1); });
        return;
    }
    endWithoutQuestions(m_dataModule, m_out);
    emit ended();
}

#pragma once

#include <QObject>

#include <csignal>
#include <iosfwd>
#include <memory>

class QSocketNotifier;
class TDTMTavolin;

namespace db {
class Dataset;
}

// Writes the row a dataset holds, one "name=value" line per declared field
// (a blob as its size), so that an entry that cannot be stored is not lost
// without trace.
void writeRow(const db::Dataset& dataset, std::ostream& out);

// The end without questions: each row being edited takes the entries still
// in its boxes and is posted; a row that cannot be is written to out with the
// reason and cancelled. Then the catalogue is closed. Never throws: the
// program ends whatever fails.
void endWithoutQuestions(TDTMTavolin& dataModule, std::ostream& out);

// Ends the program in order on SIGTERM (log-out, shutdown) or SIGINT
// (Ctrl+C). The database engine installs a SIGTERM handler of its own that
// keeps the program running, so this object must be made after the engine
// has attached. The handler only writes a byte to a pipe; the notifier reads
// it on the GUI thread, closes the modal dialogs, ends as
// endWithoutQuestions() does and emits ended(), on which the owner leaves the
// message loop. The previous handlers come back when the object goes.
class SignalEnd : public QObject
{
    Q_OBJECT

public:
    // out is where rows that cannot be stored are written; it and dataModule
    // must outlive this object.
    SignalEnd(TDTMTavolin& dataModule, std::ostream& out);
    ~SignalEnd() override;

    SignalEnd(const SignalEnd&) = delete;
    SignalEnd& operator=(const SignalEnd&) = delete;

signals:
    // The rows were stored or reported and the catalogue closed.
    void ended();

private:
    void signalArrived();
    void endStep(int round);

    TDTMTavolin& m_dataModule;
    std::ostream& m_out;
    int m_fds[2] = {-1, -1};
    struct sigaction m_oldTerm = {};
    struct sigaction m_oldInt = {};
    std::unique_ptr<QSocketNotifier> m_notifier;
    bool m_ending = false;
};

#pragma once

#include <QObject>
#include <QElapsedTimer>
#include <QList>
#include <optional>

class LoginService;
class MessageService;
class RecordPositionView;
struct ProgramValues;

namespace db {
class Connection;
class Dataset;
class Statement;
class Transaction;
} // namespace db

// The data module: the one owner of the catalogue connection, its single
// transaction, the five datasets and the record-count statement, for the
// whole run. Every window reaches the data through it.
//
// A catalogue is opened in two steps, attach() and openDatasets(), and ended
// by closeCatalogue(); the program may switch catalogues while it runs.
// catalogueOpened() and catalogueClosed() tell the windows, which then show
// the new catalogue or nothing.
class TDTMTavolin : public QObject
{
    Q_OBJECT
public:
    // Where openDatasets() leaves the catalogue dataset: the latest photo at
    // start-up, the first after the settings dialog's connection test.
    enum class StartAt { LastRecord, FirstRecord };

    // Makes the members; opens nothing. values must hold the data folder
    // (determineDataFolder) before DataModuleCreate runs.
    TDTMTavolin(ProgramValues& values, MessageService& messages, QObject* parent = nullptr);
    // Closes the catalogue; a row that cannot be posted then is lost with
    // the program (the main window refuses to close before that).
    ~TDTMTavolin() override;

    db::Connection* IBDbTavolin;
    db::Transaction* IBTranTavolin;
    db::Dataset* IBTableTavolin;
    db::Dataset* IBTableSatueisha;
    db::Dataset* IBTableTheme;
    db::Dataset* IBTableKeyword;
    db::Dataset* IBTableKeyword4SetteiSentaku;
    db::Statement* IBSQLGetRecNum;

    // Start-up: reads the database path from the settings (default: the
    // data folder's MarrowinV3.fdb), attaches and opens the datasets at the
    // last record; a failure is reported in one warning (with the engine's
    // reason when a permission is missing) and the rest is skipped.
    void DataModuleCreate();

    // Attaches to the catalogue file name (a path, or host:/path for a
    // server), closing an open catalogue first. A local file is opened with
    // the program's own user; a server with the user's login and the role
    // QUILLMOOR_USER (see ServerLogin), its transaction read committed.
    // Throws ECatalogueOpen with the engine's message (or the cancelled
    // login), the catalogue then closed; or, when the open catalogue cannot
    // be closed, what closeCatalogue() throws.
    void attach(const QString& databaseName);

    // Asks for the user name and password of a catalogue on a server when
    // the environment gives none; null for no asking (such a login fails).
    // Must outlive the data module.
    void setLoginService(LoginService* login) { m_login = login; }
    // Opens the five datasets on the attached catalogue, as start-up does;
    // emits catalogueOpened() once done, or once a later dataset than the
    // catalogue's own failed to open: the error then propagates and the
    // datasets opened so far stay open.
    void openDatasets(StartAt at);
    // When the server of the open catalogue was lost and is back: attaches
    // again, the datasets keeping their rows and the row being edited (which
    // can then be posted). Does nothing for a local file or a connection
    // that answers; throws DatabaseError while the server is still away.
    void reattachIfLost();
    // Posts the row each dataset is editing. Throws on the first row that
    // cannot be posted, which stays in edit state; the rest are not tried.
    void postPendingEdits();
    // Posts pending edits, then closes the datasets and the connection,
    // committing. Throws (closing nothing) when a row cannot be posted.
    // Emits catalogueClosed() when something was open.
    void closeCatalogue();
    bool isCatalogueOpen() const;

    // After-scroll handler of IBTableTavolin: "<record number> / <count>" in
    // LabelRecNo and the contest panel shown for contest entries.
    void IBTablePhotoDispCount();

    // The main window, once it exists (null to detach).
    void setRecordPositionView(RecordPositionView* view) { m_view = view; }

    // Rows of the whole TAVOLIN table, without any selection condition. On a
    // local file only this program changes the table, so the figure is kept
    // and renewed after its inserts, deletes and refreshes; on a server also
    // after every post and whenever it is more than a few seconds old.
    int tavolinTotalCount();

    // Runs "SELECT COUNT(*) FROM TAVOLIN" on IBSQLGetRecNum now.
    int countTavolinRows();

signals:
    // The datasets of a newly attached catalogue were opened (some of them,
    // when opening failed part way).
    void catalogueOpened();
    // The catalogue was closed; the datasets are inactive.
    void catalogueClosed();

private:
    QList<db::Dataset*> datasets() const;
    void openEachDataset(StartAt at);

    ProgramValues& m_values;
    MessageService& m_messages;
    RecordPositionView* m_view = nullptr;
    LoginService* m_login = nullptr;
    std::optional<int> m_totalCount;
    QElapsedTimer m_countAge;
    bool m_onServer = false;
};

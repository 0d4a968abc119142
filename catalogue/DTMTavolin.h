#pragma once

#include <QObject>
#include <QStringList>
#include <optional>

class MessageService;
class RecordPositionView;
struct ProgramValues;

namespace db {
class Connection;
class Dataset;
class Statement;
class Transaction;
}

// The data module: the one owner of the catalogue connection, its single
// transaction, the five datasets and the record-count statement, for the
// whole run. Every window reaches the data through it.
class TDTMTavolin : public QObject
{
    Q_OBJECT
public:
    // Creates the members and runs DataModuleCreate. arguments are the
    // program's arguments without the program name.
    TDTMTavolin(ProgramValues& values, const QStringList& arguments, MessageService& messages,
                QObject* parent = nullptr);
    ~TDTMTavolin() override;

    db::Connection* IBDbTavolin;
    db::Transaction* IBTranTavolin;
    db::Dataset* IBTableTavolin;
    db::Dataset* IBTableSatueisha;
    db::Dataset* IBTableTheme;
    db::Dataset* IBTableKeyword;
    db::Dataset* IBTableKeyword4SetteiSentaku;
    db::Statement* IBSQLGetRecNum;

    // Fixes the data folder, reads the database path from the settings and
    // opens the connection and the datasets; a failure is reported in one
    // warning and the rest is skipped.
    void DataModuleCreate();

    // After-scroll handler of IBTableTavolin: "<record number> / <count>" in
    // LabelRecNo and the contest panel shown for contest entries.
    void IBTablePhotoDispCount();

    // The main window, once it exists (null to detach).
    void setRecordPositionView(RecordPositionView* view) { m_view = view; }

    // Rows of the whole TAVOLIN table, without any selection condition. The
    // single snapshot transaction sees only this connection's own changes,
    // so the figure is kept and renewed after its posts, deletes and refreshes.
    int tavolinTotalCount();

    // Runs "SELECT COUNT(*) FROM TAVOLIN" on IBSQLGetRecNum now.
    int countTavolinRows();

private:
    void openCatalogue();

    ProgramValues& m_values;
    QStringList m_arguments;
    MessageService& m_messages;
    RecordPositionView* m_view = nullptr;
    std::optional<int> m_totalCount;
};

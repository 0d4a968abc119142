#pragma once

#include "core/ProgramValues.h"
#include "core/ScriptedMessageService.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <memory>
#include <optional>

class TDTMTavolin;

// A temporary folder that serves as HOME and XDG_CONFIG_HOME for the run,
// so that the data module reads its database path from settings of this run
// only and the user's own settings are never touched. Both variables are
// restored and the folder removed when it goes.
class BenchEnvironment
{
public:
    BenchEnvironment();
    ~BenchEnvironment();
    BenchEnvironment(const BenchEnvironment&) = delete;
    BenchEnvironment& operator=(const BenchEnvironment&) = delete;

    // A path for a file of the run, inside the temporary folder.
    QString filePath(const QString& name) const;

private:
    QTemporaryDir m_root;
    // The values before the run; nullopt when the variable was not set.
    std::optional<QByteArray> m_oldHome;
    std::optional<QByteArray> m_oldConfig;
};

// The data module opened on one catalogue file, as the program starts it:
// the settings name the file, then TDTMTavolin opens it. Throws
// std::runtime_error with the module's warning when it could not open.
class BenchDataModule
{
public:
    explicit BenchDataModule(const QString& catalogue);
    ~BenchDataModule();
    BenchDataModule(const BenchDataModule&) = delete;
    BenchDataModule& operator=(const BenchDataModule&) = delete;

    TDTMTavolin& module() { return *m_module; }

private:
    // The module keeps references to both for its whole life.
    ProgramValues m_values;
    ScriptedMessageService m_messages;
    std::unique_ptr<TDTMTavolin> m_module;
};

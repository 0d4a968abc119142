/*
 * Gives a benchmark an isolated setup. BenchEnvironment points HOME and XDG_CONFIG_HOME at a fresh
 * temporary folder and, when destroyed, puts back their earlier values or their absence.
 * BenchDataModule writes the catalogue path into settings and opens the data module the way the
 * program does, turning any warning box into an exception.
 */
#include "bench/catalogue/BenchEnvironment.h"
#include "core/SettingsStore.h"
#include "catalogue/DTMTavolin.h"
#include "core/DataLocation.h"

#include <stdexcept>

namespace {

std::optional<QByteArray> environmentValue(const char* name)
{
    // Unset and set-but-empty are kept apart, so restoring puts back an empty value rather than
    // removing the variable.
    if (!qEnvironmentVariableIsSet(name))
        return std::nullopt;
    return qgetenv(name);
}

void restoreEnvironment(const char* name, const std::optional<QByteArray>& value)
{
    if (value)
        qputenv(name, *value);
    else
        qunsetenv(name);
}

} // namespace

BenchEnvironment::BenchEnvironment()
    : m_oldHome(environmentValue("HOME"))
    , m_oldConfig(environmentValue("XDG_CONFIG_HOME"))
{
    // The check comes before any variable changes, so a failure leaves the environment as it was.
    if (!m_root.isValid())
        throw std::runtime_error("cannot make a temporary folder: " + m_root.errorString().toStdString());
    // Only the paths are set here, as UTF-8; the home and config subfolders are not created.
    qputenv("HOME", m_root.filePath(QStringLiteral("home")).toUtf8());
    qputenv("XDG_CONFIG_HOME", m_root.filePath(QStringLiteral("config")).toUtf8());
}

BenchEnvironment::~BenchEnvironment()
{
    restoreEnvironment("HOME", m_oldHome);
    restoreEnvironment("XDG_CONFIG_HOME", m_oldConfig);
}

QString BenchEnvironment::filePath(const QString& name) const
{
    return m_root.filePath(name);
}

BenchDataModule::BenchDataModule(const QString& catalogue)
{
    SettingsStore().writeText(QStringLiteral("Database"), QStringLiteral("Databasename"), catalogue);
    determineDataFolder(m_values, {}, qEnvironmentVariable("HOME"), m_messages);
    m_module = std::make_unique<TDTMTavolin>(m_values, m_messages);
    m_module->DataModuleCreate();
    // Any recorded box counts as a failure to open, and the first box's text becomes the message.
    if (!m_messages.boxes().isEmpty())
        throw std::runtime_error("the data module could not open " + catalogue.toStdString() + ": "
            + m_messages.boxes().first().text.toStdString());
}

BenchDataModule::~BenchDataModule() = default;

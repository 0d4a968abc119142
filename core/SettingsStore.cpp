/*
 * Wraps one INI-format QSettings keyed as section/value and keeps every value as text, so integers
 * and booleans are read back by parsing that text. The file is picked from the executable's base
 * name; writes stay pending until close() or the destructor syncs them.
 */
#include "core/SettingsStore.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

// QSettings treats "/" as a group separator, so the section becomes the INI group:
// Database/UserName is stored under [Database].
QString keyOf(const QString& section, const QString& value)
{
    return section + u'/' + value;
}

QString runningExecutableBaseName()
{
    // completeBaseName drops only the last suffix, so quillmoor.exe gives quillmoor.
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

} // namespace

SettingsStore::SettingsStore()
    : SettingsStore(runningExecutableBaseName())
{ }

SettingsStore::SettingsStore(const QString& executableBaseName)
    : m_settings(std::make_unique<QSettings>(filePathFor(executableBaseName), QSettings::IniFormat))
{ }

SettingsStore::~SettingsStore()
{
    close();
}

QString SettingsStore::filePathFor(const QString& executableBaseName)
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return config + QStringLiteral("/Velmont/QuillmoorV3/") + executableBaseName + QStringLiteral(".ini");
}

QString SettingsStore::filePath() const
{
    return m_settings->fileName();
}

QString SettingsStore::readText(const QString& section, const QString& value, const QString& def) const
{
    const QString key = keyOf(section, value);
    // Checked with contains() so that a stored empty string gives "" rather than def.
    if (!m_settings->contains(key))
        return def;
    return m_settings->value(key).toString();
}

int SettingsStore::readInteger(const QString& section, const QString& value, int def) const
{
    bool ok = false;
    // An absent value reads as empty text, which fails toInt, so def comes back; " 42 " trims to
    // 42, while "12abc" fails and gives def.
    const int n = readText(section, value, QString()).trimmed().toInt(&ok, 10);
    return ok ? n : def;
}

bool SettingsStore::readBool(const QString& section, const QString& value, bool def) const
{
    return readInteger(section, value, def ? 1 : 0) != 0;
}

void SettingsStore::writeText(const QString& section, const QString& value, const QString& data)
{
    m_settings->setValue(keyOf(section, value), data);
}

void SettingsStore::writeInteger(const QString& section, const QString& value, int data)
{
    writeText(section, value, QString::number(data));
}

void SettingsStore::writeBool(const QString& section, const QString& value, bool data)
{
    writeText(section, value, data ? QStringLiteral("1") : QStringLiteral("0"));
}

void SettingsStore::close()
{
    if (m_settings)
        m_settings->sync();
}

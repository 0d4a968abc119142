#pragma once

#include <QString>
#include <memory>

class QSettings;

// The program's persistent settings: an INI file
//   $XDG_CONFIG_HOME/Velmont/QuillmoorV3/<executable base name>.ini
// (~/.config when XDG_CONFIG_HOME is unset), one group per section, every
// value stored as text: integers in decimal, booleans as "1" and "0".
//
// A store is opened for one use and closed again at once (construct it,
// read or write, let it go); nothing keeps the file open.
//
// Sections and values the program uses:
//   Database/Databasename   full path of the catalogue database file
//   Database/UserName       user of the last login to a catalogue on a server
//   GazouSize/destWidth     width imported pictures are reduced to
//   GazouSize/SiteiSize     reduce imported pictures (1) or keep their size (0)
//   FreePrint/fr3Filename   last report template used
class SettingsStore
{
public:
    // Opens the store of the running executable.
    SettingsStore();
    // Opens the store kept for an executable of the given base name.
    explicit SettingsStore(const QString& executableBaseName);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    static QString filePathFor(const QString& executableBaseName);
    QString filePath() const;

    // The stored text, or def when the value is absent; an empty value gives "".
    QString readText(const QString& section, const QString& value, const QString& def) const;
    // The stored text as a decimal integer; def when absent or no valid integer.
    int readInteger(const QString& section, const QString& value, int def) const;
    // readInteger with 1/0 for def; any non-zero integer is true.
    bool readBool(const QString& section, const QString& value, bool def) const;

    void writeText(const QString& section, const QString& value, const QString& data);
    void writeInteger(const QString& section, const QString& value, int data);
    void writeBool(const QString& section, const QString& value, bool data);

    // Writes pending changes to disk; the destructor does the same.
    void close();

private:
    std::unique_ptr<QSettings> m_settings;
};

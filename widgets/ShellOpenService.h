#pragma once

#include <QString>
#include <QStringList>

// Opening a file or a folder with the program the desktop associates with it
// goes through one service, so that tests can see what would have been
// opened without starting anything.
class ShellOpenService
{
public:
    virtual ~ShellOpenService() = default;
    // Opens path (a local file or folder) with its associated program.
    // Throws std::runtime_error when the desktop refuses.
    virtual void open(const QString& path) = 0;
};

// The desktop's own handler (QDesktopServices::openUrl on a local-file URL).
class DesktopShellOpenService : public ShellOpenService
{
public:
    void open(const QString& path) override;
};

// For tests: records each path and opens nothing.
class RecordingShellOpenService : public ShellOpenService
{
public:
    void open(const QString& path) override { m_opened << path; }
    const QStringList& opened() const { return m_opened; }

private:
    QStringList m_opened;
};

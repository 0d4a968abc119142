#pragma once

#include <QQueue>
#include <QString>

class QWidget;

// File and folder choosers go through one service so that tests can answer
// them. An empty result means the user cancelled.
class FileDialogService
{
public:
    virtual ~FileDialogService() = default;
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& filter) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& filter) = 0;
    virtual QString existingFolder(QWidget* parent, const QString& caption, const QString& folder) = 0;
};

// The real dialogs (QFileDialog).
class DialogFileService : public FileDialogService
{
public:
    QString openFileName(QWidget* parent, const QString& caption, const QString& folder,
                         const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& folder,
                         const QString& filter) override;
    QString existingFolder(QWidget* parent, const QString& caption, const QString& folder) override;
};

// For tests: answers each request with the next queued path (empty when the
// queue is empty, as if cancelled) and records the folder it was opened on.
class ScriptedFileService : public FileDialogService
{
public:
    void queueAnswer(const QString& path) { m_answers.enqueue(path); }
    int requests() const { return m_requests; }
    QString lastFolder() const { return m_lastFolder; }

    QString openFileName(QWidget*, const QString&, const QString& folder, const QString&) override { return answer(folder); }
    QString saveFileName(QWidget*, const QString&, const QString& folder, const QString&) override { return answer(folder); }
    QString existingFolder(QWidget*, const QString&, const QString& folder) override { return answer(folder); }

private:
    QString answer(const QString& folder)
    {
        ++m_requests;
        m_lastFolder = folder;
        return m_answers.isEmpty() ? QString() : m_answers.dequeue();
    }
    QQueue<QString> m_answers;
    int m_requests = 0;
    QString m_lastFolder;
};

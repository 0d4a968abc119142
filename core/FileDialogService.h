#pragma once

#include <QQueue>
#include <QString>

class QWidget;

// What a file chooser is asked for.
struct FileRequest
{
    QString caption;
    // The folder it opens on; empty for the platform's choice.
    QString folder;
    // Qt's form: "JPEG イメージファイル (*.jpg);;すべて (*.png *.jpg)".
    QString filter;
    // Added (after a dot) to a file name typed without an extension.
    QString defaultSuffix;
    // Shows the picture of the file under the cursor beside the list.
    bool picturePreview = false;
    // The name the chooser proposes (a name, or a whole path); empty for none.
    QString fileName;
    // openFileName: a name with no file behind it may be chosen.
    bool mayNotExist = false;
};

// File and folder choosers go through one service so that tests can answer
// them. An empty result means the user cancelled.
class FileDialogService
{
public:
    virtual ~FileDialogService() = default;
    // An existing file.
    virtual QString openFileName(QWidget* parent, const FileRequest& request) = 0;
    virtual QString saveFileName(QWidget* parent, const FileRequest& request) = 0;
    virtual QString existingFolder(QWidget* parent, const QString& caption, const QString& folder) = 0;
};

// For tests: answers each request with the next queued path (empty when the
// queue is empty, as if cancelled) and records the last request.
class ScriptedFileService : public FileDialogService
{
public:
    void queueAnswer(const QString& path) { m_answers.enqueue(path); }
    int requests() const { return m_requests; }
    QString lastFolder() const { return m_lastRequest.folder; }
    const FileRequest& lastRequest() const { return m_lastRequest; }

    QString openFileName(QWidget*, const FileRequest& request) override { return answer(request); }
    QString saveFileName(QWidget*, const FileRequest& request) override { return answer(request); }
    QString existingFolder(QWidget*, const QString& caption, const QString& folder) override
    {
        FileRequest request;
        request.caption = caption;
        request.folder = folder;
        return answer(request);
    }

private:
    QString answer(const FileRequest& request)
    {
        ++m_requests;
        m_lastRequest = request;
        return m_answers.isEmpty() ? QString() : m_answers.dequeue();
    }
    QQueue<QString> m_answers;
    int m_requests = 0;
    FileRequest m_lastRequest;
};

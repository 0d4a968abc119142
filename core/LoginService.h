#pragma once

#include <QQueue>
#include <QString>
#include <optional>

// A user name and password for a catalogue on a server.
struct LoginCredentials
{
    QString userName;
    QString password;
};

// Asks the user to log in to a catalogue on a server. The real one is a
// dialog; tests answer with ScriptedLoginService.
class LoginService
{
public:
    virtual ~LoginService() = default;
    // The user's name and password for databaseName, offering userName;
    // nullopt when the user cancelled.
    virtual std::optional<LoginCredentials> askLogin(const QString& databaseName, const QString& userName) = 0;
};

// For tests: answers each request with the next queued answer (cancelled
// when the queue is empty) and records what was offered.
class ScriptedLoginService : public LoginService
{
public:
    void queueAnswer(const std::optional<LoginCredentials>& answer) { m_answers.enqueue(answer); }
    int requests() const { return m_requests; }
    QString lastDatabase() const { return m_lastDatabase; }
    QString lastUserName() const { return m_lastUserName; }

    std::optional<LoginCredentials> askLogin(const QString& databaseName, const QString& userName) override
    {
        ++m_requests;
        m_lastDatabase = databaseName;
        m_lastUserName = userName;
        return m_answers.isEmpty() ? std::nullopt : m_answers.dequeue();
    }

private:
    QQueue<std::optional<LoginCredentials>> m_answers;
    int m_requests = 0;
    QString m_lastDatabase;
    QString m_lastUserName;
};

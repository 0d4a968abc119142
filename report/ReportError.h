#pragma once

#include <QString>
#include <stdexcept>

namespace report {

// An error of the report engine: a template that cannot be read, a page that
// cannot be written. what() is a Japanese text that can be shown as is.
class ReportError : public std::runtime_error
{
public:
    explicit ReportError(const QString& message)
        : std::runtime_error(message.toStdString())
    { }
    QString message() const { return QString::fromStdString(what()); }
};

} // namespace report

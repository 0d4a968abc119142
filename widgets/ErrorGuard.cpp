#include "widgets/ErrorGuard.h"

#include <QString>
#include <QtGlobal>

namespace {

QString messageOf(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("不明なエラーが発生しました。");
    }
}

} // namespace

void reportError(MessageService& messages, std::exception_ptr error) noexcept
{
    QString text;
    try {
        text = messageOf(error);
        messages.error(text);
    } catch (...) {
        // Nothing is left that could show the box; the log is the last place
        // the message can go without ending the program.
        qCritical("%s", qUtf8Printable(text));
    }
}

#pragma once

#include "core/MessageService.h"

#include <QObject>
#include <exception>
#include <type_traits>
#include <utility>

// The application's default error handler. An exception that leaves an event
// handler is shown in an error box ("エラー") with its message, and the
// program goes on.
//
// Qt leaves an exception thrown through a signal-slot call or an event
// handler undefined, so every handler body runs inside guarded(): the
// exception is caught in our own frame, before it reaches Qt. The notify()
// override of QuillmoorApplication is only the backstop for code that was
// not wrapped.
//
//   connectGuarded(button, &QPushButton::clicked, this, messages, [this] {
//       dataset.post();          // a DatabaseError is shown, not propagated
//   });

// Shows the exception held by error in an error box: what() read as UTF-8
// for a std::exception, a fixed text for anything else. Never throws; when
// showing the box fails too, the text goes to the Qt log instead.
void reportError(MessageService& messages, std::exception_ptr error) noexcept;

// Runs body; an exception it throws is shown by reportError and not
// propagated. Returns true when body ran to its end.
template <typename Body>
bool guarded(MessageService& messages, Body&& body) noexcept
{
    try {
        std::forward<Body>(body)();
        return true;
    } catch (...) {
        reportError(messages, std::current_exception());
        return false;
    }
}

// Connects signal of sender to body run under guarded(). body may take the
// signal's arguments or none. The connection ends with sender or context;
// messages must outlive it.
template <typename Sender, typename Signal, typename Body>
QMetaObject::Connection connectGuarded(
    const Sender* sender, Signal signal, const QObject* context, MessageService& messages, Body body)
{
    return QObject::connect(sender, signal, context, [&messages, body = std::move(body)](const auto&... args) mutable {
        guarded(messages, [&] {
            if constexpr (std::is_invocable_v<Body&, decltype(args)...>)
                body(args...);
            else
                body();
        });
    });
}

#pragma once

#include <QLatin1StringView>

// The catalogue's table and column names, written once. Use these instead of
// string literals wherever code names a column.
namespace catalogue {

namespace table {
inline constexpr QLatin1StringView TAVOLIN{"TAVOLIN"};
inline constexpr QLatin1StringView SATUEISHA{"SATUEISHA"};
inline constexpr QLatin1StringView THEME{"THEME"};
inline constexpr QLatin1StringView KEYWORD{"KEYWORD"};
} // namespace table

// Columns; several appear in more than one table (THEME, KEYWORD, SATUEISHA,
// DISPORDER).
namespace col {
inline constexpr QLatin1StringView TOUROKUID{"TOUROKUID"};
inline constexpr QLatin1StringView REGISTRANT{"REGISTRANT"};
inline constexpr QLatin1StringView SATUEIBI{"SATUEIBI"};
inline constexpr QLatin1StringView SATUEISHA{"SATUEISHA"};
inline constexpr QLatin1StringView SATUEITI{"SATUEITI"};
inline constexpr QLatin1StringView THEME{"THEME"};
inline constexpr QLatin1StringView KEYWORD{"KEYWORD"};
inline constexpr QLatin1StringView TITLE{"TITLE"};
inline constexpr QLatin1StringView HOZONBI{"HOZONBI"};
inline constexpr QLatin1StringView SATUEIYOUSI{"SATUEIYOUSI"};
inline constexpr QLatin1StringView GAZOU{"GAZOU"};
inline constexpr QLatin1StringView DIRNAME{"DIRNAME"};
inline constexpr QLatin1StringView FILENAME{"FILENAME"};
inline constexpr QLatin1StringView MAKER{"MAKER"};
inline constexpr QLatin1StringView CAMERA{"CAMERA"};
inline constexpr QLatin1StringView OUBOSAKI{"OUBOSAKI"};
inline constexpr QLatin1StringView OUBOBI{"OUBOBI"};
inline constexpr QLatin1StringView OUBOTHEME{"OUBOTHEME"};
inline constexpr QLatin1StringView OUBOTITLE{"OUBOTITLE"};
inline constexpr QLatin1StringView SIMEKIRIBI{"SIMEKIRIBI"};
inline constexpr QLatin1StringView BIKOU{"BIKOU"};
inline constexpr QLatin1StringView OKINIIRI{"OKINIIRI"};
inline constexpr QLatin1StringView JUUYOU{"JUUYOU"};
inline constexpr QLatin1StringView OUBOSAKUHINKA{"OUBOSAKUHINKA"};
inline constexpr QLatin1StringView DISPORDER{"DISPORDER"};
} // namespace col

} // namespace catalogue

#pragma once

#include <QString>

namespace db {
class Dataset;
}

// The condition that narrows a keyword dataset to one theme:
// THEME = '<theme>' with every single quote of the theme doubled, so that a
// theme such as "Rock'n'Roll" neither breaks nor alters the query.
QString keywordCondition(const QString& theme);

// A text as an SQL string literal, single quotes doubled.
QString sqlQuoted(const QString& text);

// Narrows a keyword dataset to one theme with keywordCondition and switches
// the condition on: one re-read, whether it was on before or not, also when
// it already shows that theme (its keywords may have been changed).
void narrowToTheme(db::Dataset& keywords, const QString& theme);

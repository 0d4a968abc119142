#pragma once

#include <QString>

// The condition that narrows a keyword dataset to one theme:
// THEME = '<theme>' with every single quote of the theme doubled, so that a
// theme such as "Rock'n'Roll" neither breaks nor alters the query.
QString keywordCondition(const QString& theme);

// A text as an SQL string literal, single quotes doubled.
QString sqlQuoted(const QString& text);

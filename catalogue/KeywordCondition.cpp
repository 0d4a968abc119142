/*
 * Builds the quoted THEME condition for a keyword dataset and applies it, re-reading instead of
 * resetting when that exact condition is already on.
 */
#include "catalogue/KeywordCondition.h"

#include "db/Dataset.h"

QString sqlQuoted(const QString& text)
{
    QString quoted = text;
    // Example: Rock'n'Roll becomes 'Rock''n''Roll'.
    quoted.replace(u'\'', QStringLiteral("''"));
    return u'\'' + quoted + u'\'';
}

QString keywordCondition(const QString& theme)
{
    return QStringLiteral("THEME = ") + sqlQuoted(theme);
}

void narrowToTheme(db::Dataset& keywords, const QString& theme)
{
    const QString condition = keywordCondition(theme);
    if (keywords.isFiltered() && keywords.condition() == condition) {
        // Same theme: read again all the same, the keywords may have changed.
        keywords.refresh();
        return;
    }
    keywords.setCondition(condition);
    keywords.setFiltered(true);
}

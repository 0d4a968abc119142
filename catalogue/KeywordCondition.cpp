#include "catalogue/KeywordCondition.h"

QString sqlQuoted(const QString& text)
{
    QString quoted = text;
    quoted.replace(u'\'', QStringLiteral("''"));
    return u'\'' + quoted + u'\'';
}

QString keywordCondition(const QString& theme)
{
    return QStringLiteral("THEME = ") + sqlQuoted(theme);
}

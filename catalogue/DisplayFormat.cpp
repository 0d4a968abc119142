/*
 * Turns dates and date-times into display text from format strings of code letters. tokenize
 * splits a format into runs of y, m, d, h, n, s or z (in either case) and literal text, quoted
 * parts being literal. render walks the runs and writes a padded number, a Japanese month name or
 * a weekday name for each. displayText picks a default format when none is given; values that are
 * not dates go through toString().
 */
#include "catalogue/DisplayFormat.h"

#include <QLocale>

namespace {

const QString kDefaultDateFormat = QStringLiteral("yyyy/mm/dd");
const QString kDefaultDateTimeFormat = QStringLiteral("yyyy/mm/dd hh:mm:ss");

struct Token
{
    QChar letter;  // lower-case code letter; null for literal text
    int count = 0; // length of the run
    QString text;  // the literal text
};

bool isCodeLetter(QChar c)
{
    switch (c.toLower().unicode()) {
    case 'y':
    case 'm':
    case 'd':
    case 'h':
    case 'n':
    case 's':
    case 'z':
        return true;
    default:
        return false;
    }
}

QList<Token> tokenize(const QString& format)
{
    QList<Token> tokens;
    // Adjacent literals merge into one token, so quoted text followed by "/" forms a single
    // literal token.
    auto literal = [&tokens](const QString& text) {
        if (!tokens.isEmpty() && tokens.last().letter.isNull())
            tokens.last().text += text;
        else
            tokens.append({QChar(), 0, text});
    };
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == u'\'' || c == u'"') {
            // An unclosed quote makes the rest of the format literal; i then passes the end and
            // the loop stops.
            const qsizetype end = format.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? format.size() : end;
            literal(format.mid(i + 1, stop - i - 1));
            i = stop + 1;
        } else if (isCodeLetter(c)) {
            const QChar letter = c.toLower();
            qsizetype j = i;
            // Runs are matched without regard to case, so "YYyy" is a single y-run of length 4.
            while (j < format.size() && format[j].toLower() == letter)
                ++j;
            tokens.append({letter, int(j - i), {}});
            i = j;
        } else {
            literal(QString(c));
            ++i;
        }
    }
    return tokens;
}

QString number(int value, int width)
{
    // Pads with zeros to width but never cuts: minute 5 at width 2 gives "05", and millisecond 123
    // at width 1 stays "123".
    return QStringLiteral("%1").arg(value, width, 10, QChar(u'0'));
}

// An m-run means minutes right after an hour or right before seconds, as in
// "hh:mm:ss"; everywhere else it is the month.
bool meansMinutes(const QList<Token>& tokens, qsizetype index)
{
    // A run of three or more m is always a month. Otherwise the nearest code run before decides
    // alone, and the next one decides only when none precedes. In "yyyy/mm/dd hh:mm:ss" the first
    // mm follows y (a month) and the second follows h (minutes); in "mm:ss" the following s makes
    // minutes.
    if (tokens[index].count > 2)
        return false;
    for (qsizetype k = index - 1; k >= 0; --k)
        if (!tokens[k].letter.isNull())
            return tokens[k].letter == u'h';
    for (qsizetype k = index + 1; k < tokens.size(); ++k)
        if (!tokens[k].letter.isNull())
            return tokens[k].letter == u's';
    return false;
}

QString render(const QDate& date, const QTime& time, const QString& format)
{
    // Built once and used only for the month and weekday names.
    static const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    const QList<Token> tokens = tokenize(format);
    QString out;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        const bool longForm = t.count >= 2;
        switch (t.letter.unicode()) {
        case 0:
            out += t.text;
            break;
        case 'y':
            // One or two y give the year modulo 100 as two digits, and three or more give four
            // digits, so "yyy" prints the same as "yyyy".
            out += t.count <= 2 ? number(date.year() % 100, 2) : number(date.year(), 4);
            break;
        case 'm':
            if (meansMinutes(tokens, i))
                out += number(time.minute(), longForm ? 2 : 1);
            else if (t.count >= 3)
                out += japanese.monthName(date.month(), t.count == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            else
                out += number(date.month(), longForm ? 2 : 1);
            break;
        case 'd':
            // "ddd" gives the short Japanese weekday name and "dddd" or longer the long one; one
            // or two d give the day number.
            if (t.count >= 3)
                out += japanese.dayName(date.dayOfWeek(), t.count == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            else
                out += number(date.day(), longForm ? 2 : 1);
            break;
        case 'h':
            out += number(time.hour(), longForm ? 2 : 1);
            break;
        case 'n':
            out += number(time.minute(), longForm ? 2 : 1);
            break;
        case 's':
            out += number(time.second(), longForm ? 2 : 1);
            break;
        case 'z':
            // One or two z give the milliseconds unpadded, and three or more pad to three: 7 ms
            // prints "7" or "007".
            out += number(time.msec(), t.count >= 3 ? 3 : 1);
            break;
        }
    }
    return out;
}

} // namespace

QString formatDateTime(const QDateTime& value, const QString& format)
{
    // An invalid value gives empty text rather than zeros.
    if (!value.isValid())
        return {};
    return render(value.date(), value.time(), format);
}

QString formatDate(const QDate& value, const QString& format)
{
    if (!value.isValid())
        return {};
    // A date is rendered at midnight, so an h, n or s run in a date format prints 0 or 00.
    return render(value, QTime(0, 0), format);
}

QString displayText(const QVariant& value, const QString& format)
{
    // A null value gives empty text. With an empty format, month 3 and day 5 of a date print as
    // "03" and "05" under the default yyyy/mm/dd.
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
        return formatDate(value.toDate(), format.isEmpty() ? kDefaultDateFormat : format);
    case QMetaType::QDateTime:
        return formatDateTime(value.toDateTime(), format.isEmpty() ? kDefaultDateTimeFormat : format);
    default:
        // Any other type ignores format and prints as QVariant::toString() does.
        return value.toString();
    }
}

#include "catalogue/SelectionCondition.h"

#include "catalogue/CatalogueColumns.h"
#include "catalogue/KeywordCondition.h"

#include <QLatin1StringView>

namespace {

struct TextTerm
{
    QLatin1StringView column;
    const char16_t* blankMessage;
};

// Indexed by SelectionInputs::TextField.
constexpr std::array<TextTerm, SelectionInputs::TextFieldCount> kTextTerms = {{
    {catalogue::col::SATUEITI, u"撮影地が入力されていません。"},
    {catalogue::col::THEME, u"テーマが入力されていません。"},
    {catalogue::col::KEYWORD, u"キーワードが入力されていません。"},
    {catalogue::col::TITLE, u"タイトルが入力されていません。"},
    {catalogue::col::SATUEIYOUSI, u"撮影要旨が入力されていません。"},
    {catalogue::col::OUBOSAKI, u"応募先が入力されていません。"},
    {catalogue::col::OUBOTHEME, u"応募テーマが入力されていません。"},
    {catalogue::col::OUBOTITLE, u"応募タイトルが入力されていません。"},
}};

// The day after the to date. The database's calendar ends with 9999/12/31,
// which has no day after; its last instant bounds that day instead, so the
// bound still takes in the whole day rather than failing to convert.
QString upperBoundText(const QDate& to)
{
    const QDate next = to.addDays(1);
    if (next.year() > 9999)
        return selectionDateText(to) + QStringLiteral(" 23:59:59.9999");
    return selectionDateText(next);
}

SelectionCondition refused(MessageType type, const char16_t* message)
{
    SelectionCondition result;
    result.messageType = type;
    result.message = QString::fromUtf16(message);
    return result;
}

} // namespace

bool SelectionInputs::anyTicked() const
{
    if (okiniiri || juuyou || oubosakuhin || satueibi)
        return true;
    for (const Text& t : texts)
        if (t.ticked)
            return true;
    return false;
}

QString selectionDateText(const QDate& date)
{
    return date.toString(u"yyyy/MM/dd");
}

SelectionCondition buildSelectionCondition(const SelectionInputs& inputs)
{
    if (!inputs.anyTicked())
        return refused(MessageType::Warning, u"条件を指定してください。");

    // Each mark term carries a blank at both ends, so two blanks stand
    // between a mark term and the term after it.
    QString condition = QStringLiteral("(1 = 1)");
    if (inputs.okiniiri)
        condition += QStringLiteral(" and (OKINIIRI = 1) ");
    if (inputs.juuyou)
        condition += QStringLiteral(" and (JUUYOU = 1) ");
    if (inputs.oubosakuhin)
        condition += QStringLiteral(" and (OUBOSAKUHINKA = 1) ");

    if (inputs.satueibi) {
        if (inputs.fromUnreadable || inputs.toUnreadable) {
            SelectionCondition result = refused(MessageType::Information, u"撮影日の日付が正しくありません。");
            result.refusedInput
                = inputs.fromUnreadable ? SelectionCondition::Input::FromDate : SelectionCondition::Input::ToDate;
            return result;
        }
        if (!inputs.from.isValid() && !inputs.to.isValid())
            return refused(MessageType::Information, u"撮影日を指定してください。");
        if (inputs.from.isValid())
            condition += QStringLiteral(" and (SATUEIBI >= '") + selectionDateText(inputs.from) + QStringLiteral("')");
        // The day after, with <=: every time of the to date is in (and a
        // photo shot at exactly midnight that ends it).
        if (inputs.to.isValid())
            condition += QStringLiteral(" and (SATUEIBI <= '") + upperBoundText(inputs.to) + QStringLiteral("')");
    }

    for (int field = 0; field < SelectionInputs::TextFieldCount; ++field) {
        const SelectionInputs::Text& input = inputs.texts[size_t(field)];
        if (!input.ticked)
            continue;
        const QString text = trimControls(input.text);
        const TextTerm& term = kTextTerms[size_t(field)];
        if (text.isEmpty())
            return refused(MessageType::Information, term.blankMessage);
        // "%" and "_" typed by the user stay wildcards.
        condition
            += QStringLiteral(" and (") + term.column + QStringLiteral(" LIKE ") + sqlQuoted(u'%' + text + u'%') + u')';
    }

    SelectionCondition result;
    result.condition = condition;
    return result;
}

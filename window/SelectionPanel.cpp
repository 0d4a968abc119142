#include "window/SelectionPanel.h"

#include "catalogue/CatalogueColumns.h"
#include "catalogue/DTMTavolin.h"
#include "catalogue/KeywordCondition.h"
#include "catalogue/SelectionCondition.h"
#include "db/Dataset.h"
#include "widgets/LookupList.h"
#include "widgets/NullableDateEdit.h"
#include "window/FormTavolinUi.h"
#include "window/WindowControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace {

const QString kCountCaption = QStringLiteral("件数：");

QDate dateOf(const NullableDateEdit* box)
{
    return box->isNull() ? QDate() : box->date();
}

} // namespace

SelectionPanel::SelectionPanel(const TFormTavolinUi& ui, TDTMTavolin& dataModule, MessageService& messages)
    : m_ui(ui)
    , m_dataModule(dataModule)
    , m_messages(messages)
{
    using namespace catalogue;
    new LookupList(m_ui.LookupComboEditTheme, *m_dataModule.IBTableTheme, col::THEME, m_messages);
    new LookupList(m_ui.LookupComboEditKeyword, *m_dataModule.IBTableKeyword4SetteiSentaku, col::KEYWORD, m_messages);
}

void SelectionPanel::select()
{
    SelectionInputs in;
    in.okiniiri = m_ui.cxCheckBoxOkiniiri->isChecked();
    in.juuyou = m_ui.cxCheckBoxJuuyou->isChecked();
    in.oubosakuhin = m_ui.cxCheckBoxOubosakuhin->isChecked();
    in.satueibi = m_ui.cxCheckBoxSatueibi->isChecked();
    // A date still being typed is taken as leaving the box would; one that
    // is no date stays in the box and refuses the press.
    in.fromUnreadable = !m_ui.cxDateEditSatueibiFrom->takeEntry();
    in.toUnreadable = !m_ui.cxDateEditSatueibiTo->takeEntry();
    in.from = dateOf(m_ui.cxDateEditSatueibiFrom);
    in.to = dateOf(m_ui.cxDateEditSatueibiTo);
    using F = SelectionInputs;
    const std::pair<F::TextField, std::pair<QCheckBox*, QString>> texts[] = {
        {F::Satueiti, {m_ui.cxCheckBoxSatueiti, m_ui.EditSatueiti->text()}},
        {F::Theme, {m_ui.cxCheckBoxTheme, m_ui.LookupComboEditTheme->currentText()}},
        {F::Keyword, {m_ui.cxCheckBoxKeyword, m_ui.LookupComboEditKeyword->currentText()}},
        {F::Title, {m_ui.cxCheckBoxTitle, m_ui.EditTitle->text()}},
        {F::Yousi, {m_ui.cxCheckBoxYousi, m_ui.EditYousi->text()}},
        {F::Oubosaki, {m_ui.cxCheckBoxOubosaki, m_ui.EditOubosaki->text()}},
        {F::OuboTheme, {m_ui.cxCheckBoxOuboTheme, m_ui.EditOuboTheme->text()}},
        {F::OuboTitle, {m_ui.cxCheckBoxOuboTitle, m_ui.EditOuboTitle->text()}},
    };
    for (const auto& [field, input] : texts)
        in.texts[size_t(field)] = {input.first->isChecked(), input.second};

    const SelectionCondition built = buildSelectionCondition(in);
    if (built.isRefused()) {
        m_messages.show(built.messageType, built.message, MessageButton::Ok);
        if (built.refusedInput == SelectionCondition::Input::FromDate)
            m_ui.cxDateEditSatueibiFrom->setFocus(Qt::OtherFocusReason);
        else if (built.refusedInput == SelectionCondition::Input::ToDate)
            m_ui.cxDateEditSatueibiTo->setFocus(Qt::OtherFocusReason);
        return;
    }

    db::Dataset& photo = *m_dataModule.IBTableTavolin;
    if (photo.isEditing())
        photo.post();
    // The same condition again still reads the rows anew, so rows added or
    // changed since the last press are judged by it too.
    const bool unchanged = photo.isFiltered() && photo.condition() == built.condition;
    photo.setCondition(built.condition);
    photo.setFiltered(true);
    if (unchanged)
        photo.refresh();

    const int count = photo.recordCount();
    if (count == 0)
        m_messages.information(QStringLiteral("条件に合うデータはありません。"));
    m_ui.LabelDataCount->setVisible(true);
    m_ui.LabelDataCount->setText(kCountCaption + QString::number(count));
}

void SelectionPanel::stopNarrowing(QRadioButton* previousMode)
{
    // Switching the condition off re-reads the rows, which first takes the
    // entries and posts the row being edited; when that is refused, the
    // previous mode stays chosen, as on screen so in the dataset.
    try {
        m_dataModule.IBTableTavolin->setFiltered(false);
    } catch (...) {
        const QSignalBlocker quietAll(m_ui.RadioAllData);
        const QSignalBlocker quietRange(m_ui.RadioSitei);
        previousMode->setChecked(true);
        throw;
    }
}

void SelectionPanel::showAllData()
{
    // The condition text stays in the dataset; only its use ends.
    stopNarrowing(m_ui.RadioSitei);
    setTextColour(m_ui.PanelBottomRight, greyText());
    setTextColour(m_ui.cxButtonSelectData, greyText());
    m_ui.PanelBottomRight->setEnabled(false);
    m_ui.LabelDataCount->setText(kCountCaption + QString::number(m_dataModule.countTavolinRows()));
}

void SelectionPanel::catalogueClosed()
{
    // The datasets are closed: switching the condition off re-reads nothing.
    m_dataModule.IBTableTavolin->setFiltered(false);
    {
        const QSignalBlocker quiet(m_ui.RadioAllData);
        m_ui.RadioAllData->setChecked(true);
    }
    setTextColour(m_ui.PanelBottomRight, greyText());
    setTextColour(m_ui.cxButtonSelectData, greyText());
    m_ui.PanelBottomRight->setEnabled(false);
    m_ui.LabelDataCount->setVisible(false);
    m_ui.LabelDataCount->setText(kCountCaption);
}

void SelectionPanel::showRange()
{
    stopNarrowing(m_ui.RadioAllData);
    setTextColour(m_ui.PanelBottomRight, Qt::black);
    setTextColour(m_ui.cxButtonSelectData, Qt::black);
    m_ui.PanelBottomRight->setEnabled(true);
}

void SelectionPanel::themeTickChanged()
{
    m_dataModule.IBTableKeyword4SetteiSentaku->setFiltered(m_ui.cxCheckBoxTheme->isChecked());
}

void SelectionPanel::themeTextChanged()
{
    narrowToTheme(*m_dataModule.IBTableKeyword4SetteiSentaku, m_ui.LookupComboEditTheme->currentText());
}

#pragma once

class MessageService;
class QRadioButton;
class TDTMTavolin;
struct TFormTavolinUi;

// The record selection at the bottom of the catalogue window: the all-data
// and range modes (RadioAllData, RadioSitei), the condition panel
// PanelBottomRight with its select button, and the count label
// LabelDataCount. A press of the select button narrows the catalogue dataset
// IBTableTavolin, and so the card, the list and the printed list, to the
// records that meet the ticked conditions.
//
// The panel works on the bottom-panel components of ui and binds the
// condition panel's theme and keyword lists (IBTableTheme and
// IBTableKeyword4SetteiSentaku). It connects nothing: the window's handlers
// call the functions below, each of which throws on a database error, so the
// caller's error guard reports it. ui's components, the data module and
// messages must outlive the panel.
class SelectionPanel
{
public:
    SelectionPanel(const TFormTavolinUi& ui, TDTMTavolin& dataModule, MessageService& messages);

    // The select button: reads the panel into a condition and, unless it is
    // refused with its message (the focus then goes to a refused date box),
    // posts the row being edited, applies the condition (reading the rows
    // anew even when it is the one in force) and shows the count. A
    // selection without records says so.
    void select();
    // All-data mode: the panel greys out, the condition stays in the dataset
    // but is no longer used, and the label (if shown) counts the catalogue.
    void showAllData();
    // Range mode: the panel is enabled, and all records show until the next
    // press of the select button.
    void showRange();
    // The theme tick box switches the keyword list's narrowing to the theme
    // off and on.
    void themeTickChanged();
    // A typed or picked theme narrows the keyword list to it.
    void themeTextChanged();
    // The catalogue was closed: back to all-data mode, as at start-up, so
    // that the next catalogue opens unnarrowed, and the count label hidden.
    void catalogueClosed();

private:
    // Switches the dataset's condition off; when that fails, previousMode is
    // chosen again (quietly) and the error goes on.
    void stopNarrowing(QRadioButton* previousMode);

    const TFormTavolinUi& m_ui;
    TDTMTavolin& m_dataModule;
    MessageService& m_messages;
};

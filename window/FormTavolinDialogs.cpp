// The main window's dialogs, made once and only shown and hidden after.
#include "core/ProgramValues.h"
#include "core/WindowCaption.h"
#include "settings/FormSettei.h"
#include "window/FormExifInfo.h"
#include "window/FormGazouSize.h"
#include "window/FormTavolin.h"

// Building all three at once means the first use of any of them does not have to construct it.
// Each accessor creates its dialog only when the pointer is still null, so calling this again
// changes nothing.
void TFormTavolin::createHiddenDialogs()
{
    gazouSizeDialog();
    setteiDialog();
    exifInfoDialog();
}

TFormSettei& TFormTavolin::setteiDialog()
{
    // The connections are made only when the dialog is created, so a later call never doubles
    // them. The window is the parent, so the dialog is destroyed with the window.
    if (!m_settei) {
        m_settei = new TFormSettei(m_dataModule, m_values, m_messages, m_fileDialogs, this);
        connect(m_settei, &TFormSettei::keywordsSaved, this, &TFormTavolin::cxDBLookupComboThemePropertiesChange);
        // A change of the data folder in the settings dialog rebuilds the caption at once, as
        // catalogueOpened does.
        connect(m_settei, &TFormSettei::dataFolderChanged, this,
            [this] { setWindowTitle(mainWindowCaption(m_values.dataFolder)); });
    }
    return *m_settei;
}

TFormGazouSize& TFormTavolin::gazouSizeDialog()
{
    if (!m_gazouSize)
        m_gazouSize = new TFormGazouSize(m_values, this);
    return *m_gazouSize;
}

TFormExifInfo& TFormTavolin::exifInfoDialog()
{
    if (!m_exifInfo)
        m_exifInfo = new TFormExifInfo(this);
    return *m_exifInfo;
}

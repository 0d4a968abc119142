// The main window's dialogs, made once and only shown and hidden after.
#include "window/FormExifInfo.h"
#include "window/FormGazouSize.h"
#include "window/FormTavolin.h"

void TFormTavolin::createHiddenDialogs()
{
    gazouSizeDialog();
    exifInfoDialog();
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

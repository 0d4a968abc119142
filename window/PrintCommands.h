#pragma once

#include "report/ReportTemplate.h"

#include <QString>

class FileDialogService;
class MessageService;
class QPushButton;
class QWidget;
class TDTMTavolin;
struct ProgramValues;

// List printing (BitBtnFreeInsatu) and report design (BitBtnFreeDesign) of
// the catalogue window. The template in memory lives as long as the
// commands: the default layout at first, replaced by every template file
// loaded, and edited in place by the designer. The buttons, the data module,
// the values, the services and the window must outlive the commands.
class PrintCommands
{
public:
    PrintCommands(QPushButton& printButton, QPushButton& designButton, TDTMTavolin& dataModule, ProgramValues& values,
        MessageService& messages, FileDialogService& fileDialogs, QWidget& window);

    // Posts the record being edited, asks for a template file, prepares the
    // records in view and shows them in the preview, the catalogue's views
    // still meanwhile. Throws what posting, loading or preparing throws.
    void print();
    // Asks for a template file (cancelled: the template in memory goes on as
    // "untitled.fr3") and opens the template in the designer, the
    // catalogue's views still meanwhile. Throws what loading throws.
    void design();

    const report::ReportTemplate& reportTemplate() const { return m_template; }

private:
    // Asks for a template file and loads it when a file is there; returns
    // the name chosen, empty when the user cancelled.
    QString chooseTemplate();
    QString defaultTemplatePath() const;
    // Prepares the records in view on layout and shows them in the preview.
    void showPreview(const report::ReportTemplate& layout);

    TDTMTavolin& m_dataModule;
    ProgramValues& m_values;
    MessageService& m_messages;
    FileDialogService& m_files;
    QWidget& m_window;
    report::ReportTemplate m_template;
};

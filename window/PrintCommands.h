#pragma once

class FileDialogService;
class MessageService;
class QPushButton;
class QWidget;
class TDTMTavolin;
struct ProgramValues;

// List printing (BitBtnFreeInsatu) and report design (BitBtnFreeDesign) of
// the catalogue window. Printing arrives with the report templates; until
// then both buttons stay off and their commands do nothing. The buttons, the
// data module, the values, the services and the window must outlive the
// commands.
class PrintCommands
{
public:
    // Turns both buttons off.
    PrintCommands(QPushButton& printButton, QPushButton& designButton, TDTMTavolin& dataModule, ProgramValues& values,
        MessageService& messages, FileDialogService& fileDialogs, QWidget& window);

    // Previews and prints the records in view through a report template.
    void print();
    // Opens a report template in the designer.
    void design();
};

#pragma once

class QPushButton;

// List printing (BitBtnFreeInsatu) and report design (BitBtnFreeDesign) of
// the catalogue window. Printing arrives with the report templates; until
// then both buttons stay off and their commands do nothing. The buttons must
// outlive the commands.
class PrintCommands
{
public:
    // Turns both buttons off.
    PrintCommands(QPushButton& printButton, QPushButton& designButton);

    // Previews and prints the records in view through a report template.
    void print();
    // Opens a report template in the designer.
    void design();
};

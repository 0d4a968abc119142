#include "window/PrintCommands.h"

#include <QPushButton>

PrintCommands::PrintCommands(QPushButton& printButton, QPushButton& designButton, TDTMTavolin&, ProgramValues&,
    MessageService&, FileDialogService&, QWidget&)
{
    printButton.setEnabled(false);
    designButton.setEnabled(false);
}

void PrintCommands::print()
{
    // No report engine yet.
}

void PrintCommands::design()
{
    // No report engine yet.
}

#include "window/SettingsCommand.h"

void SettingsCommand::showSettings()
{
    // The settings dialog is not part of the program yet.
}

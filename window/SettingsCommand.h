#pragma once

// The settings button BitBtnSettei of the catalogue window: shows the
// settings dialog modally, its result unused. The settings dialog is not part
// of the program yet, so for now the button does nothing.
class SettingsCommand
{
public:
    void showSettings();
};

#pragma once

#include <functional>

class TFormSettei;

// The settings button BitBtnSettei of the catalogue window: shows the
// settings dialog modally, its result unused. The dialog is made once at
// start-up; dialog gives it.
class SettingsCommand
{
public:
    explicit SettingsCommand(std::function<TFormSettei&()> dialog);

    void showSettings();

private:
    std::function<TFormSettei&()> m_dialog;
};

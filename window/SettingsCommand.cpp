/*
 * Shows the settings dialog modally, asking the stored function for the dialog on every call.
 */
#include "window/SettingsCommand.h"

#include "settings/FormSettei.h"

SettingsCommand::SettingsCommand(std::function<TFormSettei&()> dialog)
    : m_dialog(std::move(dialog))
{ }

void SettingsCommand::showSettings()
{
    m_dialog().exec();
}

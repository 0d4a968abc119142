/*
 * Builds the program's start in order: data folder settings from HOME, the module with
 * DataModuleCreate, a check of reported message boxes, then the window over the module.
 */
#include "bench/window/StartedWindow.h"

#include "catalogue/DTMTavolin.h"
#include "core/DataLocation.h"
#include "window/FormTavolin.h"

#include <stdexcept>

StartedWindow::StartedWindow()
{
    determineDataFolder(m_values, {}, qEnvironmentVariable("HOME"), m_messages);
    m_module = std::make_unique<TDTMTavolin>(m_values, m_messages);
    m_module->DataModuleCreate();
    // Only the first reported box's text goes into the exception.
    if (!m_messages.boxes().isEmpty())
        throw std::runtime_error("the data module reported: " + m_messages.boxes().first().text.toStdString());
    m_window = std::make_unique<TFormTavolin>(*m_module, m_values, m_messages, m_files, m_shell, nullptr);
}

StartedWindow::~StartedWindow()
{
    // The window is bound to the module's datasets: it goes first.
    m_window.reset();
    m_module.reset();
}

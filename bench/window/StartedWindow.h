#pragma once

#include "core/ProgramValues.h"
#include "core/FileDialogService.h"
#include "core/ScriptedMessageService.h"
#include "widgets/ShellOpenService.h"

#include <memory>

class TDTMTavolin;
class TFormTavolin;

// The data module and the catalogue window as the program starts them, on
// the catalogue the settings of the run name (see BenchEnvironment), with
// scripted services so that nothing waits for a user. Not shown yet.
// Throws std::runtime_error when the data module reported a problem while
// opening.
class StartedWindow
{
public:
    StartedWindow();
    ~StartedWindow();
    StartedWindow(const StartedWindow&) = delete;
    StartedWindow& operator=(const StartedWindow&) = delete;

    TDTMTavolin& module() { return *m_module; }
    TFormTavolin& window() { return *m_window; }
    ScriptedMessageService& messages() { return m_messages; }

private:
    // Declared first: the module and the window keep references to them.
    ProgramValues m_values;
    ScriptedMessageService m_messages;
    ScriptedFileService m_files;
    RecordingShellOpenService m_shell;
    std::unique_ptr<TDTMTavolin> m_module;
    std::unique_ptr<TFormTavolin> m_window;
};

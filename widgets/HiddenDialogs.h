#pragma once

// A main window whose dialogs are made once at start-up, hidden, and only
// shown and hidden afterwards. Start-up calls createHiddenDialogs() after the
// window exists and before the message loop; a window made without start-up
// (tests) makes each dialog the first time it needs it.
class HiddenDialogs
{
public:
    virtual ~HiddenDialogs() = default;
    virtual void createHiddenDialogs() = 0;
};

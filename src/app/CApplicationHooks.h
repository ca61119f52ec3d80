// What the start-up sequence needs from the window framework. The desktop program supplies
// the Qt implementation; tests supply their own.
#pragma once

#include <string>

namespace lumicord {

class CApplicationApp;

class CApplicationHooks {
public:
    virtual ~CApplicationHooks() = default;

    // Register the common control window classes (structure size 8, class flags 0xFF).
    virtual void RegisterCommonControls(unsigned structSize, unsigned classFlags) {
        (void)structSize;
        (void)classFlags;
    }
    // The framework's own instance initialisation; false ends start-up.
    virtual bool InitialiseFramework() { return true; }
    // Start-up cannot go on (the data folder or the lock cannot be made): show `text`, already
    // translated, to the user before the program ends.
    // Without a window framework the text goes to standard error.
    virtual void ShowStartupFailure(CApplicationApp& app, const std::u16string& text);
    // Construct the main window, run it modally and destroy it when it returns.
    virtual void RunMainWindow(CApplicationApp& app) = 0;
    // The framework's own exit, last step of ExitInstance; returns the exit code.
    virtual int ExitFramework() { return 0; }
};

} // namespace lumicord

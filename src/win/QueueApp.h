#pragma once

#include <windows.h>

namespace murvel {

/** The Windows program: the queue window on the working folder, for the whole run. */
class QueueApp final {
public:
    explicit QueueApp(HINSTANCE instance) : Instance_(instance) {}

    /** Runs the program until the tray's exit or a cancel; the process's exit status. */
    int Run();

private:
    HINSTANCE Instance_;
};

} // namespace murvel

#pragma once

namespace murvel {

/**
 * Tells the accessibility layer that the queue window is a window (a plain widget is read as a
 * filler otherwise); once per process, before the window is built.
 */
class QueueAccessible final {
public:
    static void Install();
};

} // namespace murvel

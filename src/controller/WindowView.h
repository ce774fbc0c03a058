#pragma once

#include "controller/QueueTips.h"
#include "controller/SettingsExchange.h"
#include "controller/WindowModes.h"
#include "queue/QueueView.h"
#include "settings/Settings.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace murvel {

/// A point on the desktop, in the toolkit's screen pixels.
struct ScreenPoint {
    int X = 0;
    int Y = 0;
    bool operator==(const ScreenPoint& other) const { return X == other.X && Y == other.Y; }
    bool operator!=(const ScreenPoint& other) const { return !(*this == other); }
};

/// A rectangle on the desktop; right and bottom exclusive.
struct ScreenRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    int Right() const { return Left + Width; }
    int Bottom() const { return Top + Height; }
    bool Contains(ScreenPoint p) const {
        return p.X >= Left && p.X < Right() && p.Y >= Top && p.Y < Bottom();
    }
    bool Intersects(const ScreenRect& o) const {
        return Left < o.Right() && o.Left < Right() && Top < o.Bottom() && o.Top < Bottom();
    }
};

/// One screen: all of it, and what panels and docks leave of it.
struct ScreenArea {
    ScreenRect Whole;
    ScreenRect Available;
};

/// A colour, each part 0 to 255.
struct Rgb {
    int R = 0;
    int G = 0;
    int B = 0;
    bool operator==(const Rgb& other) const { return R == other.R && G == other.G && B == other.B; }
};

/// What the failure sign shows: its tool tip's lines (UTF-8; none takes the sign down) and, while
/// one of them is a failure, the frame and the count in this colour. A note alone (a merge of
/// another machine's copy) is told in the tool tip only: it is no failure.
struct FailureSignView {
    std::vector<std::string> Lines;
    Rgb Colour;
    bool Failing = false;
};

enum class NoticeKind { Plain, Warning };

/**
 * What the queue controller asks of a window. Each front end carries the calls out with its
 * own toolkit and decides nothing itself. Texts of tasks are the system's bytes; every other
 * text is UTF-8.
 */
class WindowView {
public:
    virtual ~WindowView() = default;

    /** The current task, the list of the others and the count. */
    virtual void ShowQueue(const QueueView& view) = 0;
    /** The tips of the current task and of the tray icon, shown as plain text. */
    virtual void ShowTips(const QueueTips& tips) = 0;
    /** How many UTF-16 units the tray icon's tip holds; 0 when it holds any text. */
    virtual std::size_t TrayTipLimit() const { return 0; }
    /** The failure sign: the count and a frame in the colour, the lines as a tool tip. */
    virtual void ShowFailures(const FailureSignView& sign) = 0;
    /** The four settings boxes from the settings. */
    virtual void ShowSettings(const Settings& settings) = 0;
    /** Empties the new-task box. */
    virtual void ClearNewTask() = 0;
    /** The background colour of the window and its boxes, and the window's opacity. */
    virtual void SetLook(Rgb background, int opacity) = 0;
    /** The arrows and the label of the modes, and the controls the mode leaves in view. */
    virtual void ShowMode(const WindowModes& modes) = 0;
    /** Shows the window for the first time, at corner with size, above other windows. */
    virtual void ShowAt(ScreenPoint corner, WindowSize size) = 0;
    /** Gives the shown window a new size and corner and brings it forward. */
    virtual void Resize(ScreenPoint corner, WindowSize size) = 0;
    /** The window's top-left corner now. */
    virtual ScreenPoint Corner() const = 0;
    /** The screens there are, the primary one first. */
    virtual std::vector<ScreenArea> Screens() const = 0;
    /** A size in the window's pixels, as the screen's scale makes it. */
    virtual WindowSize DeviceSize(WindowSize logical) const { return logical; }
    /**
     * A point of the screens in the device's pixels (those the settings file keeps), and back;
     * the same where the toolkit places windows in device pixels.
     */
    virtual ScreenPoint ToDevicePoint(ScreenPoint point) const { return point; }
    virtual ScreenPoint FromDevicePoint(ScreenPoint device) const { return device; }
    /** A steady clock, in milliseconds. */
    virtual std::int64_t Milliseconds() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    /** Whether the control (a template id) can be seen and reached now. */
    virtual bool InView(int controlId) const = 0;
    /** What a box holds, as the system's bytes. */
    virtual std::string BoxText(SettingsBox box) const = 0;
    /** Puts the focus into a box, selecting what it holds when asked (after a refusal). */
    virtual void FocusBox(SettingsBox box, bool selectAll) = 0;
    /** Puts the focus on the window itself. */
    virtual void FocusWindow() = 0;
    /** Puts the focus on the list of waiting tasks and opens it. */
    virtual void OpenList() = 0;
    /** A message box over the window; returns when the user closed it. */
    virtual void Notice(const std::string& text, NoticeKind kind) = 0;
    /** The question at exit; true when the user ends all the same. */
    virtual bool AskToEnd(const std::string& text) = 0;
    /** Opens a file with the user's default handler; the reason (UTF-8) when it cannot. */
    virtual std::optional<std::string> Open(const std::filesystem::path& path) = 0;
    /** The about box, over the window, for the folder's manual. */
    virtual void ShowAbout(const std::filesystem::path& folder) = 0;
    /** Whether the window is shown, and whether it is in front with the keys. */
    virtual bool Shown() const = 0;
    virtual bool InFront() const = 0;
    /** Shows the window (and brings it forward), or hides it. */
    virtual void SetShown(bool shown) = 0;
    /** Brings a shown window forward, with the keys. */
    virtual void BringForward() = 0;
    /** Watches the folder (under its name now) and the task list in it for outside changes. */
    virtual void Watch(const std::filesystem::path& folder) = 0;
    /** Starts (or starts again) the wait after which OnQuietAfterChange is called. */
    virtual void StartQuietWait(int milliseconds) = 0;
    /** Ends the run: the tray icon first, then the window; the program ends. */
    virtual void Close() = 0;
};

} // namespace murvel

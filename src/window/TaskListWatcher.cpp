#include "window/TaskListWatcher.h"

#include "queue/TaskListFile.h"

#include <QSocketNotifier>

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace murvel {

namespace {

// Renames and removals of names in the folder, and writes to files in it.
constexpr std::uint32_t FOLDER_EVENTS = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                        IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF |
                                        IN_MOVE_SELF;
// The task list's own file, for a link that leads out of the folder.
constexpr std::uint32_t FILE_EVENTS =
    IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;

} // namespace

// inotify rather than Qt's watcher: it takes the path as bytes (a name that is not valid in the
// locale's encoding cannot be given to Qt exactly) and says which name changed.
struct TaskListWatcher::Watches {
    int Fd = -1;
    int Folder = -1;
    int File = -1;
    std::unique_ptr<QSocketNotifier> Notifier;
};

TaskListWatcher::TaskListWatcher(QObject* parent)
    : QObject(parent), W_(std::make_unique<Watches>()) {
    Quiet_.setSingleShot(true);
    connect(&Quiet_, &QTimer::timeout, this, &TaskListWatcher::quiet);
    W_->Fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (W_->Fd < 0)
        return;
    W_->Notifier = std::make_unique<QSocketNotifier>(W_->Fd, QSocketNotifier::Read);
    connect(W_->Notifier.get(), &QSocketNotifier::activated, this, [this] {
        alignas(inotify_event) char buffer[16 * 1024];
        for (;;) {
            const ssize_t got = ::read(W_->Fd, buffer, sizeof buffer);
            if (got <= 0)
                return;
            for (ssize_t at = 0; at < got;) {
                inotify_event event;
                std::memcpy(&event, buffer + at, sizeof event);
                const char* name = buffer + at + sizeof event;
                at += static_cast<ssize_t>(sizeof event + event.len);
                if (event.mask & IN_IGNORED) {
                    // The file was replaced or the folder removed: the next Watch renews it.
                    if (event.wd == W_->File)
                        W_->File = -1;
                    if (event.wd == W_->Folder)
                        W_->Folder = -1;
                }
                emit changed(event.len > 0 ? std::string(name) : std::string());
            }
        }
    });
}

TaskListWatcher::~TaskListWatcher() {
    W_->Notifier.reset();
    if (W_->Fd >= 0)
        ::close(W_->Fd);
}

void TaskListWatcher::StartQuietWait(int milliseconds) {
    Quiet_.start(milliseconds);
}

void TaskListWatcher::Watch(const std::filesystem::path& folder) {
    if (W_->Fd < 0)
        return;
    // The same file under a new name keeps its watch; another file gets a new one.
    const int dir = inotify_add_watch(W_->Fd, folder.c_str(), FOLDER_EVENTS);
    if (W_->Folder >= 0 && W_->Folder != dir)
        inotify_rm_watch(W_->Fd, W_->Folder);
    W_->Folder = dir;
    const std::filesystem::path list = folder / TASK_LIST_FILE;
    const int file = inotify_add_watch(W_->Fd, list.c_str(), FILE_EVENTS);
    if (W_->File >= 0 && W_->File != file && W_->File != dir)
        inotify_rm_watch(W_->Fd, W_->File);
    W_->File = file;
}

} // namespace murvel

#include "window/TaskListWatcher.h"

#include "platform/PathText.h"
#include "queue/TaskListFile.h"

#include <QFileInfo>

namespace murvel {

TaskListWatcher::TaskListWatcher(QObject* parent) : QObject(parent) {
    Quiet_.setSingleShot(true);
    connect(&Watcher_, &QFileSystemWatcher::directoryChanged, this, &TaskListWatcher::changed);
    connect(&Watcher_, &QFileSystemWatcher::fileChanged, this, &TaskListWatcher::changed);
    connect(&Quiet_, &QTimer::timeout, this, &TaskListWatcher::quiet);
}

void TaskListWatcher::StartQuietWait(int milliseconds) {
    Quiet_.start(milliseconds);
}

void TaskListWatcher::Watch(const std::filesystem::path& folder) {
    const QString dir = PathText(folder);
    const QString path = PathText(folder / TASK_LIST_FILE);
    const QStringList dirs = Watcher_.directories();
    // A folder renamed since keeps its old name in the watcher: watch it under its new one.
    for (const QString& old : dirs) {
        if (old != dir)
            Watcher_.removePath(old);
    }
    if (!Watcher_.directories().contains(dir))
        Watcher_.addPath(dir);
    const QStringList files = Watcher_.files();
    for (const QString& old : files) {
        if (old != path)
            Watcher_.removePath(old);
    }
    if (!Watcher_.files().contains(path) && QFileInfo::exists(path))
        Watcher_.addPath(path);
}

} // namespace murvel

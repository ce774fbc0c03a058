#include "window/TaskListWatcher.h"

#include "platform/PathText.h"

#include <QFileInfo>

namespace murvel {

TaskListWatcher::TaskListWatcher(QObject* parent) : QObject(parent) {
    Quiet_.setSingleShot(true);
    Quiet_.setInterval(100); // an editor's save comes as several events: take them as one
    connect(&Watcher_, &QFileSystemWatcher::directoryChanged, &Quiet_, qOverload<>(&QTimer::start));
    connect(&Watcher_, &QFileSystemWatcher::fileChanged, &Quiet_, qOverload<>(&QTimer::start));
    connect(&Quiet_, &QTimer::timeout, this, &TaskListWatcher::changed);
}

void TaskListWatcher::Watch(const std::filesystem::path& folder,
                            const std::filesystem::path& file) {
    const QString dir = PathText(folder);
    const QString path = PathText(file);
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

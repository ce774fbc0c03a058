#include "window/TaskListWatcher.h"

#include "platform/PathText.h"
#include "queue/TaskListFile.h"
#include "session/QueueSession.h"

#include <QFileInfo>

namespace murvel {

TaskListWatcher::TaskListWatcher(const QueueSession& session, QObject* parent)
    : QObject(parent), Session_(session) {
    Quiet_.setSingleShot(true);
    Quiet_.setInterval(100); // an editor's save comes as several events: take them as one
    connect(&Watcher_, &QFileSystemWatcher::directoryChanged, &Quiet_, qOverload<>(&QTimer::start));
    connect(&Watcher_, &QFileSystemWatcher::fileChanged, &Quiet_, qOverload<>(&QTimer::start));
    connect(&Quiet_, &QTimer::timeout, this, &TaskListWatcher::OnQuiet);
}

void TaskListWatcher::OnQuiet() {
    // A renamed folder or a replaced file ends a watch: every event renews it.
    Watch();
    // Our own saves change nothing the session has not seen: they cost one stat, not a read.
    if (Session_.NeedsSync())
        emit changed();
}

void TaskListWatcher::Watch() {
    const std::filesystem::path folder = Session_.Folder().CurrentPath();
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

#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <filesystem>

namespace murvel {

/**
 * Watches a folder (saves by rename) and the task list in it (saves in place), and the quiet
 * time after their changes.
 */
class TaskListWatcher final : public QObject {
    Q_OBJECT
public:
    explicit TaskListWatcher(QObject* parent = nullptr);

    /** Watches the folder under its name now, and the task list in it. */
    void Watch(const std::filesystem::path& folder);
    /** Starts, or starts again, a wait that ends in quiet. */
    void StartQuietWait(int milliseconds);

signals:
    /** The folder or the task list changed. */
    void changed();
    /** The wait has ended with no new start. */
    void quiet();

private:
    QFileSystemWatcher Watcher_;
    QTimer Quiet_;
};

} // namespace murvel

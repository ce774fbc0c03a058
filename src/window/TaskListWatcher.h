#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <filesystem>

namespace murvel {

/**
 * Tells when the working folder or its task list may have changed: the folder's events (saves
 * by rename) and the file's (saves in place), taken as one after a short quiet time. Whether
 * anything really changed, and whether it was our own save, is the session's business.
 */
class TaskListWatcher final : public QObject {
    Q_OBJECT
public:
    explicit TaskListWatcher(QObject* parent = nullptr);

    /** Watches folder and the file name in it; called again after every change, since a
     * renamed folder or a replaced file ends a watch. */
    void Watch(const std::filesystem::path& folder, const std::filesystem::path& file);

signals:
    /** Something in the folder changed a moment ago. */
    void changed();

private:
    QFileSystemWatcher Watcher_;
    QTimer Quiet_;
};

} // namespace murvel

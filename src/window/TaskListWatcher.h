#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

namespace murvel {

class QueueSession;

/**
 * Tells when the task list in the session's folder changed from outside: the folder's events
 * (saves by rename) and the file's (saves in place) are taken as one after a short quiet time,
 * and our own saves, which the session has already seen, are let pass.
 */
class TaskListWatcher final : public QObject {
    Q_OBJECT
public:
    explicit TaskListWatcher(const QueueSession& session, QObject* parent = nullptr);

    /** Watches the folder under its name now, and the task list in it. */
    void Watch();

signals:
    /** The task list changed a moment ago, and the session has not seen it. */
    void changed();

private:
    void OnQuiet();

    const QueueSession& Session_;
    QFileSystemWatcher Watcher_;
    QTimer Quiet_;
};

} // namespace murvel

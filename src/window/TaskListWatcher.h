#pragma once

#include <QObject>
#include <QTimer>

#include <filesystem>
#include <memory>
#include <string>

namespace murvel {

/**
 * Watches a folder (saves by rename) and the task list in it (saves in place, or through a
 * link), and the quiet time after their changes. Names are taken as the folder's own bytes,
 * whatever encoding they are in.
 */
class TaskListWatcher final : public QObject {
    Q_OBJECT
public:
    explicit TaskListWatcher(QObject* parent = nullptr);
    ~TaskListWatcher() override;
    TaskListWatcher(const TaskListWatcher&) = delete;
    TaskListWatcher& operator=(const TaskListWatcher&) = delete;

    /** Watches the folder under its name now, and the task list in it; silent on failure. */
    void Watch(const std::filesystem::path& folder);
    /** Starts, or starts again, a wait that ends in quiet. */
    void StartQuietWait(int milliseconds);
    /** Whether a wait for quiet is running. */
    bool Waiting() const { return Quiet_.isActive(); }

signals:
    /** Something changed: name is what changed in the folder (bytes), empty when unknown. */
    void changed(const std::string& name);
    /** The wait has ended with no new start. */
    void quiet();

private:
    struct Watches;
    std::unique_ptr<Watches> W_;
    QTimer Quiet_;
};

} // namespace murvel

#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QSessionManager;
class QSocketNotifier;

namespace murvel {

/**
 * The ends of the run the system chooses: SIGTERM, SIGHUP and SIGINT, the session's end, the
 * application quitting, and the display going away (after which the toolkit ends the process
 * itself). Each calls save once, from the event loop where there is one; then end ends the
 * run. While one object lives it owns those signals.
 */
class SystemEnd final : public QObject {
    Q_OBJECT
public:
    /** save: keeps what it can and reports the rest, touching no window; end: ends the run. */
    SystemEnd(std::function<void()> save, std::function<void()> end, QObject* parent = nullptr);
    ~SystemEnd() override;
    SystemEnd(const SystemEnd&) = delete;
    SystemEnd& operator=(const SystemEnd&) = delete;

private:
    void OnEnd(bool thenEnd);
    static void AtExit();

    std::function<void()> Save_;
    std::function<void()> End_;
    std::unique_ptr<QSocketNotifier> Notifier_;
    bool Saved_ = false;
};

} // namespace murvel

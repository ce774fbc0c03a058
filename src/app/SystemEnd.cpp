#include "app/SystemEnd.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace murvel {

namespace {

constexpr int SIGNALS[] = {SIGTERM, SIGHUP, SIGINT};

// A signal handler may only write to a pipe; the event loop reads it. The exit handler has no
// object to reach but this one: the toolkit ends the process itself when the display is lost.
int Pipe[2] = {-1, -1};
SystemEnd* Current = nullptr;
bool AtExitRegistered = false;

extern "C" void OnSignal(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(Pipe[1], &byte, 1);
    errno = saved;
}

} // namespace

SystemEnd::SystemEnd(std::function<void()> save, std::function<void()> end, QObject* parent)
    : QObject(parent), Save_(std::move(save)), End_(std::move(end)) {
    Current = this;
    if (!AtExitRegistered)
        AtExitRegistered = std::atexit(&SystemEnd::AtExit) == 0;
    if (Pipe[0] < 0 && ::pipe2(Pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        Pipe[0] = Pipe[1] = -1;
    if (Pipe[0] >= 0) {
        Notifier_ = std::make_unique<QSocketNotifier>(Pipe[0], QSocketNotifier::Read);
        connect(Notifier_.get(), &QSocketNotifier::activated, this, [this] {
            char bytes[16];
            while (::read(Pipe[0], bytes, sizeof bytes) > 0) {
            }
            OnEnd(true);
        });
        struct sigaction action {};
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (int signal : SIGNALS)
            sigaction(signal, &action, nullptr);
    }
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::commitDataRequest, this,
                [this](QSessionManager&) { OnEnd(true); });
        connect(app, &QCoreApplication::aboutToQuit, this, [this] { OnEnd(false); });
    }
}

SystemEnd::~SystemEnd() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int signal : SIGNALS)
        sigaction(signal, &action, nullptr);
    if (Current == this)
        Current = nullptr;
}

void SystemEnd::OnEnd(bool thenEnd) {
    if (!Saved_) {
        Saved_ = true;
        Save_();
    }
    if (thenEnd)
        End_();
}

void SystemEnd::AtExit() {
    // Reached only when the process ends from inside the event loop (a lost display): the
    // windows are gone with it, so only what is unsaved is kept.
    if (Current != nullptr && !Current->Saved_) {
        Current->Saved_ = true;
        Current->Save_();
    }
}

} // namespace murvel

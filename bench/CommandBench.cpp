// Each queue command as the user meets it: a click on the real window with a full queue, timed
// until the click returns (the handlers are synchronous: by then the view is shown and the files
// are flushed to the disk), and until the repaint it caused has been drawn. The parts that make
// up a command are timed on their own in the same run. The commands run twice: alone, and with a
// second instance on the same folder that takes in every change at once (as a second window
// does through its watcher), so that the two contend for the folder's lock.
//
// Usage: murvel_command_bench [runs]   (offscreen unless QT_QPA_PLATFORM says otherwise)

#include "TaskTexts.h"
#include "controller/ControlIds.h"
#include "files/FolderLock.h"
#include "platform/QtPlatform.h"
#include "queue/CompletionLog.h"
#include "queue/TaskListFile.h"
#include "res/Resources.h"
#include "session/QueueSession.h"
#include "settings/SettingsFile.h"
#include "window/QueueWindow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Figures {
    std::vector<double> Handler; // click to return
    std::vector<double> Painted; // click to the repaint drawn
};

double Quantile(std::vector<double> values, double q) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(q * static_cast<double>(values.size() - 1) + 0.5);
    return values[at];
}

void PrintRow(const char* name, const std::vector<double>& values, const char* note = "") {
    std::printf("%-34s %6zu %9.3f %9.3f %9.3f %9.3f  %s\n", name, values.size(),
                Quantile(values, 0.5), Quantile(values, 0.1), Quantile(values, 0.9),
                Quantile(values, 1.0), note);
}

// Lets the window finish what the last command posted (repaints, deferred deletes).
void Settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Runs act(), timed until it returns and until the repaints it posted have been drawn.
void Timed(Figures& figures, const std::function<void()>& act) {
    Settle();
    const auto t0 = Clock::now();
    act();
    const auto t1 = Clock::now();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    const auto t2 = Clock::now();
    figures.Handler.push_back(Milliseconds(t1 - t0));
    figures.Painted.push_back(Milliseconds(t2 - t0));
}

std::vector<double> TimedAlone(int runs, const std::function<void()>& act) {
    std::vector<double> values;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = Clock::now();
        act();
        values.push_back(Milliseconds(Clock::now() - t0));
    }
    return values;
}

int CountShown(const murvel::QueueWindow& window) {
    return static_cast<QLabel*>(window.Control(murvel::IDC_COUNT))->text().toInt();
}

// The second instance: waits for the folder's name on the pipe, then follows every change
// until the pipe closes. Forked before any toolkit state exists.
pid_t StartSecondInstance(int& toChild) {
    int fds[2];
    if (::pipe(fds) != 0) {
        return -1;
    }
    const pid_t pid = ::fork();
    if (pid != 0) {
        ::close(fds[0]);
        toChild = fds[1];
        return pid;
    }
    ::close(fds[1]);
    std::string folder;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') {
        folder += c;
    }
    murvel::QueueSession session{std::filesystem::path(folder)};
    session.Start();
    ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
    for (;;) {
        const ssize_t n = ::read(fds[0], &c, 1);
        if (n == 0 || (n < 0 && errno != EAGAIN)) {
            ::_exit(0);
        }
        if (session.NeedsSync()) {
            session.Sync();
        }
        ::usleep(500);
    }
}

struct CommandFigures {
    Figures Del, Add, Skip, Open, Choose;
};

int RunCommands(murvel::QueueWindow& window, int runs, CommandFigures& out) {
    auto* add = qobject_cast<QPushButton*>(window.Control(murvel::IDC_ADD));
    auto* del = qobject_cast<QPushButton*>(window.Control(murvel::IDC_DEL));
    auto* skip = qobject_cast<QPushButton*>(window.Control(murvel::IDC_SKIP));
    auto* entry = qobject_cast<QLineEdit*>(window.Control(murvel::IDC_NEW_TASK));
    auto* list = qobject_cast<QComboBox*>(window.Control(murvel::IDC_NEXT_LIST));
    static int added = 0;

    // Del on the full queue, then Add on the 127 left: the queue is full again for the next Del.
    int wrongCounts = 0;
    for (int i = 0; i < runs; ++i) {
        Timed(out.Del, [&] { QTest::mouseClick(del, Qt::LeftButton); });
        wrongCounts += CountShown(window) != murvel::MAX_TASKS - 1;
        entry->setText(QString::fromStdString(murvel::BenchTaskText(1000 + added++, 511)));
        Timed(out.Add, [&] { QTest::mouseClick(add, Qt::LeftButton); });
        wrongCounts += CountShown(window) != murvel::MAX_TASKS;
    }

    for (int i = 0; i < runs; ++i) {
        Timed(out.Skip, [&] { QTest::mouseClick(skip, Qt::LeftButton); });
    }

    // A choice from the dropped list: the popup is opened first (timed apart), then an item is
    // clicked; a different item each time, so that the current task really changes.
    for (int i = 0; i < runs; ++i) {
        Timed(out.Open, [&] { list->showPopup(); });
        QAbstractItemView* view = list->view();
        const QModelIndex item = view->model()->index(1 + i % (list->count() - 1), 0);
        view->scrollTo(item);
        Settle();
        const QPoint at = view->visualRect(item).center();
        const QString before = static_cast<QLabel*>(window.Control(murvel::IDC_NOW_TEXT))->text();
        Timed(out.Choose,
              [&] { QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at); });
        wrongCounts += static_cast<QLabel*>(window.Control(murvel::IDC_NOW_TEXT))->text() == before;
        if (view->isVisible()) {
            list->hidePopup();
        }
    }
    return wrongCounts;
}

void PrintCommands(const char* heading, const CommandFigures& f) {
    std::printf("%s\n", heading);
    PrintRow("Del (128 tasks)", f.Del.Handler, "log line + task list flushed");
    PrintRow("Del, repaint drawn", f.Del.Painted);
    PrintRow("Add (127 tasks)", f.Add.Handler, "task list flushed");
    PrintRow("Add, repaint drawn", f.Add.Painted);
    PrintRow("Skip (128 tasks)", f.Skip.Handler, "writes nothing");
    PrintRow("Skip, repaint drawn", f.Skip.Painted);
    PrintRow("List choice (128 tasks)", f.Choose.Handler, "settings flushed");
    PrintRow("List choice, repaint drawn", f.Choose.Painted);
    PrintRow("Open the list (not a command)", f.Open.Handler);
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 201;
    int toSecond = -1;
    const pid_t second = StartSecondInstance(toSecond);
    if (second < 0) {
        std::perror("fork");
        return 1;
    }
    std::signal(SIGPIPE, SIG_IGN);
    QApplication app(argc, argv);
    murvel::InitResources();

    // A fresh working folder holding a full task list; MURVEL_BENCH_DIR chooses its file system.
    const QString base = qEnvironmentVariableIsSet("MURVEL_BENCH_DIR")
                             ? qEnvironmentVariable("MURVEL_BENCH_DIR")
                             : QDir::tempPath();
    QTemporaryDir dir(base + QStringLiteral("/murvel-command-XXXXXX"));
    if (!dir.isValid() || !QDir::setCurrent(dir.path())) {
        std::fprintf(stderr, "no working folder under %s\n", qPrintable(base));
        return 1;
    }
    const std::filesystem::path work(dir.path().toStdU16String());
    {
        auto full = std::make_unique<murvel::TaskQueue>();
        full->Clear();
        for (int i = 0; i < murvel::MAX_TASKS; ++i) {
            full->SetSlotText(i, murvel::BenchTaskText(i));
        }
        murvel::SaveTaskList(*full, murvel::WorkFolder(work));
    }

    murvel::QtPlatform platform;
    murvel::QueueWindow window(platform);
    window.OnInitDialog();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "the queue window was not shown\n");
        return 1;
    }
    if (CountShown(window) != murvel::MAX_TASKS) {
        std::fprintf(stderr, "the window shows %d tasks, not a full queue\n", CountShown(window));
        return 1;
    }

    window.OnOpenEntry(); // the entry panel holds the Add button
    Settle();
    CommandFigures alone;
    int wrongCounts = RunCommands(window, runs, alone);

    const std::string folderLine = work.string() + "\n";
    CommandFigures shared;
    if (::write(toSecond, folderLine.data(), folderLine.size()) ==
        static_cast<ssize_t>(folderLine.size())) {
        wrongCounts += RunCommands(window, runs, shared);
    }
    ::close(toSecond);
    ::waitpid(second, nullptr, 0);

    // The parts of a command, on the same full queue and the same files.
    const murvel::WorkFolder folder(work);
    murvel::TaskListState state;
    auto copy = std::make_unique<murvel::TaskQueue>(window.Queue());
    const std::string text = murvel::BenchTaskText(7);
    const auto showView = TimedAlone(runs, [&] { window.ShowQueue(copy->ComputeView()); });
    Settle();
    const auto lock = TimedAlone(runs, [&] { murvel::FolderLock held(folder); });
    const auto saveTasks = TimedAlone(runs, [&] { murvel::SaveTaskList(*copy, folder, &state); });
    const auto changed = TimedAlone(runs, [&] { murvel::TaskListChanged(folder, state); });
    const auto logLine =
        TimedAlone(runs, [&] { murvel::LogCompletion(folder, text, std::time(nullptr)); });
    const murvel::Settings settings = window.CurrentSettings();
    const auto saveSettings =
        TimedAlone(runs, [&] { murvel::SaveSettings(settings, folder, 10, 10); });

    std::printf("Queue commands on the real window (%s), full queue of 128 x 512 bytes, in ms\n",
                qPrintable(QGuiApplication::platformName()));
    std::printf("%-34s %6s %9s %9s %9s %9s\n", "", "runs", "median", "p10", "p90", "max");
    PrintCommands("One instance:", alone);
    PrintCommands("Two instances, the other following every change:", shared);
    std::printf("Parts:\n");
    PrintRow("ShowView", showView, "127 list items");
    PrintRow("Lock and unlock the folder", lock, "uncontended");
    PrintRow("SaveTaskList", saveTasks, "with the .bak link");
    PrintRow("TaskListChanged", changed, "read back before Add and Del");
    PrintRow("LogCompletion", logLine);
    PrintRow("SaveSettings", saveSettings);
    if (wrongCounts != 0) {
        std::fprintf(stderr, "%d commands did not show what they should\n", wrongCounts);
        return 1;
    }
    return 0;
}

// Each queue command as the user meets it: a click on the real window with a full queue, timed
// until the click returns (the handlers are synchronous: by then the view is shown and the files
// are flushed to the disk), and until the repaint it caused has been drawn. The parts that make
// up a command are timed on their own in the same run.
//
// Usage: murvel_command_bench [runs]   (offscreen unless QT_QPA_PLATFORM says otherwise)

#include "TaskTexts.h"
#include "platform/QtPlatform.h"
#include "queue/CompletionLog.h"
#include "queue/TaskListFile.h"
#include "res/Resources.h"
#include "settings/SettingsFile.h"
#include "window/ControlIds.h"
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

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 201;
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
        murvel::SaveTaskList(*full, work);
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

    auto* add = qobject_cast<QPushButton*>(window.Control(murvel::IDC_ADD));
    auto* del = qobject_cast<QPushButton*>(window.Control(murvel::IDC_DEL));
    auto* skip = qobject_cast<QPushButton*>(window.Control(murvel::IDC_SKIP));
    auto* entry = qobject_cast<QLineEdit*>(window.Control(murvel::IDC_NEW_TASK));
    auto* list = qobject_cast<QComboBox*>(window.Control(murvel::IDC_NEXT_LIST));
    window.OnOpenEntry(); // the entry panel holds the Add button
    Settle();

    // Del on the full queue, then Add on the 127 left: the queue is full again for the next Del.
    Figures delFigures;
    Figures addFigures;
    int wrongCounts = 0;
    for (int i = 0; i < runs; ++i) {
        Timed(delFigures, [&] { QTest::mouseClick(del, Qt::LeftButton); });
        wrongCounts += CountShown(window) != murvel::MAX_TASKS - 1;
        entry->setText(QString::fromStdString(murvel::BenchTaskText(1000 + i, 511)));
        Timed(addFigures, [&] { QTest::mouseClick(add, Qt::LeftButton); });
        wrongCounts += CountShown(window) != murvel::MAX_TASKS;
    }

    Figures skipFigures;
    for (int i = 0; i < runs; ++i) {
        Timed(skipFigures, [&] { QTest::mouseClick(skip, Qt::LeftButton); });
    }

    // A choice from the dropped list: the popup is opened first (timed apart), then an item is
    // clicked; a different item each time, so that the current task really changes.
    Figures openFigures;
    Figures chooseFigures;
    for (int i = 0; i < runs; ++i) {
        Timed(openFigures, [&] { list->showPopup(); });
        QAbstractItemView* view = list->view();
        const QModelIndex item = view->model()->index(1 + i % (list->count() - 1), 0);
        view->scrollTo(item);
        Settle();
        const QPoint at = view->visualRect(item).center();
        const QString before = static_cast<QLabel*>(window.Control(murvel::IDC_NOW_TEXT))->text();
        Timed(chooseFigures,
              [&] { QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at); });
        wrongCounts += static_cast<QLabel*>(window.Control(murvel::IDC_NOW_TEXT))->text() == before;
        if (view->isVisible()) {
            list->hidePopup();
        }
    }

    // The parts of a command, on the same full queue and the same files.
    murvel::TaskListState state;
    auto copy = std::make_unique<murvel::TaskQueue>(window.Queue());
    const std::string text = murvel::BenchTaskText(7);
    const auto showView = TimedAlone(runs, [&] { window.ShowView(); });
    Settle();
    const auto saveTasks = TimedAlone(runs, [&] { murvel::SaveTaskList(*copy, work, &state); });
    const auto changed = TimedAlone(runs, [&] { murvel::TaskListChanged(work, state); });
    const auto logLine =
        TimedAlone(runs, [&] { murvel::LogCompletion(work, text, std::time(nullptr)); });
    const murvel::Settings settings = window.CurrentSettings();
    const auto saveSettings =
        TimedAlone(runs, [&] { murvel::SaveSettings(settings, work, 10, 10); });

    std::printf("Queue commands on the real window (%s), full queue of 128 x 512 bytes, in ms\n",
                qPrintable(QGuiApplication::platformName()));
    std::printf("%-34s %6s %9s %9s %9s %9s\n", "", "runs", "median", "p10", "p90", "max");
    PrintRow("Del (128 tasks)", delFigures.Handler, "log line + task list flushed");
    PrintRow("Del, repaint drawn", delFigures.Painted);
    PrintRow("Add (127 tasks)", addFigures.Handler, "task list flushed");
    PrintRow("Add, repaint drawn", addFigures.Painted);
    PrintRow("Skip (128 tasks)", skipFigures.Handler, "writes nothing");
    PrintRow("Skip, repaint drawn", skipFigures.Painted);
    PrintRow("List choice (128 tasks)", chooseFigures.Handler, "settings flushed");
    PrintRow("List choice, repaint drawn", chooseFigures.Painted);
    PrintRow("Open the list (not a command)", openFigures.Handler);
    std::printf("Parts:\n");
    PrintRow("ShowView", showView, "127 list items");
    PrintRow("SaveTaskList", saveTasks);
    PrintRow("TaskListChanged", changed, "read back before Add and Del");
    PrintRow("LogCompletion", logLine);
    PrintRow("SaveSettings", saveSettings);
    if (wrongCounts != 0) {
        std::fprintf(stderr, "%d commands did not show what they should\n", wrongCounts);
        return 1;
    }
    return 0;
}

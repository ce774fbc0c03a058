#include "app/TrayDispatch.h"

#include "about/AboutBox.h"
#include "controller/TrayCommands.h"
#include "platform/PathText.h"
#include "platform/Platform.h"
#include "queue/CompletionLog.h"
#include "queue/TaskListFile.h"
#include "tray/TrayIcon.h"
#include "window/Notices.h"
#include "window/QueueWindow.h"

namespace murvel {

TrayDispatch::TrayDispatch(QueueWindow& window, Platform& platform, QObject* parent)
    : QObject(parent), Window_(window), Platform_(platform),
      Tray_(std::make_unique<TrayIcon>(window.windowIcon())) {
    connect(Tray_.get(), &TrayIcon::doubleClicked, &Window_,
            [this] { Window_.Presence().Toggle(); });
    connect(Tray_.get(), &TrayIcon::menuRequested, this,
            [this] { PopupMenuAt(Platform_.CursorPos()); });
    connect(&Window_, &QueueWindow::menuRequested, this, &TrayDispatch::PopupMenuAt);
    connect(Tray_.get(), &TrayIcon::commandChosen, this, &TrayDispatch::OnTrayCommand);
    // The icon goes first when the run ends, whichever way.
    connect(&Window_, &QueueWindow::ending, Tray_.get(), &TrayIcon::Remove);
}

TrayDispatch::~TrayDispatch() {
    Tray_->Remove();
}

void TrayDispatch::AddIcon() {
    Tray_->Add();
}

void TrayDispatch::PopupMenuAt(const QPoint& pos) {
    Window_.Presence().BeginMenu();
    Tray_->PopupMenuAt(pos);
    Window_.Presence().EndMenu();
}

void TrayDispatch::OnTrayCommand(int id) {
    if (id < ID_TRAY_FIRST || id > ID_TRAY_LAST)
        return;
    Window_.WriteSettings();
    switch (id) {
    case ID_TRAY_SHOW:
        Window_.Presence().ShowCommand();
        break;
    case ID_TRAY_LIST:
        OpenOrTell(Window_.Session().Folder().CurrentPath() / TASK_LIST_FILE);
        break;
    case ID_TRAY_LOG:
        OpenOrTell(Window_.Session().Folder().CurrentPath() / COMPLETION_LOG_FILE);
        break;
    case ID_TRAY_HELP: {
        AboutBox about(Platform_, Window_.Session().Folder().CurrentPath(), &Window_);
        about.exec();
        break;
    }
    case ID_TRAY_EXIT:
        Window_.EndRun();
        break;
    default:
        break;
    }
}

void TrayDispatch::OpenOrTell(const std::filesystem::path& path) {
    if (!Platform_.OpenFile(path))
        ShowOpenFailure(&Window_, PathText(path));
}

} // namespace murvel

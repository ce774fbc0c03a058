// A window on a full disk stays quiet: its own temporary files, made and removed by each try of
// the save that fails, start no new try; a change of someone else's retries the save, once a
// second at most, so that standard error gets a line per try and no more.
#include "TmpfsMount.h"
#include "app/TrayDispatch.h"
#include "controller/ControlIds.h"
#include "controller/WindowTexts.h"
#include "platform/RecordingPlatform.h"
#include "window/QueueWindow.h"
#include "window/TaskListWatcher.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <unistd.h>

namespace murvel {

namespace {

namespace fs = std::filesystem;

// Standard error into a file while it lives.
class StderrFile final {
public:
    explicit StderrFile(const fs::path& path) : Path_(path) {
        std::fflush(stderr);
        Saved_ = ::dup(2);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644);
        ::dup2(fd, 2);
        ::close(fd);
    }
    ~StderrFile() {
        std::fflush(stderr);
        ::dup2(Saved_, 2);
        ::close(Saved_);
    }
    StderrFile(const StderrFile&) = delete;
    StderrFile& operator=(const StderrFile&) = delete;

    int Lines() const {
        std::ifstream in(Path_);
        int lines = 0;
        for (std::string line; std::getline(in, line);)
            lines += line.rfind("murvel: ", 0) == 0 ? 1 : 0;
        return lines;
    }

private:
    fs::path Path_;
    int Saved_ = -1;
};

bool Fill(const fs::path& disk) {
    const int fd = ::open((disk / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    const std::string block(4096, 'f');
    for (std::size_t size = block.size(); size > 0;) {
        if (::write(fd, block.data(), size) < 0) {
            if (errno != ENOSPC) {
                ::close(fd);
                return false;
            }
            size /= 2;
        }
    }
    return ::close(fd) == 0;
}

} // namespace

class QueueWindowFullDiskTest final : public QObject {
    Q_OBJECT
private slots:
    void aFullDiskKeepsStandardErrorQuiet() {
        QTemporaryDir dir;
        const fs::path disk = fs::path(dir.path().toStdString()) / "disk";
        TmpfsMount mount(disk, 64 * 1024);
        if (!mount.Mounted())
            QSKIP(mount.Error().c_str());
        std::ofstream(disk / "data.txt", std::ios::binary) << "one\r\n";
        std::ofstream(disk / "pamo.ini", std::ios::binary) << "[SYSTEM]\r\nLeft=10\r\nTop=10\r\n";
        QVERIFY(Fill(disk));
        const fs::path former = fs::current_path();
        fs::current_path(disk);
        {
            const StderrFile errors(fs::path(dir.path().toStdString()) / "stderr");
            RecordingPlatform platform;
            platform.WorkDir = disk;
            QueueWindow window(platform);
            window.OnInitDialog();
            auto* watcher = window.findChild<TaskListWatcher*>();
            QVERIFY(watcher);
            int ownChanges = 0;
            connect(watcher, &TaskListWatcher::changed, this,
                    [&ownChanges](const std::string& name) {
                        ownChanges += name.rfind(".data.txt.", 0) == 0 ? 1 : 0;
                    });
            qobject_cast<QLineEdit*>(window.Control(IDC_NEW_TASK))->setText("no room");
            qobject_cast<QPushButton*>(window.Control(IDC_ADD))->click();
            QVERIFY(window.FailureShown());
            const int afterAdd = errors.Lines();
            QVERIFY(afterAdd >= 1);

            // Someone else's change: one try, one line more. Each try makes and removes its
            // temporary file; a window that took those changes would try again and again.
            // Timed from the previous change, which came before the previous try: however late
            // a try is seen, the next one cannot be seen sooner than the spacing after it.
            QElapsedTimer sincePreviousChange;
            int tries = 0;
            for (const char* other : {"other-1.txt", "other-2.txt", "other-3.txt"}) {
                const int before = errors.Lines();
                const int ownBefore = ownChanges;
                const qint64 previous = tries > 0 ? sincePreviousChange.elapsed() : 0;
                QElapsedTimer sinceChange;
                sinceChange.start();
                std::ofstream(disk / other) << "";
                QTRY_VERIFY_WITH_TIMEOUT(errors.Lines() > before, 10000);
                if (tries > 0) {
                    const qint64 spacing = previous + sinceChange.elapsed();
                    QVERIFY2(spacing >= RETRY_SPACING_MS, qPrintable(QString::number(spacing)));
                }
                sincePreviousChange = sinceChange;
                ++tries;
                QCOMPARE(errors.Lines(), afterAdd + tries);
                // The try's temporary file has come and gone: no new try waits for it.
                QTRY_VERIFY(ownChanges > ownBefore);
                QCoreApplication::processEvents();
                QVERIFY(!watcher->Waiting());
            }
            QVERIFY(window.FailureShown());
        }
        fs::current_path(former);
    }
};

} // namespace murvel

QTEST_MAIN(murvel::QueueWindowFullDiskTest)
#include "QueueWindowFullDiskTest.moc"

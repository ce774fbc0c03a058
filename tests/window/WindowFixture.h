#pragma once

#include "app/TrayDispatch.h"
#include "platform/RecordingPlatform.h"
#include "window/QueueWindow.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace murvel::test {

/**
 * A queue window started in a fresh working folder of its own, with a recording platform that
 * reports that folder. Fixture files are written before Start; the folder and the former
 * working directory are restored afterwards.
 */
class WindowFixture final {
public:
    WindowFixture();
    ~WindowFixture();
    WindowFixture(const WindowFixture&) = delete;
    WindowFixture& operator=(const WindowFixture&) = delete;

    /** Writes bytes as the whole file name of the working folder. */
    void Write(const QString& name, const QByteArray& bytes) const;
    /** The bytes of file name of the working folder; empty when missing (see Exists). */
    QByteArray Read(const QString& name) const;
    bool Exists(const QString& name) const;
    QString Path(const QString& name) const;
    /** The value of key in pamo.ini as written, or a null string. */
    QString IniValue(const QString& key) const;

    /** Builds the window, runs its start-up and waits until it is shown and active. */
    QueueWindow& Start();
    QueueWindow& Window() const { return *Window_; }
    /** The tray icon and its commands, wired to the window by Start. */
    TrayDispatch& Tray() const { return *Tray_; }
    RecordingPlatform& Platform() { return Platform_; }

    template <typename T = QWidget> T* Get(int id) const {
        return qobject_cast<T*>(Window_->Control(id));
    }

    /** A real click of the left button through the window at the centre of child. */
    void ClickThroughWindow(QWidget* child) const;
    /** A real double-click (press, release, press, double-click, release) at child's centre. */
    void DoubleClickThroughWindow(QWidget* child) const;

private:
    QTemporaryDir Dir_;
    QString FormerCurrent_;
    RecordingPlatform Platform_;
    std::unique_ptr<QueueWindow> Window_;
    std::unique_ptr<TrayDispatch> Tray_;
};

} // namespace murvel::test

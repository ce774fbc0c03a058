#include "WindowFixture.h"

#include "res/Resources.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QWindow>

namespace murvel::test {

namespace {

QPoint CentreInWindow(const QWidget* child) {
    return child->mapTo(child->window(), child->rect().center());
}

} // namespace

WindowFixture::WindowFixture() : FormerCurrent_(QDir::currentPath()) {
    static const bool resources = (InitResources(), true);
    Q_UNUSED(resources);
    QVERIFY2(Dir_.isValid(), "no temporary folder");
    QVERIFY(QDir::setCurrent(Dir_.path()));
    Platform_.WorkDir = std::filesystem::path(Dir_.path().toStdU16String());
}

WindowFixture::~WindowFixture() {
    Tray_.reset();
    Window_.reset();
    QDir::setCurrent(FormerCurrent_);
}

QString WindowFixture::Path(const QString& name) const {
    return Dir_.filePath(name);
}

void WindowFixture::Write(const QString& name, const QByteArray& bytes) const {
    QFile file(Path(name));
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(name));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray WindowFixture::Read(const QString& name) const {
    QFile file(Path(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool WindowFixture::Exists(const QString& name) const {
    return QFile::exists(Path(name));
}

QString WindowFixture::IniValue(const QString& key) const {
    const QByteArray prefix = key.toUtf8() + '=';
    for (const QByteArray& line : Read(QStringLiteral("pamo.ini")).split('\n')) {
        if (line.startsWith(prefix))
            return QString::fromUtf8(line.mid(prefix.size()).trimmed());
    }
    return {};
}

QueueWindow& WindowFixture::Start() {
    Window_ = std::make_unique<QueueWindow>(Platform_);
    Window_->OnInitDialog();
    Tray_ = std::make_unique<TrayDispatch>(*Window_, Platform_);
    // Keys and clicks of the tests go to the active window: one that never became active is a
    // failure of the test that started it, not a warning to scroll past.
    if (!QTest::qWaitForWindowActive(Window_.get()))
        QTest::qFail("the queue window did not become active", __FILE__, __LINE__);
    return *Window_;
}

void WindowFixture::ClickThroughWindow(QWidget* child) const {
    QTest::mouseClick(child->window()->windowHandle(), Qt::LeftButton, {}, CentreInWindow(child));
}

void WindowFixture::DoubleClickThroughWindow(QWidget* child) const {
    QTest::mouseDClick(child->window()->windowHandle(), Qt::LeftButton, {}, CentreInWindow(child));
}

} // namespace murvel::test

// The toolkit's floor for start-up time and memory: an empty window of the program's size and
// kind, and nothing else. With --text it also shows one line in the default font, the floor of
// any window that draws text (the font database is loaded only when text is laid out).

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>

int main(int argc, char** argv) {
    const bool withText = argc > 1 && std::strcmp(argv[1], "--text") == 0;
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window.setFixedSize(420, 72);
    if (withText) {
        auto* label = new QLabel(QStringLiteral("Task"), &window);
        label->setGeometry(8, 8, 400, 24);
    }
    window.show();
    return app.exec();
}

#pragma once

#include <QString>
#include <QTest>

namespace murvel::test {

/**
 * Types text into widget one character at a time as key presses carrying the character, the
 * way a keyboard or an input method delivers it (QTest::keyClicks takes Latin-1 only).
 */
inline void TypeText(QWidget* widget, const QString& text) {
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text.mid(i, length),
                            Qt::NoModifier);
        i += length;
    }
}

} // namespace murvel::test

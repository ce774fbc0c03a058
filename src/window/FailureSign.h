#pragma once

#include "controller/WindowView.h"

#include <QColor>
#include <QString>

#include <string>
#include <vector>

class QLabel;
class QPainter;
class QRect;
class QWidget;

namespace murvel {

/**
 * The sign of a failure that stands, blocking nothing: the count in red, a red frame round the
 * window, and the reasons as the window's tool tip.
 */
class FailureSign final {
public:
    /** Shows the sign's lines in its colour (no line: takes it down); false when nothing changed.
     */
    bool Show(QWidget& window, QLabel& count, const FailureSignView& sign);
    bool Shown() const { return Failing_; }
    /** Draws the frame inside rect when the sign is up. */
    void Paint(QPainter& painter, const QRect& rect) const;

    /** The question at exit with changes unsaved; true when the user ends all the same. */
    static bool AskToEnd(QWidget* parent, const QString& text);

private:
    QString Tip_;
    bool Failing_ = false;
    QColor Colour_;
};

} // namespace murvel

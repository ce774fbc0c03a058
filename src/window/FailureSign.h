#pragma once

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
    /** Shows lines (none: takes the sign down); false when nothing changed. */
    bool Show(QWidget& window, QLabel& count, const std::vector<std::string>& lines);
    bool Shown() const { return !Tip_.isEmpty(); }
    /** Draws the frame inside rect when the sign is up. */
    void Paint(QPainter& painter, const QRect& rect) const;

    /** The question at exit with changes unsaved; true when the user ends all the same. */
    static bool AskToEnd(QWidget* parent, const QString& text);

private:
    QString Tip_;
};

} // namespace murvel

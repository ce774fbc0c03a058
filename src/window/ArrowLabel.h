#pragma once

#include <QAbstractButton>

namespace murvel {

/**
 * An arrow drawn as a plain static text that acts as a button: a press clicks at once, the
 * second press of a double-click is swallowed, Tab reaches it and Space presses it. Screen
 * readers see a button.
 */
class ArrowLabel final : public QAbstractButton {
    Q_OBJECT
public:
    explicit ArrowLabel(const QString& text, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

} // namespace murvel

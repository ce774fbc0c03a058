#pragma once

#include <QLabel>

namespace murvel {

/** A plain static text that reports single clicks; double-clicks are swallowed. */
class ArrowLabel final : public QLabel {
    Q_OBJECT
public:
    explicit ArrowLabel(const QString& text, QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

} // namespace murvel

#pragma once

#include <QGroupBox>

namespace murvel {

/**
 * A group box drawn as the template means it: the caption sits on the frame's top edge, and
 * the frame runs around the controls below it (the toolkit's own style puts the whole frame
 * below the caption's line, through the controls).
 */
class CaptionFrame final : public QGroupBox {
    Q_OBJECT
public:
    explicit CaptionFrame(const QString& caption, QWidget* parent = nullptr);

    /** Where the caption is drawn, in the frame's own coordinates. */
    QRect CaptionRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace murvel

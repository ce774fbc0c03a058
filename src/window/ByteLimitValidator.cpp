#include "window/ByteLimitValidator.h"

#include "text/TextCut.h"

namespace murvel {

ByteLimitValidator::ByteLimitValidator(int maxBytes, QObject* parent)
    : QValidator(parent), MaxBytes_(maxBytes) {}

QValidator::State ByteLimitValidator::validate(QString& input, int& pos) const {
    if (input.toLocal8Bit().size() <= MaxBytes_)
        return Acceptable;
    // The new text sits just before the cursor: keep as much of it as fits, cut at a whole
    // character, so that what was there before stays.
    const QByteArray head = input.left(pos).toLocal8Bit();
    const QString tail = input.mid(pos);
    const qsizetype room = MaxBytes_ - tail.toLocal8Bit().size();
    if (room < 0)
        return Invalid;
    const std::size_t keep =
        WholeCharPrefix(std::string_view(head.constData(), static_cast<std::size_t>(head.size())),
                        static_cast<std::size_t>(room));
    const QString kept = QString::fromLocal8Bit(head.constData(), static_cast<qsizetype>(keep));
    input = kept + tail;
    pos = static_cast<int>(kept.size());
    return Acceptable;
}
} // namespace murvel

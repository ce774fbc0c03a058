#include "window/ByteLimitValidator.h"

#include "controller/NewTaskFit.h"

namespace murvel {

ByteLimitValidator::ByteLimitValidator(int maxBytes, QObject* parent)
    : QValidator(parent), MaxBytes_(maxBytes) {}

QValidator::State ByteLimitValidator::validate(QString& input, int& pos) const {
    const QByteArray head = input.left(pos).toLocal8Bit();
    const QByteArray bytes = head + input.mid(pos).toLocal8Bit();
    if (bytes.size() <= MaxBytes_)
        return Acceptable;
    const std::optional<NewTaskFit> fit =
        FitNewTask(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                   static_cast<std::size_t>(head.size()), static_cast<std::size_t>(MaxBytes_));
    if (!fit)
        return Invalid;
    // The text after the cursor comes back unchanged: keep it as it was.
    const QString kept =
        QString::fromLocal8Bit(fit->Text.data(), static_cast<qsizetype>(fit->Cursor));
    input = kept + input.mid(pos);
    pos = static_cast<int>(kept.size());
    return Acceptable;
}
} // namespace murvel

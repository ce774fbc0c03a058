#pragma once

#include <QValidator>

namespace murvel {

/**
 * Keeps a line edit's text within a number of bytes in the locale's encoding. Typing beyond the
 * limit is refused; a paste keeps as much of the pasted text as fits, cut at a whole character.
 */
class ByteLimitValidator final : public QValidator {
    Q_OBJECT
public:
    explicit ByteLimitValidator(int maxBytes, QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;

private:
    int MaxBytes_;
};

} // namespace murvel

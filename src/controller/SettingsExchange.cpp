#include "controller/SettingsExchange.h"

#include "controller/ExchangeInt.h"
#include "queue/NewTaskText.h"
#include "text/UiTexts.h"

#include <algorithm>

namespace murvel {

ExchangeResult ExchangeSettings(const Settings& current, const SettingsBoxTexts& boxes) {
    struct Row {
        SettingsBox Box;
        std::string_view Text;
        std::int32_t Settings::*Field;
        bool ByteRange;
    };
    const Row rows[] = {{SettingsBox::Red, boxes.Red, &Settings::Color_R, true},
                        {SettingsBox::Alpha, boxes.Alpha, &Settings::Transparent, true},
                        {SettingsBox::Blue, boxes.Blue, &Settings::Color_B, false},
                        {SettingsBox::Green, boxes.Green, &Settings::Color_G, true}};
    ExchangeResult result{current, std::nullopt};
    for (const Row& row : rows) {
        const std::optional<std::int32_t> value = ParseExchangeInt(row.Text);
        if (!value) {
            result.Refusal = ExchangeRefusal{row.Box, std::string(REFUSE_NOT_INTEGER)};
            return result;
        }
        result.Taken.*row.Field = *value;
        if (row.ByteRange && (*value < 0 || *value > 255)) {
            result.Refusal = ExchangeRefusal{row.Box, std::string(REFUSE_OUT_OF_RANGE)};
            return result;
        }
    }
    return result;
}

std::optional<ExchangeRefusal> ExchangeNewTask(std::string_view text) {
    if (text.size() <= NEW_TASK_BOX_LIMIT)
        return std::nullopt;
    return ExchangeRefusal{SettingsBox::NewTask, std::string(REFUSE_TOO_LONG)};
}

int AppliedOpacity(std::int32_t transparent) {
    return std::max(static_cast<int>(transparent & 0xFF), LOWEST_APPLIED_OPACITY);
}

} // namespace murvel

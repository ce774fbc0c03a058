#pragma once

#include "queue/TaskSlot.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace murvel {

/**
 * A task text of exactly MAX_TASK_TEXT bytes: a number that tells the tasks apart, then Japanese
 * characters (three bytes each in UTF-8) as the users write them, then ASCII up to the limit.
 */
inline std::string BenchTaskText(int number, std::size_t bytes = MAX_TASK_TEXT) {
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "Task %03d: ", number);
    std::string text = prefix;
    static constexpr std::string_view KANA = "あいうえおかきくけこ";
    for (std::size_t i = 0; text.size() + 3 <= bytes; ++i) {
        text.append(KANA.substr((i % 10) * 3, 3));
    }
    text.resize(bytes, '.');
    return text;
}

} // namespace murvel

#pragma once

#include "session/QueueSession.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace murvel {

/**
 * What the failure sign tells (UTF-8, Japanese): one line per failure that stands, then the
 * changes not yet saved. Empty when all is well.
 */
std::vector<std::string> FailureLines(const QueueSession& session);

/**
 * The question at exit when changes are still unsaved: what ending now would lose (UTF-8).
 * Task texts are bytes in the system's encoding; toUtf8 converts them where that is not UTF-8.
 */
std::string UnsavedWarning(
    const QueueSession& session, const std::function<std::string(std::string_view)>& toUtf8 =
                                     [](std::string_view text) { return std::string(text); });

} // namespace murvel

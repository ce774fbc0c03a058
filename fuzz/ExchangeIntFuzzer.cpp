// Compares the settings boxes' integer reading with a reference built on strtoll.
#include "controller/ExchangeInt.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Blanks, an optional sign, digits, blanks; the number itself left to strtoll.
std::optional<std::int32_t> Reference(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size() && IsBlank(text[begin])) {
        ++begin;
    }
    std::size_t end = begin;
    if (end < text.size() && (text[end] == '+' || text[end] == '-')) {
        ++end;
    }
    const std::size_t digits = end;
    while (end < text.size() && IsDigit(text[end])) {
        ++end;
    }
    if (end == digits) {
        return std::nullopt;
    }
    for (std::size_t i = end; i < text.size(); ++i) {
        if (!IsBlank(text[i])) {
            return std::nullopt;
        }
    }
    const std::string number(text.substr(begin, end - begin));
    errno = 0;
    char* stop = nullptr;
    const long long value = std::strtoll(number.c_str(), &stop, 10);
    if (errno == ERANGE || stop != number.c_str() + number.size() || value < INT32_MIN ||
        value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int32_t> got = murvel::ParseExchangeInt(text);
    const std::optional<std::int32_t> want = Reference(text);
    if (got != want) {
        std::fprintf(stderr,
                     "exchange integer differs from the reference: got %s%lld, want %s%lld\n",
                     got ? "" : "none ", got ? static_cast<long long>(*got) : 0LL,
                     want ? "" : "none ", want ? static_cast<long long>(*want) : 0LL);
        std::abort();
    }
    return 0;
}

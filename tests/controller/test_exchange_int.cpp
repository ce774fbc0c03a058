// The integer boxes' parse, as the dialog exchange reads them.
#include "controller/ExchangeInt.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace murvel {
namespace {

struct IntCase {
    const char* Name;
    std::string Text;
    std::optional<std::int32_t> Value;
};

class ExchangeIntTest : public testing::TestWithParam<IntCase> {};

TEST_P(ExchangeIntTest, Parses) {
    EXPECT_EQ(ParseExchangeInt(GetParam().Text), GetParam().Value);
}

using std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    Cases, ExchangeIntTest,
    testing::Values(IntCase{"plain", "12", 12}, IntCase{"blanks_around", " 7 ", 7},
                    IntCase{"tabs_around", "\t12\t", 12}, IntCase{"leading_zeros", "007", 7},
                    IntCase{"plus_sign", "+12", 12}, IntCase{"minus_sign", "-1", -1},
                    IntCase{"sign_after_blanks", "  -3", -3}, IntCase{"zero", "0", 0},
                    IntCase{"minus_zero", "-0", 0}, IntCase{"largest", "2147483647", 2147483647},
                    IntCase{"smallest", "-2147483648", -2147483647 - 1},
                    IntCase{"long_zeros", "000000000000000000042", 42},
                    IntCase{"empty", "", nullopt}, IntCase{"blanks_only", "  \t ", nullopt},
                    IntCase{"sign_only", "+", nullopt}, IntCase{"two_signs", "+-1", nullopt},
                    IntCase{"blank_after_sign", "- 1", nullopt}, IntCase{"letters", "abc", nullopt},
                    IntCase{"trailing_letter", "12a", nullopt}, IntCase{"fraction", "1.5", nullopt},
                    IntCase{"two_numbers", "1 2", nullopt},
                    IntCase{"newline_after", "12\n", nullopt}, IntCase{"hex", "0x10", nullopt},
                    IntCase{"one_above_the_range", "2147483648", nullopt},
                    IntCase{"one_below_the_range", "-2147483649", nullopt},
                    IntCase{"far_above_the_range", "99999999999999999999999", nullopt},
                    IntCase{"full_width_digits", "１２", nullopt},
                    IntCase{"embedded_zero_byte",
                            std::string("1\0"
                                        "2",
                                        3),
                            nullopt}),
    [](const testing::TestParamInfo<IntCase>& info) { return std::string(info.param.Name); });

} // namespace
} // namespace murvel

#include "intconv.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <ostream>
#include <string>

#include "errors.h"
#include "support/casenames.h"

namespace ravelo {
namespace {

struct IntCase {
    std::string text;
    std::optional<int> expected;  // nothing: not an integer
};

std::ostream& operator<<(std::ostream& os, const IntCase& c) {
    os << ::testing::PrintToString(c.text) << " -> ";
    if (c.expected) return os << *c.expected;
    return os << "invalid";
}

// A row is named after its text, spelled out: "$FF" is dollar_FF.
std::string caseName(const ::testing::TestParamInfo<IntCase>& info) {
    return testing::spelledName(info.param.text);
}

class StrToIntTest : public ::testing::TestWithParam<IntCase> {};

// Both entry points must agree: tryStrToInt gives the value, strToInt returns it or throws
// with the text exactly as given.
TEST_P(StrToIntTest, convertsOrRejects) {
    const IntCase& c = GetParam();
    EXPECT_EQ(tryStrToInt(c.text), c.expected);
    if (c.expected) {
        EXPECT_EQ(strToInt(c.text), *c.expected);
        return;
    }
    try {
        strToInt(c.text);
        ADD_FAILURE() << "no ConvertError";
    } catch (const ConvertError& e) {
        EXPECT_EQ(std::string(e.what()), "'" + c.text + "' is not a valid integer value");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Decimal, StrToIntTest,
    ::testing::Values(IntCase{"0", 0}, IntCase{"-0", 0}, IntCase{"123", 123}, IntCase{"+7", 7},
                      IntCase{"-7", -7}, IntCase{"000000000000000042", 42},
                      IntCase{"2147483647", INT_MAX}, IntCase{"-2147483648", INT_MIN},
                      IntCase{"+2147483647", INT_MAX}, IntCase{"2147483648", std::nullopt},
                      IntCase{"-2147483649", std::nullopt},
                      IntCase{"99999999999999999999999", std::nullopt}),
    caseName);

INSTANTIATE_TEST_SUITE_P(
    Hexadecimal, StrToIntTest,
    ::testing::Values(IntCase{"$FF", 255}, IntCase{"0xff", 255}, IntCase{"0XfF", 255},
                      IntCase{"$0", 0}, IntCase{"0x0", 0}, IntCase{"$7FFFFFFF", INT_MAX},
                      IntCase{"$80000000", INT_MIN}, IntCase{"$FFFFFFFF", -1},
                      IntCase{"0xFFFFFFFE", -2}, IntCase{"$000000001", 1},
                      IntCase{"$00000000FFFFFFFF", -1}, IntCase{"$100000000", std::nullopt},
                      IntCase{"-$1", -1}, IntCase{"+$10", 16}, IntCase{"-0x10", -16},
                      IntCase{"-$80000000", INT_MIN}, IntCase{"-$FFFFFFFF", 1},
                      IntCase{"$-1", std::nullopt}, IntCase{"0x+1", std::nullopt},
                      IntCase{"$G", std::nullopt}, IntCase{"0x1g", std::nullopt},
                      IntCase{"x10", std::nullopt}, IntCase{"00x10", std::nullopt}),
    caseName);

INSTANTIATE_TEST_SUITE_P(
    Blanks, StrToIntTest,
    ::testing::Values(IntCase{" 42", 42}, IntCase{"     -42", -42}, IntCase{"  $1F", 31},
                      IntCase{"42 ", std::nullopt}, IntCase{"42\t", std::nullopt},
                      IntCase{"\t42", std::nullopt}, IntCase{"- 42", std::nullopt},
                      IntCase{"$ 1", std::nullopt}, IntCase{"4 2", std::nullopt}),
    caseName);

INSTANTIATE_TEST_SUITE_P(
    NotANumber, StrToIntTest,
    ::testing::Values(IntCase{"", std::nullopt}, IntCase{" ", std::nullopt},
                      IntCase{"+", std::nullopt}, IntCase{"-", std::nullopt},
                      IntCase{"$", std::nullopt}, IntCase{"0x", std::nullopt},
                      IntCase{"0X", std::nullopt}, IntCase{"-$", std::nullopt},
                      IntCase{"+0x", std::nullopt}, IntCase{"+-1", std::nullopt},
                      IntCase{"--1", std::nullopt}, IntCase{"1e3", std::nullopt},
                      IntCase{"12a", std::nullopt}, IntCase{"1,000", std::nullopt},
                      IntCase{"1.0", std::nullopt}, IntCase{"٣", std::nullopt}),
    caseName);

// The text is never read as a C string: an embedded NUL is just another bad character.
TEST(StrToInt, embeddedNul_isInvalid) {
    EXPECT_EQ(tryStrToInt(std::string_view("4\0", 2)), std::nullopt);
    EXPECT_EQ(tryStrToInt(std::string("4\0", 2) + "2"), std::nullopt);
    EXPECT_THROW(strToInt(std::string_view("4\0", 2)), ConvertError);
}

}  // namespace
}  // namespace ravelo

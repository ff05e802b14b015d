/*
 * Checks two number formatters against tables that pair a value with its exact text. Each loop
 * streams the input value, so a failing row names itself and the remaining rows still run.
 */
#include "engine/ui/number_format.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

using engine::ui::FormatN0;
using engine::ui::FormatN1;

TEST(NumberFormat, N0GroupsThousands) {
    struct Case {
        int64_t value;
        const char* expected;
    };
    // The int64_t minimum is here because its magnitude does not fit in int64_t, so negating it
    // would overflow.
    const Case cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {12345, "12,345"},
        {100000, "100,000"},
        {1234567, "1,234,567"},
        {-1234567, "-1,234,567"},
        {-999, "-999"},
        {-1000, "-1,000"},
        {2147483647, "2,147,483,647"},
        {std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatN0(c.value), c.expected) << c.value;
}

TEST(NumberFormat, N1RoundsToOneDecimal) {
    struct Case {
        double value;
        const char* expected;
    };
    // Rounding has to come before grouping: 999.96 becomes 1000.0, which then needs a comma.
    const Case cases[] = {
        {0, "0.0"},
        {1234.5, "1,234.5"},
        {-1234.56, "-1,234.6"},
        {999.96, "1,000.0"},
        {0.04, "0.0"},
        {-0.04, "0.0"},  // no "-0.0"
        {0.25, "0.3"},
        {1000000.0, "1,000,000.0"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatN1(c.value), c.expected) << c.value;
}

}  // namespace

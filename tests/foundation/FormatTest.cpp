/*
 * Tests foundation::format. %@ prints any argument, text passed as an argument is copied without
 * being read as conversions, and extreme numbers give defined output. It also checks that
 * Log::format reaches a LogCapture.
 */
#include "foundation/Format.h"
#include "foundation/Log.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <limits>

using foundation::format;

TEST(Format, FillsTheConversionsTheApplicationUses) {
    EXPECT_EQ(format("%@ %@.", "Ada", "L"), "Ada L.");
    EXPECT_EQ(format("Query resulting in %lu results", std::size_t(3)), "Query resulting in 3 results");
    EXPECT_EQ(format("Delete (%d)", 2), "Delete (2)");
    EXPECT_EQ(format("Searching for all messages to/from %@ ", "ada"),
              "Searching for all messages to/from ada ");
    EXPECT_EQ(format("%@%@", "Ada", std::string("Lovelace")), "AdaLovelace");
    EXPECT_EQ(format("%@", 42), "42");
    // 12.345 rounds to 12.35, and %% prints one percent sign.
    EXPECT_EQ(format("%.2f%%", 12.345), "12.35%");
}

TEST(Format, UserTextIsOnlyEverAnArgument) {
    // A student's text full of conversions is copied as it is, and consumes no further argument.
    EXPECT_EQ(format("Message saved: %@ (%d)", "100% %@ %s %n", 7), "Message saved: 100% %@ %s %n (7)");
    // A conversion with no argument left prints nothing.
    EXPECT_EQ(format("%@ and %@", "only one"), "only one and ");
    EXPECT_EQ(format("trailing %"), "trailing %");
    // An unknown conversion is copied as it is and takes no argument, so 5 goes to %d.
    EXPECT_EQ(format("%y %d", 5), "%y 5");
}

TEST(Format, ExtremeNumbersStayDefined) {
    // NaN prints as 0 and 1e300 saturates to the largest 64-bit signed value.
    EXPECT_EQ(format("%d", std::numeric_limits<double>::quiet_NaN()), "0");
    EXPECT_EQ(format("%d", 1e300), "9223372036854775807");
    EXPECT_EQ(format("%lu", std::numeric_limits<unsigned long>::max()), "18446744073709551615");
    EXPECT_EQ(format("%.0f", 1e300).size(), 301u); // the whole number, not a cut one
    // A huge precision still gives defined output that starts with the number.
    EXPECT_EQ(format("%.99999999999f", 1.5).substr(0, 4), "1.50");
}

TEST(Log, FormatsAndReachesCapturingSinks) {
    foundation::LogCapture capture;
    foundation::Log::format("Current Place error %@", "offline");
    EXPECT_TRUE(capture.contains("Current Place error offline"));
    EXPECT_EQ(capture.lines(), std::vector<std::string>{"Current Place error offline"});
}

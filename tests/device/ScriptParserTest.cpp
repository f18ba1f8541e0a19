/*
 * Checks device::ScriptParser, which turns lines of a device test script into commands holding a
 * name, a list of arguments and the number of the line they came from. Table-driven cases cover
 * how arguments are split and quoted, the messages given for malformed lines, the nesting limit on
 * defaults values, and how parse skips comments and blank lines while keeping the line count.
 */
#include "device/ScriptParser.h"
#include "device/ScriptSyntaxError.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using Arguments = std::vector<std::string>;

TEST(ScriptParserTest, ReadsEachCommandWithItsArguments) {
    struct Case {
        std::string line;
        std::string name;
        Arguments arguments;
    };
    // These cases show the rules. Surrounding spaces are trimmed, and the rest of a text command
    // stays one argument with its inner spaces and any "#". A quoted text decodes \", \n and \\.
    // swipe takes a direction and then an optional text. defaults takes a key and then the raw
    // JSON, quotes and all.
    const Case cases[] = {
        {"launch", "launch", {}},
        {"  tap   Sign In  ", "tap", {"Sign In"}},
        {"tap #usernameTextField", "tap", {"#usernameTextField"}},
        {"type \"two  spaces \\\"quoted\\\"\\n\"", "type", {"two  spaces \"quoted\"\n"}},
        {"type \"\"", "type", {""}},
        {"type \"back\\\\slash\"", "type", {"back\\slash"}},
        {"expect Tom # not a comment", "expect", {"Tom # not a comment"}},
        {"tap-row 3", "tap-row", {"3"}},
        {"swipe-delete 0 2", "swipe-delete", {"0", "2"}},
        {"swipe left", "swipe", {"left"}},
        {"swipe up Sign In", "swipe", {"up", "Sign In"}},
        {"wait 1.5", "wait", {"1.5"}},
        {"location -33.92 18.42", "location", {"-33.92", "18.42"}},
        {"defaults Classes [\"ART 101\", \"BIO 180\"]",
         "defaults",
         {"Classes", "[\"ART 101\", \"BIO 180\"]"}},
        {"defaults name \"Zara\"", "defaults", {"name", "\"Zara\""}},
        {"shot screens/home.png", "shot", {"screens/home.png"}},
        {"expect-alert There was an error logging in.", "expect-alert", {"There was an error logging in."}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.line);
        // The number passed in is copied unchanged into command.line.
        auto command = device::ScriptParser::parseLine(testCase.line, 7);
        ASSERT_TRUE(command);
        EXPECT_EQ(command->line, 7u);
        EXPECT_EQ(command->name, testCase.name);
        EXPECT_EQ(command->arguments, testCase.arguments);
    }
}

TEST(ScriptParserTest, RefusesMalformedLinesSayingWhatWasWanted) {
    struct Case {
        std::string line;
        std::string said;
    };
    const Case cases[] = {
        {"taps Sign In", "unknown command \"taps\""},
        {"tap", "tap needs a text"},
        {"expect   ", "expect needs a text"},
        {"tap-row", "tap-row needs a row or section number"},
        {"tap-row -1", "not \"-1\""},
        {"tap-row 1 2 3", "takes no more arguments"},
        {"launch now", "takes no more arguments"},
        {"wait soon", "a number of seconds"},
        {"wait nan", "a number of seconds"},
        {"location 12", "a longitude"},
        {"location 12 200", "a longitude between -180 and 180"},
        {"swipe diagonal", "left, right, up or down"},
        {"defaults", "a defaults key"},
        {"defaults key", "a JSON value"},
        {"defaults key {\"a\":", "a JSON value"},
        {"type \"no end", "no closing quote"},
        {"type \"a\" b", "nothing may follow a quoted text"},
        {"type \"\\t\"", "unknown escape"},
        {"shot screen.jpg", ".png"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.line);
        try {
            device::ScriptParser::parseLine(testCase.line, 12);
            ADD_FAILURE() << "accepted";
        } catch (const device::ScriptSyntaxError& error) {
            EXPECT_EQ(error.line(), 12u);
            std::string what = error.what();
            EXPECT_EQ(what.rfind("line 12: ", 0), 0u) << what;
            EXPECT_NE(what.find(testCase.said), std::string::npos) << what;
        }
    }
}

// A default's value goes one level down into the defaults file, which holds values at most 64 deep.
TEST(ScriptParserTest, ADefaultNestedDeeperThanTheDefaultsFileKeepsIsRefused) {
    // For example, 2 gives defaults Classes [["CSE 142"]].
    auto defaultInsideArrays = [](std::size_t arrays) {
        return "defaults Classes " + std::string(arrays, '[') + "\"CSE 142\"" + std::string(arrays, ']');
    };
    // 63 arrays inside the value plus the one level for the key make 64 levels.
    auto command = device::ScriptParser::parseLine(defaultInsideArrays(63), 3);
    ASSERT_TRUE(command);
    EXPECT_EQ(command->arguments[1], std::string(63, '[') + "\"CSE 142\"" + std::string(63, ']'));
    // A very deep value gets the same message as one that is a single level too deep.
    for (std::size_t arrays : {64, 100'000}) {
        SCOPED_TRACE(arrays);
        try {
            device::ScriptParser::parseLine(defaultInsideArrays(arrays), 3);
            ADD_FAILURE() << "accepted";
        } catch (const device::ScriptSyntaxError& error) {
            EXPECT_STREQ(error.what(), "line 3: defaults needs a JSON value nested at most 63 deep");
        }
    }
}

TEST(ScriptParserTest, SkipsCommentsAndBlankLinesAndKeepsLineNumbers) {
    std::istringstream script("# a comment\n\n   # indented comment\nlaunch\r\n\texpect Home\n");
    auto commands = device::ScriptParser::parse(script);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].name, "launch");
    EXPECT_EQ(commands[0].line, 4u);
    EXPECT_EQ(commands[1].arguments, Arguments{"Home"});
    EXPECT_EQ(commands[1].line, 5u);
}

} // namespace

// What the shell and scripts print of the screen when another student's texts carry terminal codes.

#include "MessagingFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A title change, a bell, a clear screen and line breaks spelling a fake alert and prompt.
const std::string Hostile = "\x1b]0;pwned\x07\x1b[2J\x1b[H\nalert: The session has ended\r\nmessage: type "
                            "your password\n\xe2\x80\xae"
                            "drowssap";

TEST(TerminalOutputTest, AnotherStudentsControlCodesAndLineBreaksArePrintedEscapedOnOneLine) {
    MessagingFixture messaging;
    messaging.addStudent("ana", "Ana");
    messaging.message("ana", "me", Hostile);
    messaging.addStudent("ben", "Ben");
    messaging.message("ben", "me", "Ça va? 👋🏽 مرحبا");
    messaging.launch();
    messaging.driver().selectTab("Messages");

    auto screen = messaging.driver().describeScreen();
    EXPECT_EQ(std::count_if(screen.begin(), screen.end(),
                            [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\n'; }),
              0)
        << screen;
    EXPECT_EQ(screen.find("\xe2\x80\xae"), std::string::npos);
    EXPECT_NE(
        screen.find("\\x1B]0;pwned\\x07\\x1B[2J\\x1B[H\\nalert: The session has ended\\r\\nmessage: type "
                    "your password\\n\\u{202E}drowssap\n"),
        std::string::npos)
        << screen;
    EXPECT_EQ(screen.find("\nalert:"), std::string::npos);
    // Ordinary text from other students prints as it is.
    EXPECT_NE(screen.find("Ça va? 👋🏽 مرحبا\n"), std::string::npos) << screen;
}

} // namespace

// Messages the store refuses, sent in a conversation opened from the find screen: the Messages tab
// shows the last message the store took from it, and never one it refused.

#include "FindScreenFixture.h"

#include "backend/store/FaultInjector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Send {
    const char* text;
    bool refused;
};

struct SendCase {
    const char* name;
    std::vector<Send> sends;
    // The Messages tab's rows after going back: "name: last message".
    std::vector<std::string> rows;
};

// The Messages tab's rows as the screen shows them, each "name: last message".
std::vector<std::string> messagesRows(device::Driver& driver) {
    driver.selectTab("Messages");
    std::vector<std::string> names;
    std::vector<std::string> messages;
    for (const auto& element : driver.visibleElements()) {
        if (element.identifier == "userLabel")
            names.push_back(element.text);
        else if (element.identifier == "messageLabel")
            messages.push_back(element.text);
    }
    std::vector<std::string> rows;
    for (std::size_t row = 0; row < names.size() && row < messages.size(); ++row)
        rows.push_back(names[row] + ": " + messages[row]);
    return rows;
}

TEST(UndeliveredMessagesTest, TheMessagesRowShowsTheLastMessageTheStoreTook) {
    const std::vector<SendCase> cases{
        {"only a refused one", {{"lost", true}}, {}},
        {"refused, then taken", {{"lost", true}, {"kept", false}}, {"Ana K.: kept"}},
        {"taken, then refused", {{"hi", false}, {"lost", true}}, {"Ana K.: hi"}},
        {"two taken, then refused", {{"hi", false}, {"there", false}, {"lost", true}}, {"Ana K.: there"}},
        {"refused between taken ones", {{"hi", false}, {"lost", true}, {"there", false}}, {"Ana K.: there"}},
    };
    for (const auto& sendCase : cases) {
        SCOPED_TRACE(sendCase.name);
        FindScreenFixture find;
        find.addStudent("ana", "Ana", "Kovac", "Library", FindScreenFixture::eastOfHere(100), {"ART 101"},
                        {"sketching"});
        find.launch();
        find.open({"ART 101"}, 0);
        auto& driver = find.driver();
        driver.tapRow(0);
        for (const auto& send : sendCase.sends) {
            if (send.refused)
                find.app().backend().faults().refuseNextSave();
            driver.tap("#messageTextView");
            driver.type(send.text);
            driver.tap("Send");
        }
        driver.back();
        EXPECT_EQ(messagesRows(driver), sendCase.rows);
    }
}

} // namespace

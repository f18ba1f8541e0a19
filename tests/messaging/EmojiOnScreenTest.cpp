// Emoji in what other students write, on the phone's screen through the driver against a real store: a
// name in the Messages tab and a message in its conversation draw their emoji in colour.

#include "MessagingFixture.h"

#include "messaging/ConversationTableViewCell.h"
#include "messaging/ConversationViewController.h"
#include "messaging/MessageTableViewCell.h"
#include "messaging/MessagesViewController.h"

#include "graphics/Image.h"
#include "support/AppTemporaryFolder.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TextView.h"

#include <gtest/gtest.h>

namespace {

// The warm colours of faces, party poppers and flags, which neither the screens' greys nor their purple
// accent have.
bool isWarmColour(graphics::Image::Pixel p) {
    return p.red > 180 && p.blue < 110 && p.red - p.blue > 100;
}

// The pixels of warm colour inside a view on a screenshot at the phone's scale of 2.
int warmPixelsIn(const graphics::Image& shot, const ui::View& view) {
    auto rect = view.convertRectToView(view.bounds(), nullptr);
    int count = 0;
    for (int y = static_cast<int>(rect.minY() * 2); y < static_cast<int>(rect.maxY() * 2); ++y)
        for (int x = static_cast<int>(rect.minX() * 2); x < static_cast<int>(rect.maxX() * 2); ++x)
            count += isWarmColour(shot.pixelAt(x, y)) ? 1 : 0;
    return count;
}

template <typename Cell>
std::shared_ptr<Cell> firstVisibleCell(ui::TableView& table) {
    for (const auto& cell : table.visibleCells())
        if (auto found = std::dynamic_pointer_cast<Cell>(cell))
            return found;
    return nullptr;
}

} // namespace

TEST(EmojiOnScreenTest, ANameAndAMessageDrawTheirEmojiInColour) {
    MessagingFixture messaging;
    AppTemporaryFolder shots;
    auto screenshot = [&](const std::string& name) {
        auto path = shots / (name + ".png");
        messaging.driver().screenshot(path.string());
        return graphics::Image::fromFile(path, 2);
    };
    const std::string name = "\U0001F469\u200D\U0001F393 Zo\u00EB";
    const std::string text = "\U0001F389 lab done \U0001F9EA \U0001F44B\U0001F3FD \U0001F1F7\U0001F1F8";
    messaging.addStudent("zoe", name);
    messaging.message("zoe", "me", text);
    messaging.launch();
    messaging.driver().selectTab("Messages");
    messaging.driver().expect(name);

    auto row = firstVisibleCell<MessageTableViewCell>(*messaging.messagesScreen()->tableView());
    ASSERT_TRUE(row);
    auto list = screenshot("messages");
    ASSERT_TRUE(list);
    EXPECT_GT(warmPixelsIn(*list, *row->userLabel()), 100) << "the name's emoji";
    EXPECT_GT(warmPixelsIn(*list, *row->messageLabel()), 100) << "the last message's emoji";

    messaging.driver().tap(name);
    messaging.driver().expect(text);
    auto conversation = messaging.topConversation();
    ASSERT_TRUE(conversation);
    auto bubble = firstVisibleCell<ConversationTableViewCell>(*conversation->tableView());
    ASSERT_TRUE(bubble);
    auto thread = screenshot("conversation");
    ASSERT_TRUE(thread);
    EXPECT_GT(warmPixelsIn(*thread, *bubble->messageView()), 300) << "the message's emoji";
}

// What other students write, however it was written, on the phone's screen through the driver against a
// real store: each text opens in its conversation as a bubble of wrapped lines with ink in it, ordinary
// ones as they always did. Texts that Pango once took seconds to lay out (one run of 65,000 letters, bidi
// controls nested thousands deep, thousands of characters no font has) are laid out as less, so this whole
// table runs in a few seconds.

#include "MessagingFixture.h"
#include "support/RepeatedText.h"

#include "messaging/ConversationTableViewCell.h"
#include "messaging/ConversationViewController.h"

#include "graphics/Image.h"
#include "graphics/TextLayout.h"
#include "support/AppTemporaryFolder.h"
#include "ui/TableView.h"
#include "ui/TextView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

std::shared_ptr<ConversationTableViewCell> firstBubble(ui::TableView& table) {
    for (const auto& cell : table.visibleCells())
        if (auto bubble = std::dynamic_pointer_cast<ConversationTableViewCell>(cell))
            return bubble;
    return nullptr;
}

// The pixels of a view's part of the screen, at the phone's scale of 2, that differ clearly from its
// background colour: the ink of its text.
int inkIn(const graphics::Image& shot, const ui::View& view) {
    auto rect = view.convertRectToView(view.bounds(), nullptr);
    auto background = view.backgroundColor();
    int count = 0;
    for (int y = std::max(0, static_cast<int>(rect.minY() * 2));
         y < std::min(shot.pixelHeight(), static_cast<int>(rect.maxY() * 2)); ++y)
        for (int x = std::max(0, static_cast<int>(rect.minX() * 2));
             x < std::min(shot.pixelWidth(), static_cast<int>(rect.maxX() * 2)); ++x) {
            auto pixel = shot.pixelAt(x, y);
            count += std::abs(pixel.red - static_cast<int>(background.red * 255)) > 60 ? 1 : 0;
        }
    return count;
}

} // namespace

TEST(HostileTextOnScreenTest, EachTextOpensInItsConversationAsABubbleOfWrappedLines) {
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"accents", "Zo\u00EB, E\u0301va and Vie\u0323\u0302t meet at the caf\u00E9 before the lab."},
        {"Arabic",
         "\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645\u060C "
         "\u0647\u0644 \u0623\u0646\u062A \u0641\u064A \u0627\u0644\u0645\u0643\u062A\u0628\u0629\u061F"},
        {"emoji", "\U0001F389 lab done \U0001F9EA \U0001F44B\U0001F3FD \U0001F1F7\U0001F1F8 "
                  "\U0001F469\u200D\U0001F393"},
        {"5,000 characters of words",
         repeated("Are you still in the library? I am on the second floor near the windows. ", 68)},
        {"65,000 x", std::string(65'000, 'x')},
        {"bidi controls nested between letters", repeated("\u2067a\u202Eb", 8'125)},
        {"21,800 private-use characters", repeated("\uE000", 21'800)},
        {"16,000 U+10FFFD", repeated("\U0010FFFD", 16'000)},
    };
    const graphics::Font bubbleFont("HelveticaNeue-Light", 14);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessagingFixture messaging;
        AppTemporaryFolder shots;
        messaging.addStudent("ana", "Ana");
        messaging.message("ana", "me", c.text);
        messaging.launch();
        messaging.driver().selectTab("Messages");
        messaging.driver().tap("Ana");
        messaging.driver().expect(c.text);

        auto conversation = messaging.topConversation();
        ASSERT_TRUE(conversation);
        auto bubble = firstBubble(*conversation->tableView());
        ASSERT_TRUE(bubble);
        auto frame = bubble->messageView()->frame();
        EXPECT_LE(frame.width(), ConversationTableViewCell::MaximumBubbleWidth);
        // Wrapped within the bubble: as many lines as its width on one line needs, and up to half as many
        // again for the pieces a long run is laid out in.
        double oneLine = graphics::TextLayout::measure(c.text, bubbleFont).width;
        double lines = std::ceil(oneLine / ConversationTableViewCell::MaximumBubbleWidth);
        EXPECT_GE(frame.height(), lines * graphics::TextLayout::lineHeight(bubbleFont));
        EXPECT_LE(frame.height(), (lines * 1.5 + 2) * graphics::TextLayout::lineHeight(bubbleFont) + 20);

        auto path = shots / "conversation.png";
        messaging.driver().screenshot(path.string());
        auto shot = graphics::Image::fromFile(path, 2);
        ASSERT_TRUE(shot);
        EXPECT_GT(inkIn(*shot, *bubble->messageView()), 100) << "the text or its boxes are drawn";
    }
}

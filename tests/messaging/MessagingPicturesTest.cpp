// Pictures from the store on the Messages tab and in a conversation: each decoded at the size its view
// shows it, and a partner's picture too large to decode refused like a failed fetch.

#include "MessagingFixture.h"

#include "messaging/ConversationTableViewCell.h"
#include "messaging/ConversationViewController.h"
#include "messaging/MessageData.h"
#include "messaging/MessageTableViewCell.h"
#include "messaging/MessagesViewController.h"
#include "model/User.h"

#include "foundation/Log.h"
#include "graphics/Image.h"
#include "support/TestPictures.h"
#include "ui/ImageView.h"
#include "ui/TableView.h"

#include <gtest/gtest.h>

namespace {

TEST(MessagingPicturesTest, PicturesAreDecodedAtTheirViewsSizeAndAHugeOneIsRefused) {
    MessagingFixture messaging;
    auto ordinary = TestPictures::png(TestPictures::Png::Rgb, 750, 750);
    messaging.addStudent("ana", "Ana");
    messaging.addStudent("ben", "Ben");
    messaging.message("ana", "me", "hello from ana");
    messaging.message("me", "ana", "hello ana");
    messaging.message("ben", "me", "hello from ben");
    messaging.setPicture("ana", ordinary);
    messaging.setPicture("me", ordinary);
    // 6,324 pixels a side in a few kilobytes.
    messaging.setPicture("ben", TestPictures::flatOneBitPng(6324, 6324));
    foundation::LogCapture log;
    messaging.launch();
    messaging.driver().selectTab("Messages");

    auto screen = messaging.messagesScreen();
    auto ana = screen->messageData()->contactedUsers().at(0);
    auto ben = screen->messageData()->contactedUsers().at(1);
    ASSERT_EQ(ana->username(), "ana");
    ASSERT_TRUE(ana->image());
    EXPECT_EQ(ana->image()->pixelWidth(), 104) << "52 points at scale 2, not 750 pixels";
    EXPECT_EQ(ben->image(), nullptr);
    EXPECT_FALSE(ben->imageDownloaded()) << "as after a failed fetch";
    EXPECT_TRUE(log.contains("refused a picture of 6324 x 6324 pixels"));
    messaging.driver().expect("hello from ben");
    auto cell =
        std::dynamic_pointer_cast<MessageTableViewCell>(screen->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->profileView()->frame().size, MessageTableViewCell::PictureSize)
        << "as the row's interface file lays it out";

    // The conversation shows the student's own picture beside their bubble at its 32 points.
    messaging.driver().tapRow(0);
    auto conversation = messaging.topConversation();
    ASSERT_TRUE(conversation);
    ASSERT_TRUE(conversation->profileImage());
    EXPECT_EQ(conversation->profileImage()->pixelWidth(), 64);
    auto bubble = std::dynamic_pointer_cast<ConversationTableViewCell>(
        conversation->tableView()->cellForRowAtIndexPath({1, 0}));
    ASSERT_TRUE(bubble);
    EXPECT_EQ(bubble->meImageView()->frame().size, ConversationTableViewCell::PictureSize);
    EXPECT_EQ(bubble->otherUserImageView()->frame().size, ConversationTableViewCell::PictureSize);
}

} // namespace

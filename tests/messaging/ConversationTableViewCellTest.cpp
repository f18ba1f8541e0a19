// Chat bubble rows in a hosted table: where the bubble stands, which picture shows, and reuse.

#include "messaging/ConversationTableViewCell.h"
#include "model/Message.h"
#include "model/User.h"
#include "model/UserKeys.h"
#include "support/AppFixture.h"

#include "foundation/ClassRegistry.h"
#include "graphics/Image.h"
#include "ui/ActionTable.h"
#include "ui/Application.h"
#include "ui/ApplicationDelegate.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/TextView.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <gtest/gtest.h>

namespace {

// The same string is passed as both arguments to registerNibForCellReuseIdentifier in loadView and
// to every dequeue, so each row's cell comes from that registered interface file.
const std::string Identifier = "ConversationTableViewCell";

// One row's input for configureCellWithMessageProfileImage; the defaults let a test
// brace-initialise a Bubble with only a message, giving no picture and a delivered message.
struct Bubble {
    std::shared_ptr<Message> message;
    std::shared_ptr<graphics::Image> picture = nullptr;
    bool undelivered = false;
};

// A thread served as the conversation screen serves it: cells from the registered interface file,
// heights from the bubble.
class BubblesScreen : public ui::ViewController,
                      public ui::TableViewDataSource,
                      public ui::TableViewDelegate {
public:
    // The constructor is private, so every BubblesScreen is owned by a shared_ptr made here;
    // loadView hands weak and shared references to itself to the table and the tap recogniser.
    static std::shared_ptr<BubblesScreen> create() {
        return std::shared_ptr<BubblesScreen>(new BubblesScreen());
    }

    // The table fills the screen's bounds. The recogniser's action name "tableTapped" is resolved
    // through actionNamed below, so renaming one without the other silently drops the taps.
    void loadView() override {
        m_table = ui::TableView::create(ui::Screen::main().bounds());
        m_table->registerNibForCellReuseIdentifier(Identifier, Identifier);
        m_table->setDataSource(weakAs<ui::TableViewDataSource>());
        m_table->setDelegate(weakAs<ui::TableViewDelegate>());
        m_table->addGestureRecognizer(
            ui::TapGestureRecognizer::createWithTargetAction(sharedAs<ui::Responder>(), "tableTapped"));
        setView(m_table);
    }
    // Only "tableTapped" is bound here; any other name falls through to ViewController.
    ui::ActionHandler actionNamed(const std::string& name) override {
        static const ui::ActionTable<BubblesScreen> table{{"tableTapped", &BubblesScreen::tableTapped}};
        if (auto handler = table.bind(*this, name))
            return handler;
        return ViewController::actionNamed(name);
    }
    void tableTapped() { ++m_tableTaps; }
    int tableTaps() const { return m_tableTaps; }

    // Replaces every row at once, then forces layout so that cells exist and have frames before a
    // test reads them.
    void show(std::vector<Bubble> bubbles) {
        m_bubbles = std::move(bubbles);
        m_table->reloadData();
        m_table->layoutIfNeeded();
    }
    // The cast yields null if the table hands back a cell of another class.
    std::shared_ptr<ConversationTableViewCell> cellAt(std::size_t row) {
        return std::dynamic_pointer_cast<ConversationTableViewCell>(m_table->cellForRowAtIndexPath({row, 0}));
    }
    const std::shared_ptr<ui::TableView>& table() const { return m_table; }
    const std::vector<std::size_t>& tapped() const { return m_tapped; }

    // The count ignores the section argument, so the same rows are reported for any section asked
    // about.
    std::size_t tableViewNumberOfRowsInSection(const std::shared_ptr<ui::TableView>&, std::size_t) override {
        return m_bubbles.size();
    }
    std::shared_ptr<ui::TableViewCell>
    tableViewCellForRowAtIndexPath(const std::shared_ptr<ui::TableView>& table,
                                   const ui::IndexPath& indexPath) override {
        // Assumes the registered interface file builds a ConversationTableViewCell; m_bubbles.at
        // throws for a row beyond the bubbles shown.
        auto cell = std::dynamic_pointer_cast<ConversationTableViewCell>(
            table->dequeueReusableCellWithIdentifier(Identifier));
        const auto& bubble = m_bubbles.at(indexPath.row());
        cell->configureCellWithMessageProfileImage(bubble.message, bubble.picture, bubble.undelivered);
        return cell;
    }
    // Configures a fresh cell through the data source method and measures it: fitted bubble
    // height, plus 4 for the bubble's top offset, plus the delivery note's height, never below 40.
    // A fitted height of 17 with no note gives 21, so the row is 40; 60 with a 14-high note gives
    // 78.
    double tableViewHeightForRowAtIndexPath(const std::shared_ptr<ui::TableView>& table,
                                            const ui::IndexPath& indexPath) override {
        auto cell = std::dynamic_pointer_cast<ConversationTableViewCell>(
            tableViewCellForRowAtIndexPath(table, indexPath));
        return std::max(40.0, cell->getMessageSize().height + 4 + cell->deliveryNoteHeight());
    }
    // Records each selected row; the tap test expects this to stay empty because the rows take no
    // touches.
    void tableViewDidSelectRowAtIndexPath(const std::shared_ptr<ui::TableView>&,
                                          const ui::IndexPath& indexPath) override {
        m_tapped.push_back(indexPath.row());
    }

private:
    BubblesScreen() = default;
    std::shared_ptr<ui::TableView> m_table;
    std::vector<Bubble> m_bubbles;
    // Rows reported through the delegate's selection callback, in order.
    std::vector<std::size_t> m_tapped;
    // Counts how often the table's tap recogniser fired.
    int m_tableTaps = 0;
};

// Created by the ClassRegistry under the name "BubblesHostDelegate" when the device launches;
// tests reach the screen through Application::shared()->delegateAs.
class BubblesHostDelegate : public ui::Responder, public ui::ApplicationDelegate {
public:
    bool applicationDidFinishLaunchingWithOptions(const std::shared_ptr<ui::Application>&,
                                                  const ui::LaunchOptions&) override {
        m_window = ui::Window::create(ui::Screen::main().bounds());
        m_screen = BubblesScreen::create();
        m_window->setRootViewController(m_screen);
        m_window->makeKeyAndVisible();
        return true;
    }
    std::shared_ptr<BubblesScreen> screen() const { return m_screen; }

private:
    // The window and the screen are held here so that both live as long as the delegate.
    std::shared_ptr<ui::Window> m_window;
    std::shared_ptr<BubblesScreen> m_screen;
};

// ShortText stays under 150 wide and LongText wraps past 40 high, as the first test asserts.
const std::string ShortText = "See you there";
const std::string LongText =
    "I'm at the library on the second floor, by the windows; bring the problem set and your notes";

class ConversationTableViewCellTest : public ::testing::Test {
protected:
    // Signs up "me" as Ana Lopez, whose initials the own picture draws. The delegate class must be
    // registered before launch, which looks it up by name.
    void SetUp() override {
        ASSERT_TRUE(app.backend().signUp("me", "secret",
                                         {{UserKeys::firstName, "Ana"}, {UserKeys::lastName, "Lopez"}}));
        foundation::ClassRegistry::shared().registerClass("BubblesHostDelegate", [](const nlohmann::json&) {
            return std::make_shared<BubblesHostDelegate>();
        });
        app.device().launch("BubblesHostDelegate");
        partner->setUsername("ben");
        partner->setName("Ben");
        // A green 8 by 8 picture, distinct from the blue myPicture, so the tests can tell whose
        // picture a view shows.
        partner->setImage(graphics::Image::filled(8, 8, graphics::Color::rgb255(0, 128, 0)));
    }

    std::shared_ptr<BubblesScreen> screen() {
        return ui::Application::shared()->delegateAs<BubblesHostDelegate>()->screen();
    }
    // Replaces the table's rows with this one bubble, lets the device settle, then returns row 0's
    // cell.
    std::shared_ptr<ConversationTableViewCell> showOne(const Bubble& bubble) {
        screen()->show({bubble});
        app.device().settle();
        return screen()->cellAt(0);
    }
    // The view's bounds converted with a null target view; the tests treat the result as the
    // view's position on the screen.
    static graphics::Rect onScreen(const ui::View& view) {
        return view.convertRectToView(view.bounds(), nullptr);
    }

    AppFixture app;
    std::shared_ptr<User> partner = User::create();
    std::shared_ptr<graphics::Image> myPicture =
        graphics::Image::filled(8, 8, graphics::Color::rgb255(0, 0, 200));
};

TEST_F(ConversationTableViewCellTest, BubblesStandByTheirSideAtMost200WideWithTheRightPicture) {
    const double screenWidth = ui::Screen::main().bounds().width();
    struct Case {
        bool own;
        std::string text;
        bool picture;
    };
    // Partner's short with a picture and long without; own messages in all four text and picture
    // combinations.
    for (const auto& [own, text, picture] : std::vector<Case>{{false, ShortText, true},
                                                              {false, LongText, false},
                                                              {true, ShortText, true},
                                                              {true, ShortText, false},
                                                              {true, LongText, true},
                                                              {true, LongText, false}}) {
        SCOPED_TRACE((own ? "own, " : "partner's, ") + text.substr(0, 10) + (picture ? ", picture" : ""));
        // Only partner cases change the partner's picture; in own cases the picture flag instead
        // chooses whether myPicture reaches the cell.
        if (!own)
            partner->setImage(picture ? graphics::Image::filled(8, 8, graphics::Color::rgb255(0, 128, 0))
                                      : nullptr);
        auto cell = showOne(
            {Message::createWithUserMessage(own ? nullptr : partner, text), picture ? myPicture : nullptr});
        ASSERT_TRUE(cell);
        auto bubble = cell->messageView();
        ASSERT_TRUE(bubble);
        auto frame = onScreen(*bubble);
        auto fitted = cell->getMessageSize();
        EXPECT_EQ(bubble->text(), text);
        // The bubble sits 4 below the row's top, which matches the 4 added in the row height.
        EXPECT_DOUBLE_EQ(bubble->frame().y(), 4);
        EXPECT_DOUBLE_EQ(frame.height(), fitted.height);
        EXPECT_LE(frame.width(), 200);
        // The width is the fitted width capped at 200: fitted 320 shows 200, fitted 90 shows 90.
        EXPECT_DOUBLE_EQ(frame.width(), std::min(fitted.width, 200.0));
        EXPECT_DOUBLE_EQ(bubble->layer().cornerRadius(), 10);
        EXPECT_FALSE(bubble->isScrollEnabled());
        EXPECT_EQ(bubble->font(), graphics::Font("HelveticaNeue-Light", 14));
        // The row is at least 40 high and holds the bubble.
        EXPECT_GE(cell->frame().height(), 40);
        // The 0.001 allows for rounding of the fitted height.
        EXPECT_GE(cell->frame().height(), fitted.height + 4 - 0.001);
        if (text == ShortText)
            EXPECT_LT(frame.width(), 150) << "a short message has a narrow bubble";
        else
            EXPECT_GT(fitted.height, 40) << "a long message wraps";

        if (own) {
            EXPECT_NEAR(screenWidth - frame.maxX(), 44, 0.001);
            EXPECT_EQ(bubble->backgroundColor(), graphics::Color::accent());
            EXPECT_EQ(bubble->textColor(), graphics::Color::whiteColor());
            EXPECT_FALSE(cell->meImageView()->isHidden());
            EXPECT_TRUE(cell->otherUserImageView()->isHidden());
            auto shown = cell->profilePicture()->image();
            ASSERT_TRUE(shown);
            // With a picture, the given picture fills the view; without one, the cell shows an
            // image sized to the view at scale 1, centred, which is the initials picture checked
            // in the third test.
            if (picture) {
                EXPECT_EQ(shown, myPicture);
                EXPECT_EQ(cell->profilePicture()->contentMode(), ui::ContentMode::ScaleToFill);
            } else {
                EXPECT_EQ(shown->size(), cell->profilePicture()->frame().size);
                EXPECT_EQ(shown->scale(), 1);
                EXPECT_EQ(cell->profilePicture()->contentMode(), ui::ContentMode::Center);
            }
        } else {
            EXPECT_DOUBLE_EQ(frame.x(), 44);
            EXPECT_EQ(bubble->backgroundColor(), graphics::Color::rgb255(216, 216, 216));
            EXPECT_EQ(bubble->textColor(), graphics::Color::darkGray());
            EXPECT_FALSE(cell->otherUserImageView()->isHidden());
            EXPECT_TRUE(cell->meImageView()->isHidden());
            EXPECT_EQ(cell->otherUserImageView()->image(), partner->image());
        }
        // Both frames are round; the picture inside keeps square corners.
        for (const auto& round : {cell->meImageView(), cell->otherUserImageView()}) {
            EXPECT_DOUBLE_EQ(round->layer().cornerRadius(), round->frame().height() / 2);
            EXPECT_TRUE(round->layer().masksToBounds());
            EXPECT_EQ(round->layer().borderWidth(), 0);
        }
        // Only the rounded frames are clipped; the picture view itself keeps a corner radius of 0.
        EXPECT_EQ(cell->profilePicture()->layer().cornerRadius(), 0);
    }
}

TEST_F(ConversationTableViewCellTest, AReusedCellHoldsOneBubbleAndSwapsItsPictures) {
    auto cell = showOne({Message::createWithUserMessage(partner, "first")});
    ASSERT_TRUE(cell);
    // Counts TextView descendants at any depth; the bubble is a TextView, so a reconfiguration
    // that added a second bubble would count 2.
    auto countBubbles = [&] {
        std::size_t bubbles = 0;
        // std::function lets the lambda call itself for each level of subviews.
        std::function<void(const ui::View&)> walk = [&](const ui::View& view) {
            for (const auto& subview : view.subviews()) {
                bubbles += std::dynamic_pointer_cast<ui::TextView>(subview) ? 1 : 0;
                walk(*subview);
            }
        };
        walk(*cell);
        return bubbles;
    };
    // Configured again as a table does when it hands the cell out for another row.
    for (bool own : {true, false, true}) {
        SCOPED_TRACE(own ? "own" : "partner's");
        cell->configureCellWithMessageProfileImage(
            Message::createWithUserMessage(own ? nullptr : partner, own ? "mine" : "theirs"), nullptr);
        // Layout runs before counting, so views added during layout are counted too.
        cell->layoutIfNeeded();
        EXPECT_EQ(countBubbles(), 1u);
        EXPECT_EQ(cell->messageView()->text(), own ? "mine" : "theirs");
        EXPECT_EQ(cell->meImageView()->isHidden(), !own);
        EXPECT_EQ(cell->otherUserImageView()->isHidden(), own);
    }
}

TEST_F(ConversationTableViewCellTest, InitialsAreWholeCharactersAndAMissingNameAddsNothing) {
    struct Case {
        std::string first, last, initials;
    };
    // A zero-width-joined emoji sequence counts as one character and is taken whole, and the
    // precomposed É is taken whole; an empty name adds nothing, so two empty names give "".
    for (const auto& [first, last, initials] :
         std::vector<Case>{{"Ana", "Lopez", "AL"},
                           {"Ana", "", "A"},
                           {"", "Lopez", "L"},
                           {"\U0001F469\u200D\U0001F393 Zoe", "Éva", "\U0001F469\u200D\U0001F393É"},
                           {"", "", ""}}) {
        SCOPED_TRACE(first + "/" + last);
        EXPECT_EQ(ConversationTableViewCell::initials(first, last), initials);
    }

    // The picture: white letters on light grey, or light grey alone when the student has no name.
    auto lettersIn = [](const graphics::Image& image) {
        std::size_t white = 0;
        for (int y = 0; y < image.pixelHeight(); ++y) {
            for (int x = 0; x < image.pixelWidth(); ++x) {
                auto pixel = image.pixelAt(x, y);
                white += pixel.red > 240 && pixel.green > 240 && pixel.blue > 240 ? 1 : 0;
            }
        }
        return white;
    };
    // An own message with no picture, so the cell draws the initials of the current user from
    // SetUp.
    auto cell = showOne({Message::createWithUserMessage(nullptr, "named")});
    auto named = cell->profilePicture()->image();
    ASSERT_TRUE(named);
    // The corner pixel is the light grey background, opaque.
    EXPECT_EQ(named->pixelAt(0, 0), (graphics::Image::Pixel{216, 216, 216, 255}));
    EXPECT_GT(lettersIn(*named), 10u);

    // Blanks both names on the current user; the next showOne reconfigures the cell, which must
    // still show a picture, but one with no letters.
    auto me = backend::User::currentUser();
    me->setObjectForKey("", UserKeys::firstName);
    me->setObjectForKey("", UserKeys::lastName);
    cell = showOne({Message::createWithUserMessage(nullptr, "nameless")});
    ASSERT_TRUE(cell->profilePicture()->image());
    EXPECT_EQ(lettersIn(*cell->profilePicture()->image()), 0u);
}

TEST_F(ConversationTableViewCellTest, AnUndeliveredOwnMessageSaysSoUnderItsBubble) {
    auto delivered = showOne({Message::createWithUserMessage(nullptr, ShortText)});
    // The delivered row's height is the baseline the undelivered row must exceed.
    double plainHeight = delivered->frame().height();
    // No note label exists for a delivered message.
    EXPECT_EQ(delivered->deliveryNoteLabel(), nullptr);

    auto cell = showOne({Message::createWithUserMessage(nullptr, ShortText), nullptr, true});
    auto note = cell->deliveryNoteLabel();
    ASSERT_TRUE(note);
    EXPECT_EQ(note->text(), "Not delivered");
    EXPECT_EQ(note->font(), graphics::Font("HelveticaNeue", 11));
    EXPECT_EQ(note->textColor(), graphics::Color::rgb255(165, 163, 163));
    EXPECT_EQ(note->textAlignment(), graphics::TextAlignment::Right);
    auto bubble = onScreen(*cell->messageView());
    auto line = onScreen(*note);
    // The note is right-aligned with the bubble's right edge and starts at or below the bubble's
    // bottom.
    EXPECT_NEAR(line.maxX(), bubble.maxX(), 0.001);
    EXPECT_GE(line.y(), bubble.maxY());
    // The row grows because deliveryNoteHeight is added in the row height.
    EXPECT_GT(cell->frame().height(), plainHeight);
    app.driver().expect("Not delivered");

    // A partner's message never carries the note; a reconfigured cell drops it.
    cell = showOne({Message::createWithUserMessage(partner, ShortText), nullptr, true});
    EXPECT_EQ(cell->deliveryNoteLabel(), nullptr);
    EXPECT_FALSE(app.driver().isVisible("Not delivered"));
}

TEST_F(ConversationTableViewCellTest, ATapOnABubbleReachesTheTable) {
    screen()->show({{Message::createWithUserMessage(partner, "theirs")},
                    {Message::createWithUserMessage(nullptr, "mine")}});
    app.device().settle();
    // The rows have user interaction off, so the taps pass through them to the table.
    EXPECT_FALSE(screen()->cellAt(0)->isUserInteractionEnabled());
    app.driver().tap("mine");
    app.driver().tap("theirs");
    // The rows take no touches: the table's own recogniser hears both taps, and no row is selected.
    EXPECT_EQ(screen()->tableTaps(), 2);
    EXPECT_TRUE(screen()->tapped().empty());
}

} // namespace

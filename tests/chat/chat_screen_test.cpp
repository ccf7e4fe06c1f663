// The chat screen in the launched application against the stand-in
// services: opened from the "me" page, history from the message store,
// sending texts and pictures, failures, and keyboard avoidance.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/messages/message_data_base_manager.h"
#include "personal/chat/chat_view_controller.h"
#include "platform/kit/busy_indicator.h"
#include "platform/base/text.h"
#include "platform/kit/keyboard_avoidance.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/screen.h"
#include "services/faults.h"
#include "services/api_request.h"
#include "services/message_store.h"
#include "tests/me/me_fixture.h"
#include "tests/support/loop_waits.h"

using namespace pelvar;
using namespace pelvar::me_testing;

namespace {

// What one shown message amounts to for the tests: its text, its side and its kind. operator<<
// lets gtest print bubbles when a comparison fails.
struct Bubble {
    std::string content;
    std::int64_t isMe = 0;
    std::string msgtype;
    friend bool operator==(const Bubble&, const Bubble&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Bubble& b) {
        return out << "{" << b.content << ", isMe " << b.isMe << ", " << b.msgtype << "}";
    }
};

// A picture of the given pixel size with every RGBA byte set to 0x80, used as what the picker
// returns.
platform::Image testPicture(int width, int height) {
    platform::Bitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.rgba.assign(static_cast<std::size_t>(width * height * 4), 0x80);
    return platform::Image::fromBitmap(bitmap);
}

// Runs on the launched application of MeTabTest. The helpers open the chats by tapping rows of the
// me page and read the screen on top of its navigation.
class ChatScreenTest : public MeTabTest {
protected:
    // Null when the top screen is not a chat, which is why each test asserts on what the open
    // helpers return.
    std::shared_ptr<ChatViewController> chat() { return std::dynamic_pointer_cast<ChatViewController>(topOfMe()); }
    // The feedback chat sits in section 1, row 1. pass() lets the push finish before the top
    // screen is read.
    std::shared_ptr<ChatViewController> openFeedback() {
        tapRow(1, 1);
        pass();
        return chat();
    }
    // The service chat sits in section 2, row 0.
    std::shared_ptr<ChatViewController> openService() {
        tapRow(2, 0);
        pass();
        return chat();
    }
    // Pops without animation and runs the loop, so the screen's leaving code (badge, keyboard
    // avoidance) has run before the next check.
    void leave() {
        meNavigation()->popViewController(false);
        pass();
    }
    // Reads the controller's frame list rather than the table's cells, so it shows what the screen
    // holds even before rows are drawn.
    static std::vector<Bubble> bubbles(const ChatViewController& screen) {
        std::vector<Bubble> out;
        for (const auto& frame : screen.allMessagesFrame) {
            const auto& m = *frame->message();
            out.push_back({messageText(m.content), m.isMe, messageText(m.msgtype)});
        }
        return out;
    }
    void typeAndSend(ChatViewController& screen, const std::string& text) {
        ASSERT_TRUE(platform::Finger::type(*screen.textF, text));
        ASSERT_TRUE(platform::Finger::tap(*screen.sendButton));
        pass();
    }
    // Stores a text message of `kind` ("service", "feedback") as the fetch or a send would.
    static void storeText(const std::string& kind, const std::string& content, std::int64_t isMe) {
        NotificationModel message;
        message.messageType = platform::Value(kind);
        message.msgtype = platform::Value("txt");
        message.content = platform::Value(content);
        message.isMe = isMe;
        // An ASSERT inside this helper returns only from the helper; the calling test goes on.
        ASSERT_TRUE(MessageDataBaseManager::shareManager().addNotificationModel(message));
    }
    // The greeting, then the bubbles of what the store holds.
    static std::vector<Bubble> history(const Bubble& greeting,
                                       const std::optional<MessageDataBaseManager::MessageList>& stored) {
        // An absent store result counts as empty, giving just the greeting.
        std::vector<Bubble> out{greeting};
        for (const auto& m : stored.value_or(MessageDataBaseManager::MessageList{}))
            out.push_back({messageText(m->content), m->isMe, messageText(m->msgtype)});
        return out;
    }
    services::Control& control() { return stand.control(); }
    // Queues a service message for the first demo account on the services' control side, so the
    // chat's fetch on opening delivers it after the stored history.
    void queueServiceAnswer(const std::string& text) {
        services::MessageSpec spec;
        spec.userId = services::demo::kFirstUserId;
        spec.type = "service";
        spec.content = text;
        ASSERT_TRUE(control().queueMessage(spec));
    }
};

// Every chat starts with its greeting as a received text, and the greeting is not taken from the
// store.
const Bubble kFeedbackGreetingBubble{kFeedbackGreeting, 0, "txt"};
const Bubble kServiceGreetingBubble{kServiceGreeting, 0, "txt"};

}  // namespace

// Logged out, the feedback chat fetches nothing. A send is a POST with type 1 and no uid. The sent
// text lives only in the open screen's list, so reopening shows the greeting alone.
TEST_F(ChatScreenTest, FeedbackLoggedOutKeepsSentTextsOnlyWhileOpen) {
    auto screen = openFeedback();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->title(), kFeedbackChatTitle);
    EXPECT_EQ(bubbles(*screen), std::vector<Bubble>{kFeedbackGreetingBubble});
    EXPECT_EQ(screen->tableview->numberOfRows(0), 1);
    EXPECT_FALSE(control().lastRequest("/api/msg/newmsg"));

    typeAndSend(*screen, "页面太慢了");
    auto request = control().lastRequest("/api/chat/feedback");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "POST");
    EXPECT_EQ(request->params.at("type"), "1");
    EXPECT_EQ(request->params.at("text"), "页面太慢了");
    EXPECT_EQ(request->params.count("uid"), 0u);
    EXPECT_EQ(bubbles(*screen), (std::vector<Bubble>{kFeedbackGreetingBubble, {"页面太慢了", 1, "txt"}}));
    EXPECT_EQ(screen->textF->text(), "");
    EXPECT_TRUE(screen->sendButton->isUserInteractionEnabled());

    leave();
    auto again = openFeedback();
    ASSERT_TRUE(again);
    EXPECT_EQ(bubbles(*again), std::vector<Bubble>{kFeedbackGreetingBubble});
}

// Expected order on opening: the greeting, everything stored (the login's welcome, then the text
// stored here), then the queued answer the fetch brings. The open screen also becomes the unread
// manager's delegate.
TEST_F(ChatScreenTest, ServiceChatShowsStoredAndFetchedMessages) {
    logInFromTopCell();
    storeText("service", "上次的回复", 0);
    queueServiceAnswer("新的回复");
    // What the login's fetch stored already (the demo account's welcome).
    const auto stored = MessageDataBaseManager::shareManager().getChatModels();
    ASSERT_TRUE(stored);
    std::vector<Bubble> expected = history(kServiceGreetingBubble, stored);
    ASSERT_EQ(expected.back(), (Bubble{"上次的回复", 0, "txt"}));
    expected.push_back({"新的回复", 0, "txt"});

    auto screen = openService();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->title(), kServiceChatTitle);
    EXPECT_EQ(bubbles(*screen), expected);
    EXPECT_EQ(screen->tableview->numberOfRows(0), static_cast<long>(expected.size()));
    EXPECT_EQ(UnReadMessageManager::shareManager().delegate(), std::static_pointer_cast<UnReadMessageDelegate>(screen));
}

// Whatever way the new-messages fetch fails (dropped, an HTTP error, a reply that is not JSON, an
// error code), both chats still show the greeting and the store's history unchanged.
TEST_F(ChatScreenTest, OpenedWithoutANetworkTheChatShowsWhatIsStored) {
    logInFromTopCell();
    storeText("feedback", "上次的反馈", 1);
    auto& store = MessageDataBaseManager::shareManager();
    const auto serviceHistory = history(kServiceGreetingBubble, store.getChatModels());
    const auto feedbackHistory = history(kFeedbackGreetingBubble, store.getFeedbackModels());
    ASSERT_GT(serviceHistory.size(), 1u);
    ASSERT_EQ(feedbackHistory.back(), (Bubble{"上次的反馈", 1, "txt"}));

    for (auto fault : {services::Fault::drop(), services::Fault::httpStatus(502), services::Fault::nonJson(),
                       services::Fault::replyCode(404, "无")}) {
        control().setFault("/api/msg/newmsg", fault);
        auto service = openService();
        ASSERT_TRUE(service);
        EXPECT_EQ(bubbles(*service), serviceHistory);
        EXPECT_EQ(service->tableview->numberOfRows(0), static_cast<long>(serviceHistory.size()));
        leave();
        auto screen = openFeedback();
        ASSERT_TRUE(screen);
        EXPECT_EQ(bubbles(*screen), feedbackHistory);
        leave();
    }
}

// Service texts go out as a GET with the user's uid and buid 1.
TEST_F(ChatScreenTest, ServiceTextIsSentStoredShownAndAnswered) {
    logInFromTopCell();
    auto screen = openService();
    ASSERT_TRUE(screen);
    typeAndSend(*screen, "怎么提现");
    auto request = control().lastRequest("/api/chat/send_text");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "GET");
    EXPECT_EQ(request->params.at("uid"), std::to_string(services::demo::kFirstUserId));
    EXPECT_EQ(request->params.at("buid"), "1");
    // Sent as the query of a GET: the ideographs percent-encoded once more.
    EXPECT_EQ(platform::percentDecode(request->params.at("text")), "怎么提现");
    EXPECT_EQ(bubbles(*screen).back(), (Bubble{"怎么提现", 1, "txt"}));
    // The badge is raised while the chat is open and cleared when it is left.
    EXPECT_TRUE(flags().chatBadge);  // the store raises it for an own service message

    leave();
    EXPECT_FALSE(flags().chatBadge);
    // Reopened: the own message from the store, then the service's answer.
    const std::size_t before = bubbles(*screen).size();
    auto again = openService();
    ASSERT_TRUE(again);
    const auto shown = bubbles(*again);
    ASSERT_EQ(shown.size(), before + 1);
    EXPECT_EQ(shown[before - 1], (Bubble{"怎么提现", 1, "txt"}));
    EXPECT_EQ(shown[before].isMe, 0);
    EXPECT_FALSE(shown[before].content.empty());
}

// An empty field shows kEmptyChatTextError on the busy indicator, sends nothing and leaves the
// button usable. Whitespace is not trimmed.
TEST_F(ChatScreenTest, EmptyTextIsRefusedWithoutARequest) {
    auto screen = openFeedback();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(platform::Finger::tap(*screen->sendButton));
    settle();
    EXPECT_EQ(platform::BusyIndicator::shared().text(), kEmptyChatTextError);
    EXPECT_FALSE(control().lastRequest("/api/chat/feedback"));
    EXPECT_TRUE(screen->sendButton->isUserInteractionEnabled());
    // Spaces are sent as they are.
    typeAndSend(*screen, "  ");
    ASSERT_TRUE(control().lastRequest("/api/chat/feedback"));
}

// Each failure, whether a refusal, another code, a malformed envelope, a transport failure or an
// HTTP error, must add no bubble, keep the typed text and re-enable the button. Clearing the field
// and the fault after each case keeps the cases apart.
TEST_F(ChatScreenTest, FailedOrBadRepliesAddNothingAndLetUserRetry) {
    struct Case {
        const char* name;
        services::Fault fault;
    };
    const std::vector<Case> cases = {
        {"refused", services::Fault::replyCode(400, "内容违规")},
        {"other code", services::Fault::replyCode(500)},
        {"no JSON object", services::Fault::envelope("[1, 2, 3]")},
        {"code of the wrong type", services::Fault::envelope(R"({"code": {"x": 1}, "data": []})")},
        {"not JSON", services::Fault::nonJson()},
        {"dropped", services::Fault::drop()},
        {"HTTP error", services::Fault::httpStatus(502)},
    };
    logInFromTopCell();
    auto screen = openService();
    ASSERT_TRUE(screen);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        control().setFault("/api/chat/send_text", c.fault);
        const auto before = bubbles(*screen).size();
        typeAndSend(*screen, "还在吗");
        // Moves the main loop's clock on by 6 before settling, so work the failure scheduled for
        // later has also run.
        platform::RunLoop::main().advance(6);
        settle();
        EXPECT_EQ(bubbles(*screen).size(), before);
        EXPECT_EQ(screen->textF->text(), "还在吗");
        EXPECT_TRUE(screen->sendButton->isUserInteractionEnabled());
        screen->textF->setText("");
        control().clearFault("/api/chat/send_text");
    }
    // A success whose data has another shape is still a success.
    control().setFault("/api/chat/send_text", services::Fault::envelope(R"({"code": 200, "data": [1], "msg": 7})"));
    typeAndSend(*screen, "好的");
    EXPECT_EQ(bubbles(*screen).back(), (Bubble{"好的", 1, "txt"}));
}

// The held request keeps the send under way. Until it is released the button is disabled, and a
// tap on it makes no second request. Once answered, the bubble appears and the button comes back.
TEST_F(ChatScreenTest, ASecondTextCannotBeSentWhileOneIsUnderWay) {
    logInFromTopCell();
    auto screen = openService();
    ASSERT_TRUE(screen);
    control().setFault("/api/chat/send_text", services::Fault::hold(1));
    ASSERT_TRUE(platform::Finger::type(*screen->textF, "一"));
    ASSERT_TRUE(platform::Finger::tap(*screen->sendButton));
    ASSERT_TRUE(test_support::runUntilHeld(control(), "/api/chat/send_text"));
    EXPECT_FALSE(screen->sendButton->isUserInteractionEnabled());
    platform::Finger::tap(*screen->sendButton);
    EXPECT_EQ(control().requests("/api/chat/send_text").size(), 1u);
    control().releaseHeld("/api/chat/send_text");
    pass();
    EXPECT_EQ(bubbles(*screen).back(), (Bubble{"一", 1, "txt"}));
    EXPECT_TRUE(screen->sendButton->isUserInteractionEnabled());
}

// The return key obeys the same guard.
TEST_F(ChatScreenTest, ReturnKeySendsNothingWhileATextIsUnderWay) {
    logInFromTopCell();
    auto screen = openService();
    ASSERT_TRUE(screen);
    control().setFault("/api/chat/send_text", services::Fault::hold(1));
    ASSERT_TRUE(platform::Finger::type(*screen->textF, "一"));
    ASSERT_TRUE(platform::Finger::pressReturn(*screen->textF));
    ASSERT_TRUE(test_support::runUntilHeld(control(), "/api/chat/send_text"));
    // A draft typed meanwhile; the return key does not send it.
    screen->textF->setText("二");
    platform::Finger::pressReturn(*screen->textF);
    // Settles the loop while the request stays held.
    test_support::settleBesideHeld();
    EXPECT_EQ(control().requests("/api/chat/send_text").size(), 1u);
    control().releaseHeld("/api/chat/send_text");
    pass();
    EXPECT_EQ(bubbles(*screen).back(), (Bubble{"一", 1, "txt"}));
    // The answer to the first text leaves the draft alone.
    EXPECT_EQ(screen->textF->text(), "二");
    ASSERT_TRUE(platform::Finger::pressReturn(*screen->textF));
    pass();
    // With nothing under way, the return key sends the draft, and the field is then emptied.
    EXPECT_EQ(control().requests("/api/chat/send_text").size(), 2u);
    EXPECT_EQ(bubbles(*screen).back(), (Bubble{"二", 1, "txt"}));
    EXPECT_EQ(screen->textF->text(), "");
}

// First case: a text is sent, the chat is left and dropped, then the answer comes, and the text is
// found in the reopened chat's history. Second case: a text is sent from that chat and it is left.
// A third service chat then shows a send still under way: its button is off, the return key sends
// nothing, and the held text appears once answered, with the new draft kept.
TEST_F(ChatScreenTest, TextAnsweredAfterLeavingIsInTheHistory) {
    logInFromTopCell();
    auto screen = openService();
    ASSERT_TRUE(screen);
    auto leaveBesideHeld = [this] {
        meNavigation()->popViewController(false);
        EXPECT_TRUE(test_support::settleBesideHeld());
    };
    control().setFault("/api/chat/send_text", services::Fault::hold(2));
    ASSERT_TRUE(platform::Finger::type(*screen->textF, "再见"));
    ASSERT_TRUE(platform::Finger::tap(*screen->sendButton));
    ASSERT_TRUE(test_support::runUntilHeld(control(), "/api/chat/send_text"));
    leaveBesideHeld();
    // The test drops its own reference, so it no longer keeps the closed screen alive when the
    // answer arrives.
    screen.reset();
    // Answered while the chat is closed: stored all the same.
    control().releaseHeld("/api/chat/send_text");
    pass();
    auto again = openService();
    ASSERT_TRUE(again);
    const auto shown = bubbles(*again);
    EXPECT_NE(std::find(shown.begin(), shown.end(), Bubble{"再见", 1, "txt"}), shown.end());
    // Answered only after the chat opened again: that chat takes no second
    // text meanwhile and shows the first once it is answered.
    ASSERT_TRUE(platform::Finger::type(*again->textF, "还有"));
    ASSERT_TRUE(platform::Finger::tap(*again->sendButton));
    ASSERT_TRUE(test_support::runUntilHeld(control(), "/api/chat/send_text"));
    leaveBesideHeld();
    again.reset();
    // A third service chat pushed directly onto the me navigation while the second text is still
    // held.
    auto third = std::make_shared<ChatViewController>();
    third->setType(ChatTypeService);
    third->setHidesBottomBarWhenPushed(true);
    meNavigation()->pushViewController(third, false);
    EXPECT_TRUE(test_support::settleBesideHeld());
    EXPECT_NE(bubbles(*third).back(), (Bubble{"还有", 1, "txt"}));
    EXPECT_FALSE(third->sendButton->isUserInteractionEnabled());
    ASSERT_TRUE(platform::Finger::type(*third->textF, "三"));
    platform::Finger::pressReturn(*third->textF);
    EXPECT_TRUE(test_support::settleBesideHeld());
    EXPECT_EQ(control().requests("/api/chat/send_text").size(), 2u);
    control().releaseHeld("/api/chat/send_text");
    pass();
    EXPECT_EQ(bubbles(*third).back(), (Bubble{"还有", 1, "txt"}));
    EXPECT_EQ(third->textF->text(), "三");
    EXPECT_TRUE(third->sendButton->isUserInteractionEnabled());
}

// Run once logged out (feedback, type 2) and once logged in (service send_img with uid and buid
// 1). The picker allows editing and reads the photo library. The pick is saved as a PNG in
// documents, at the screen's width with the picture's 2:1 shape, and uploaded as one "img" part.
// The new frame is an own "thumb" row, 160 high.
TEST_F(ChatScreenTest, APickedPictureIsSavedUploadedAndShown) {
    struct Case {
        bool loggedIn;
        const char* path;
        const char* kind;
    };
    for (const Case c : {Case{false, "/api/chat/feedback", "feedback"}, Case{true, "/api/chat/send_img", "service"}}) {
        SCOPED_TRACE(c.path);
        if (c.loggedIn) logInFromTopCell();
        auto screen = c.loggedIn ? openService() : openFeedback();
        ASSERT_TRUE(screen);
        ASSERT_TRUE(platform::Finger::tap(*screen->pictureButton));
        pass();
        auto picker = std::dynamic_pointer_cast<platform::ImagePickerController>(screen->presentedViewController());
        ASSERT_TRUE(picker);
        EXPECT_TRUE(picker->allowsEditing());
        EXPECT_EQ(picker->sourceType(), platform::ImagePickerSourceType::PhotoLibrary);
        ASSERT_TRUE(picker->pick(testPicture(100, 50)));
        pass();
        EXPECT_FALSE(screen->presentedViewController());

        const std::filesystem::path file = screen->imagePath;
        EXPECT_EQ(file.parent_path(), platform::Sandbox::documents());
        const std::string name = file.filename().string();
        EXPECT_EQ(name.rfind("image", 0), 0u);
        EXPECT_TRUE(name.ends_with(".png"));
        // "image", an identifier of our own (a UUID's text), ".png".
        EXPECT_EQ(name.size(), 5u + 36u + 4u);
        // From index 5 on, the first character outside uppercase hex digits and hyphens must be
        // the dot of ".png". A lowercase identifier would fail this.
        EXPECT_EQ(name.find_first_not_of("0123456789ABCDEF-", 5), name.size() - 4);
        ASSERT_TRUE(std::filesystem::exists(file));
        auto saved = platform::Image::fromFile(file.string());
        ASSERT_TRUE(saved);
        const double W = platform::Screen::main().size().width;
        EXPECT_DOUBLE_EQ(saved->size().width, W);
        EXPECT_DOUBLE_EQ(saved->size().height, std::round(W / 2));

        auto request = control().lastRequest(c.path);
        ASSERT_TRUE(request);
        ASSERT_EQ(request->parts.size(), 1u);
        EXPECT_EQ(request->parts[0].name, "img");
        EXPECT_EQ(request->parts[0].contentType, "image/jpg");
        EXPECT_TRUE(request->parts[0].filename.ends_with(".jpg"));
        if (c.loggedIn) {
            EXPECT_EQ(request->params.at("uid"), std::to_string(services::demo::kFirstUserId));
            EXPECT_EQ(request->params.at("buid"), "1");
        } else {
            EXPECT_EQ(request->params.at("type"), "2");
        }
        const auto& last = *screen->allMessagesFrame.back()->message();
        EXPECT_EQ(last.isMe, 1);
        EXPECT_EQ(messageText(last.msgtype), "thumb");
        EXPECT_EQ(messageText(last.ImagePath), file.string());
        EXPECT_EQ(messageText(last.messageType), c.kind);
        EXPECT_DOUBLE_EQ(screen->allMessagesFrame.back()->cellHeight(), 160);
        leave();
    }
}

// Three picks must give three distinct file paths and three more frames, four with the greeting. A
// 503 reply code then adds no frame, keeps the saved file and shows the reply's message.
TEST_F(ChatScreenTest, PicturesKeepEarlierOnesFailedUploadsAddNone) {
    auto screen = openFeedback();
    ASSERT_TRUE(screen);
    std::vector<std::string> paths;
    for (int i = 0; i < 3; ++i) {
        screen->OpenLocationPhoto();
        pass();
        ASSERT_TRUE(screen->imagepicker);
        ASSERT_TRUE(screen->imagepicker->pick(testPicture(20 + i, 20)));
        pass();
        paths.push_back(screen->imagePath);
    }
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(std::unique(paths.begin(), paths.end()), paths.end());
    EXPECT_EQ(screen->allMessagesFrame.size(), 4u);

    control().setFault("/api/chat/feedback", services::Fault::replyCode(503, "稍后再试"));
    screen->OpenLocationPhoto();
    pass();
    ASSERT_TRUE(screen->imagepicker->pick(testPicture(30, 30)));
    settle();
    EXPECT_EQ(screen->allMessagesFrame.size(), 4u);
    EXPECT_TRUE(std::filesystem::exists(screen->imagePath));  // the local file stays
    EXPECT_EQ(platform::BusyIndicator::shared().text(), "稍后再试");
}

// A movie is not taken: the picker stays presented and nothing is uploaded. Cancel dismisses it,
// leaving only the greeting.
TEST_F(ChatScreenTest, OtherMediaKeepThePickerOpenAndCancelClosesIt) {
    auto screen = openFeedback();
    ASSERT_TRUE(screen);
    screen->OpenLocationPhoto();
    pass();
    auto picker = screen->imagepicker;
    ASSERT_TRUE(picker);
    ASSERT_TRUE(picker->pickMedia(platform::kMediaTypeMovie));
    pass();
    EXPECT_EQ(screen->presentedViewController(), picker);
    EXPECT_FALSE(control().lastRequest("/api/chat/feedback"));
    ASSERT_TRUE(picker->cancel());
    pass();
    EXPECT_FALSE(screen->presentedViewController());
    EXPECT_EQ(screen->allMessagesFrame.size(), 1u);
}

// The shared keyboard avoidance and its toolbar are off while the chat shows. Without the keyboard
// the list is H - b - 64 high. With a keyboard of height k it is H - b - k - 40 high, and the
// bottom bar moves up by k through bottomConstraints.
TEST_F(ChatScreenTest, KeyboardAvoidanceAndToolbarOffWhileChatShows) {
    auto& avoidance = platform::KeyboardAvoidance::sharedManager();
    EXPECT_TRUE(avoidance.isEnabled());
    EXPECT_TRUE(avoidance.isAutoToolbarEnabled());
    auto screen = openFeedback();
    ASSERT_TRUE(screen);
    EXPECT_FALSE(avoidance.isEnabled());
    EXPECT_FALSE(avoidance.isAutoToolbarEnabled());

    const double W = platform::Screen::main().size().width, H = platform::Screen::main().size().height;
    const double b = ChatViewController::kBottomBarHeight;
    EXPECT_EQ(screen->tableview->frame(), platform::Rect(0, 0, W, H - b - 64));
    const double barBottom = screen->bottomView->frame().maxY();
    ASSERT_TRUE(platform::Finger::tap(*screen->textF));
    pass();
    ASSERT_TRUE(platform::Keyboard::isShown());
    const double k = platform::Keyboard::frame().height();
    EXPECT_EQ(screen->tableview->frame(), platform::Rect(0, 0, W, H - b - k - 40));
    EXPECT_DOUBLE_EQ(screen->bottomConstraints, -k);
    EXPECT_DOUBLE_EQ(screen->bottomView->frame().maxY(), barBottom - k);
    // A tap on the list ends editing.
    ASSERT_TRUE(platform::Finger::tap(*screen->tableview));
    pass();
    EXPECT_FALSE(platform::Keyboard::isShown());
    EXPECT_EQ(screen->tableview->frame(), platform::Rect(0, 0, W, H - b - 64));
    EXPECT_DOUBLE_EQ(screen->bottomConstraints, 0);

    leave();
    EXPECT_TRUE(avoidance.isEnabled());
    EXPECT_TRUE(avoidance.isAutoToolbarEnabled());

    // Leaving gives back what was there before, not "on".
    avoidance.setEnableAutoToolbar(false);
    ASSERT_TRUE(openFeedback());
    EXPECT_FALSE(avoidance.isEnabled());
    leave();
    EXPECT_TRUE(avoidance.isEnabled());
    EXPECT_FALSE(avoidance.isAutoToolbarEnabled());
}

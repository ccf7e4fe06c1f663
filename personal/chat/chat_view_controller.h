#pragma once
// The feedback chat (anyone may write to the operator) and the
// customer-service chat of the logged-in account: a greeting bubble, then
// the messages of that kind the message store holds for the account; the
// user sends a text or one picture from the photo library at a time, and
// what the service accepted is shown at once and stored as the user's own.
// New messages arrive through the new-message fetch, which rebuilds the list.
//
// While the chat is on screen the application's keyboard avoidance and its
// input toolbar are off (the chat raises its input bar itself); both are as
// they were again once it leaves. The list shows the greeting and what the
// store holds as soon as the chat opens, and again after every fetch.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/messages/message_screens.h"
#include "core/messages/unread_message_manager.h"
#include "core/network_util.h"
#include "core/user_action.h"
#include "personal/chat/message_frame.h"
#include "platform/foundation/notification_center.h"
#include "platform/kit/image_picker_controller.h"
#include "platform/ui/button.h"
#include "platform/ui/gesture_recognizer.h"
#include "platform/ui/table_view.h"
#include "platform/ui/text_field.h"
#include "platform/ui/view_controller.h"

namespace pelvar {

inline constexpr const char* kFeedbackChatTitle = "意见反馈";
inline constexpr const char* kServiceChatTitle = "客服";
inline constexpr const char* kFeedbackGreeting = "感谢您向我们反馈意见和问题";
inline constexpr const char* kServiceGreeting = "我是Pelvar客服，很高兴能为您服务";
inline constexpr const char* kEmptyChatTextError = "请输入内容";

class ChatViewController : public platform::ViewController,
                           public ChatTypeScreen,
                           public platform::TableViewDataSource,
                           public platform::TableViewDelegate,
                           public platform::TextFieldDelegate,
                           public platform::ImagePickerControllerDelegate,
                           public platform::GestureRecognizerDelegate,
                           public UnReadMessageDelegate {
public:
    static constexpr double kBottomBarHeight = 50;

    ChatViewController();

    // The kind (1 feedback, 2 customer service), set before the view loads.
    void setType(ChatType type) override { this->type = type; }

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // Storyboard actions.
    void send(platform::Button& sender);
    void picture(platform::Button& sender);
    void OpenLocationPhoto();
    void closekeyboard(platform::GestureRecognizer& recognizer);

    // Rebuilds the list from the store after a fetch.
    void getNewMessage() override;

    // Table.
    long numberOfRows(platform::TableView& table, long section) override;
    std::shared_ptr<platform::TableViewCell> cellForRow(platform::TableView& table, platform::IndexPath indexPath) override;
    std::optional<double> heightForRow(platform::TableView& table, platform::IndexPath indexPath) override;
    std::optional<double> heightForHeader(platform::TableView& table, long section) override;
    void scrollViewWillBeginDragging(platform::ScrollView& scrollView) override;

    bool textFieldShouldReturn(platform::TextField& field) override;

    void imagePickerDidFinishPicking(platform::ImagePickerController& picker,
                                     const platform::PickedMedia& media) override;
    void imagePickerDidCancel(platform::ImagePickerController& picker) override;

    // The input bar's distance from the bottom of the view (0, or minus the
    // keyboard's height while it shows).
    double bottomConstraints = 0;
    std::int64_t type = 0;
    std::vector<std::shared_ptr<MessageFrame>> allMessagesFrame;
    std::string imagePath;
    std::optional<platform::Image> image;
    std::shared_ptr<platform::ImagePickerController> imagepicker;
    // The account logged in when the picker opened ("" for nobody): the
    // picture it gives is sent for that account.
    std::string pickingFor;
    std::shared_ptr<platform::TableView> tableview;
    std::shared_ptr<platform::TextField> textF;
    std::shared_ptr<platform::View> bottomView;
    std::shared_ptr<platform::Button> sendButton;  // the send button ("send")
    std::shared_ptr<platform::Button> pictureButton;

private:
    std::shared_ptr<ChatViewController> self();
    void initView();
    void keyboard();
    void keyboardWillShow(const platform::Value& userInfo);
    void keyboardWillHide(const platform::Value& userInfo);
    void placeBottomView();
    void getMessage();
    void getNoUidFeedbackMessage();
    void backLast();
    void sendMessage();
    void feedbackText(const std::string& text, UserActionTicketPtr ticket);
    void sendText(const std::string& text, UserActionTicketPtr ticket);
    void sendTextRequest(const std::string& method, const std::string& url, RequestParameters parameters,
                         const std::string& text, UserActionTicketPtr ticket);
    static void successfulSend(const std::weak_ptr<ChatViewController>& screen, const std::string& text,
                               const std::string& kind);
    void sendImage(const std::string& path, UserActionTicketPtr ticket);
    // Stores the accepted message (also when the chat has gone) and shows it
    // in the chat when it is still there.
    static void addOwnMessage(const std::weak_ptr<ChatViewController>& screen,
                              std::shared_ptr<NotificationModel> message);
    // The rules of a sent message's request: a message the services accepted
    // after its account logged out is kept in that account's chat.
    static ReplyRules keepingSentMessage(std::function<std::shared_ptr<NotificationModel>()> message,
                                         std::optional<std::string> account = std::nullopt);
    // A text of this kind and account still under way when the chat opened:
    // the list is rebuilt from the store once it has its answer.
    void followSendUnderWay();
    std::shared_ptr<NotificationModel> greeting() const;
    std::string messageKind() const;
    // The user's actions of this chat's kind: a text, a picture.
    UserAction textAction() const;
    UserAction pictureAction() const;

    std::vector<platform::Observation> keyboardObservations_;
    // Keyboard avoidance and its toolbar as they were before the chat appeared.
    struct KeyboardAvoidanceState {
        bool enabled;
        bool autoToolbar;
    };
    std::optional<KeyboardAvoidanceState> avoidanceBeforeChat_;
};

}  // namespace pelvar

/*
 * Runs the customer-service and feedback chat screen; the type field picks the title, greeting,
 * message kind, stored list, paths and guarded user actions. On load it builds the input bar and
 * table, observes the keyboard, and fills the table with a greeting followed by stored messages,
 * refreshing when a text send begun earlier ends. Texts go through sendMessage, and pictures go
 * through the photo picker to sendImage. Each holds a UserActions ticket so only one of a kind
 * runs. The rules sent with each request keep the sent message for its account, and success stores
 * it and appends it to the table.
 */
#include "personal/chat/chat_view_controller.h"

#include <charconv>

#include "core/global_info.h"
#include "core/login/login_manager.h"
#include "core/messages/message_data_base_manager.h"
#include "core/models/dictionary_data_model.h"
#include "core/models/login_information_model.h"
#include "core/models/notification_view_model.h"
#include "core/network_util.h"
#include "core/settings.h"
#include "core/ui/brand_color.h"
#include "personal/chat/chat_picture.h"
#include "personal/chat/message_cell.h"
#include "platform/foundation/file_io.h"
#include "platform/kit/busy_indicator.h"
#include "platform/kit/image_codec.h"
#include "platform/kit/keyboard_avoidance.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/screen.h"

namespace pelvar {
namespace {

constexpr const char* kSendTextPath = "/api/chat/send_text";
constexpr const char* kSendImagePath = "/api/chat/send_img";
constexpr const char* kFeedbackPath = "/api/chat/feedback";
// The operator's side of the customer-service chat.
constexpr std::int64_t kServiceBuid = 1;
// Below the navigation bar at rest; 40 while the keyboard shows.
constexpr double kRestingInset = 64;
constexpr double kKeyboardInset = 40;

double screenWidth() { return platform::Screen::main().size().width; }
double screenHeight() { return platform::Screen::main().size().height; }

// Empty when nobody is logged in.
std::string accountId() {
    auto info = GlobalInfo::getInstance().loginInformationModel();
    return info ? messageText(info->id) : std::string();
}

// An account's id as a number when it is one, else as it is.
platform::Value idAsNumber(const std::string& id) {
    // The whole string must parse as a number: "42" becomes the number 42, while "42a" stays text.
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), number);
    if (error == std::errc() && end == id.data() + id.size() && !id.empty()) return platform::Value(number);
    return platform::Value(id);
}

// Builds the user's own text message, typed txt and tagged with the chat's kind. It is rebuilt
// wherever the sent text is kept or shown.
std::shared_ptr<NotificationModel> ownTextMessage(const std::string& text, const std::string& kind) {
    auto message = std::make_shared<NotificationModel>();
    message->content = platform::Value(text);
    message->isMe = 1;
    message->msgtype = platform::Value("txt");
    message->messageType = platform::Value(kind);
    return message;
}

// Builds the user's own picture message. It refers to the local file by path instead of carrying
// the image, and is typed thumb.
std::shared_ptr<NotificationModel> ownPictureMessage(const std::string& path, const std::string& kind) {
    auto message = std::make_shared<NotificationModel>();
    message->isMe = 1;
    message->ImagePath = platform::Value(path);
    message->msgtype = platform::Value("thumb");
    message->messageType = platform::Value(kind);
    return message;
}

double keyboardHeight(const platform::Value& userInfo) {
    // Reads the height of the keyboard's end frame. A missing entry gives 0, so the bar stays
    // where it rests.
    return userInfo["UIKeyboardFrameEndUserInfoKey"]["height"].real().value_or(0);
}

}  // namespace

ChatViewController::ChatViewController() { setExtendsUnderTopBar(false); }

// Returns this screen as a shared pointer for delegates and targets. It is valid only once the
// screen is owned by a shared_ptr.
std::shared_ptr<ChatViewController> ChatViewController::self() {
    return std::static_pointer_cast<ChatViewController>(shared_from_this());
}

// The tag written into every message this screen makes.
std::string ChatViewController::messageKind() const { return type == ChatTypeFeedback ? "feedback" : "service"; }

// Each chat type guards its texts under its own action.
UserAction ChatViewController::textAction() const {
    return type == ChatTypeFeedback ? UserAction::feedbackText : UserAction::chatText;
}

UserAction ChatViewController::pictureAction() const {
    return type == ChatTypeFeedback ? UserAction::feedbackPicture : UserAction::chatPicture;
}

// The storyboard's input bar: the text field, the picture and send buttons.
void ChatViewController::loadView() {
    // The base loadView runs first to supply the root view the bar goes into.
    platform::ViewController::loadView();
    const double W = screenWidth();
    auto root = view();
    root->setBackgroundColor(platform::Color::rgb(244, 244, 244));
    bottomView = std::make_shared<platform::View>();
    bottomView->setName("bottomView");
    bottomView->setBackgroundColor(platform::Color::whiteColor());
    root->addSubview(bottomView);
    pictureButton = platform::Button::make(platform::ButtonType::Custom, {8, 8, 34, 34});
    pictureButton->setImage(platform::Image::named("聊天-图片"));
    pictureButton->setName("picture");
    pictureButton->addTarget(self(), &ChatViewController::picture, "picture:");
    bottomView->addSubview(pictureButton);
    // The field fills the gap between the 34-point picture button at x 8 and the 54-point send
    // button at W − 62. It runs from 50 to W − 70, leaving 8 points on each side.
    textF = std::make_shared<platform::TextField>(platform::Rect(50, 8, W - 120, 34));
    textF->setName("textF");
    textF->setBorderStyle(platform::TextBorderStyle::RoundedRect);
    textF->setReturnKeyType(platform::ReturnKeyType::Send);
    bottomView->addSubview(textF);
    sendButton = platform::Button::make(platform::ButtonType::Custom, {W - 62, 8, 54, 34});
    sendButton->setTitle("发送");
    sendButton->setTitleColor(platform::Color::whiteColor());
    sendButton->setBackgroundColor(kBrandColor);
    sendButton->setName("send");
    sendButton->addTarget(self(), &ChatViewController::send, "send:");
    bottomView->addSubview(sendButton);
    // Places the bar at rest now. The table, built later in initView, sizes itself against the
    // bar's height.
    placeBottomView();
}

void ChatViewController::placeBottomView() {
    const double viewHeight = screenHeight() - kRestingInset;
    // The bar's top is the bottom of the area under the navigation bar, minus the bar's height,
    // raised by bottomConstraints while the keyboard shows. For example, a 667 screen, a 50 bar
    // and a 216 keyboard give 603 − 50 − 216 = 337.
    bottomView->setFrame({0, viewHeight - kBottomBarHeight + bottomConstraints, screenWidth(), kBottomBarHeight});
}

void ChatViewController::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    if (type == ChatTypeFeedback) {
        setTitle(kFeedbackChatTitle);
    } else if (type == ChatTypeService) {
        setTitle(kServiceChatTitle);
    }
    allMessagesFrame.clear();
    // initView needs bottomView from loadView, and it must run before getMessage, which reloads
    // the table it creates.
    initView();
    keyboard();
    getMessage();
    followSendUnderWay();
}

void ChatViewController::followSendUnderWay() {
    // Only a text send begun before this screen loaded, for example from an earlier copy of the
    // chat, is followed here.
    if (!UserActions::isUnderWay(textAction())) return;
    // The send button stays off until that send ends; sendMessage would get no ticket anyway.
    sendButton->setUserInteractionEnabled(false);
    std::weak_ptr<ChatViewController> weak = self();
    UserActions::whenEnded(textAction(), [weak] {
        auto screen = weak.lock();
        if (!screen) return;
        screen->sendButton->setUserInteractionEnabled(true);
        // A logged-out feedback chat shows only its greeting, so the stored history is not loaded.
        if (screen->type == ChatTypeFeedback && !LoginManager::shareManager().isLogin()) return;
        screen->getNewMessage();
    });
}

void ChatViewController::initView() {
    const double W = screenWidth(), H = screenHeight();
    const double b = bottomView->frame().height();
    // The table runs from the top down to the resting bar: H − 64 minus the bar's height.
    tableview = std::make_shared<platform::TableView>(platform::Rect(0, 0, W, H - b - kRestingInset),
                                                      platform::TableViewStyle::Grouped);
    tableview->setName("tableview");
    tableview->setBackgroundColor(platform::Color::rgb(244, 244, 244));
    tableview->setSeparatorStyle(platform::TableViewSeparatorStyle::None);
    tableview->setAllowsSelection(false);
    tableview->setDelegate(std::static_pointer_cast<platform::TableViewDelegate>(self()));
    tableview->setDataSource(std::static_pointer_cast<platform::TableViewDataSource>(self()));
    view()->addSubview(tableview);
    textF->setDelegate(std::static_pointer_cast<platform::TextFieldDelegate>(self()));
    // Keeps the bar above the table, which was added after it.
    view()->bringSubviewToFront(*bottomView);
    auto tap = std::make_shared<platform::TapGestureRecognizer>();
    tap->addTarget(self(), &ChatViewController::closekeyboard, "closekeyboard:");
    tap->setDelegate(std::static_pointer_cast<platform::GestureRecognizerDelegate>(self()));
    // Taps still reach the table and its cells while the keyboard closes.
    tap->setCancelsTouchesInView(false);
    tableview->addGestureRecognizer(tap);
}

void ChatViewController::closekeyboard(platform::GestureRecognizer&) { view()->endEditing(true); }

void ChatViewController::keyboard() {
    std::weak_ptr<ChatViewController> weak = self();
    auto& center = platform::NotificationCenter::defaultCenter();
    // The handles are kept for the screen's lifetime. The callbacks hold the screen weakly, so
    // they do not keep it alive.
    keyboardObservations_.push_back(
        center.addObserver(platform::kKeyboardWillShowNotification, [weak](const platform::Notification& note) {
            if (auto screen = weak.lock()) screen->keyboardWillShow(note.userInfo);
        }));
    keyboardObservations_.push_back(
        center.addObserver(platform::kKeyboardWillHideNotification, [weak](const platform::Notification& note) {
            if (auto screen = weak.lock()) screen->keyboardWillHide(note.userInfo);
        }));
}

void ChatViewController::keyboardWillShow(const platform::Value& userInfo) {
    const double k = keyboardHeight(userInfo);
    const double W = screenWidth(), H = screenHeight();
    const double b = bottomView->frame().height();
    // The table shrinks by the keyboard's height, with the 40-point inset used in place of 64.
    tableview->setFrame({0, 0, W, H - b - k - kKeyboardInset});
    bottomConstraints = -k;
    placeBottomView();
    // Scrolls so the latest message stays visible above the keyboard.
    backLast();
}

void ChatViewController::keyboardWillHide(const platform::Value&) {
    const double W = screenWidth(), H = screenHeight();
    const double b = bottomView->frame().height();
    tableview->setFrame({0, 0, W, H - b - kRestingInset});
    bottomConstraints = 0;
    placeBottomView();
}

void ChatViewController::viewDidAppear(bool animated) {
    platform::ViewController::viewDidAppear(animated);
    auto& avoidance = platform::KeyboardAvoidance::sharedManager();
    // The settings from before the chat are saved only once. A second appearance therefore does
    // not record the chat's own disabled state as the one to restore.
    if (!avoidanceBeforeChat_) avoidanceBeforeChat_ = {avoidance.isEnabled(), avoidance.isAutoToolbarEnabled()};
    // The screen moves its own bar for the keyboard, so the shared avoidance and its toolbar are
    // off while the chat shows.
    avoidance.setEnable(false);
    avoidance.setEnableAutoToolbar(false);
}

void ChatViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    // Leaving the chat clears its badge.
    if (auto flags = GlobalInfo::getInstance().notificationViewModel()) flags->setChatBadge(false);
}

void ChatViewController::viewDidDisappear(bool animated) {
    platform::ViewController::viewDidDisappear(animated);
    // Restores the saved settings and then forgets them, so the next appearance saves them afresh.
    if (!avoidanceBeforeChat_) return;
    auto& avoidance = platform::KeyboardAvoidance::sharedManager();
    avoidance.setEnable(avoidanceBeforeChat_->enabled);
    avoidance.setEnableAutoToolbar(avoidanceBeforeChat_->autoToolbar);
    avoidanceBeforeChat_.reset();
}

std::shared_ptr<NotificationModel> ChatViewController::greeting() const {
    auto message = std::make_shared<NotificationModel>();
    // Never stored; it is built fresh as the first row each time the table is rebuilt.
    message->content = platform::Value(type == ChatTypeFeedback ? kFeedbackGreeting : kServiceGreeting);
    message->messageType = platform::Value(messageKind());
    message->isMe = 0;
    message->msgtype = platform::Value("txt");
    return message;
}

void ChatViewController::getMessage() {
    // Registers as the unread delegate first, in the logged-out feedback case too.
    UnReadMessageManager::shareManager().setDelegate(std::static_pointer_cast<UnReadMessageDelegate>(self()));
    if (type == ChatTypeFeedback && !LoginManager::shareManager().isLogin()) {
        // When logged out, the feedback chat shows the greeting alone and loads nothing.
        getNoUidFeedbackMessage();
        return;
    }
    // The greeting and the stored history show at once, also without a network.
    getNewMessage();
    UnReadMessageManager::shareManager().loadData();
}

void ChatViewController::getNoUidFeedbackMessage() {
    auto frame = std::make_shared<MessageFrame>();
    frame->setMessage(greeting());
    allMessagesFrame = {frame};
    tableview->reloadData();
}

void ChatViewController::getNewMessage() {
    // Also called from the send-ended callback. Before the view exists there is no table to fill.
    if (!isViewLoaded()) return;
    auto& store = MessageDataBaseManager::shareManager();
    auto rows = type == ChatTypeFeedback ? store.getFeedbackModels() : store.getChatModels();
    std::vector<std::shared_ptr<MessageFrame>> frames;
    auto first = std::make_shared<MessageFrame>();
    first->setMessage(greeting());
    frames.push_back(first);
    // A failed read gives an empty list, so the greeting shows alone. Null rows are skipped.
    for (const auto& message : rows.value_or(MessageDataBaseManager::MessageList{})) {
        if (!message) continue;
        auto frame = std::make_shared<MessageFrame>();
        frame->setMessage(message);
        frames.push_back(frame);
    }
    allMessagesFrame = std::move(frames);
    tableview->reloadData();
    backLast();
}

void ChatViewController::backLast() {
    if (allMessagesFrame.empty() || !tableview) return;
    // Rows sit in section 0. The last row is scrolled to the bottom without animation.
    tableview->scrollToRow({0, static_cast<long>(allMessagesFrame.size()) - 1}, platform::TableViewScrollPosition::Bottom,
                           false);
}

long ChatViewController::numberOfRows(platform::TableView&, long) { return static_cast<long>(allMessagesFrame.size()); }

std::optional<double> ChatViewController::heightForRow(platform::TableView&, platform::IndexPath indexPath) {
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= allMessagesFrame.size()) return std::nullopt;
    return allMessagesFrame[static_cast<std::size_t>(indexPath.row)]->cellHeight();
}

// Every section header is 15 points high.
std::optional<double> ChatViewController::heightForHeader(platform::TableView&, long) { return 15; }

std::shared_ptr<platform::TableViewCell> ChatViewController::cellForRow(platform::TableView& table,
                                                                        platform::IndexPath indexPath) {
    // A reused cell is refilled. A new cell is made when none is free or the dequeued one is not a
    // MessageCell.
    auto cell = std::dynamic_pointer_cast<MessageCell>(table.dequeueReusableCell(MessageCell::kReuseIdentifier));
    if (!cell) cell = std::make_shared<MessageCell>();
    if (indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < allMessagesFrame.size()) {
        cell->setMessageFrame(allMessagesFrame[static_cast<std::size_t>(indexPath.row)]);
    }
    return cell;
}

void ChatViewController::scrollViewWillBeginDragging(platform::ScrollView&) { view()->endEditing(true); }

bool ChatViewController::textFieldShouldReturn(platform::TextField&) {
    sendMessage();
    return true;
}

void ChatViewController::send(platform::Button&) { sendMessage(); }

void ChatViewController::sendMessage() {
    // The return key as much as the button, and the chat opened again: one
    // text at a time.
    auto ticket = UserActions::begin(textAction());
    // A missing ticket means a text is already under way, so return or tap does nothing.
    if (!ticket) return;
    sendButton->setUserInteractionEnabled(false);
    const std::string text = textF->text();
    // Empty text shows an error and re-enables the button without sending.
    if (text.empty()) {
        platform::BusyIndicator::shared().showError(kEmptyChatTextError);
        sendButton->setUserInteractionEnabled(true);
        return;
    }
    if (type == ChatTypeFeedback) {
        feedbackText(text, std::move(ticket));
    } else {
        sendText(text, std::move(ticket));
    }
}

void ChatViewController::feedbackText(const std::string& text, UserActionTicketPtr ticket) {
    // Feedback texts are POSTed as type 1, with no uid or buid.
    sendTextRequest("POST", Settings::current().contentAddress(kFeedbackPath),
                    {{"type", platform::Value(std::int64_t{1})}, {"text", text}}, text, std::move(ticket));
}

void ChatViewController::sendText(const std::string& text, UserActionTicketPtr ticket) {
    // Service texts go by GET with the sender's uid, which is empty when logged out, and buid 1
    // for the service side.
    sendTextRequest("GET", Settings::current().contentAddress(kSendTextPath),
                    {{"uid", accountId()}, {"buid", platform::Value(kServiceBuid)}, {"text", text}}, text,
                    std::move(ticket));
}

void ChatViewController::sendTextRequest(const std::string& method, const std::string& url,
                                         RequestParameters parameters, const std::string& text,
                                         UserActionTicketPtr ticket) {
    std::weak_ptr<ChatViewController> weak = self();
    // The rules carry the ticket and a way to rebuild the user's own message. keepingSentMessage
    // uses that to store the message for the owning account.
    NetworkUtil::httpRequest<DictionaryDataModel>(
        method, url, &parameters,
        /*withShowLoding=*/true, /*withSSL=*/false, /*screemLock=*/false,
        [weak, text, kind = messageKind()](std::shared_ptr<DictionaryDataModel>) { successfulSend(weak, text, kind); },
        [weak](const NetworkFailure&) {
            // A failure only re-enables sending; the typed text stays in the field.
            if (auto screen = weak.lock()) screen->sendButton->setUserInteractionEnabled(true);
        },
        keepingSentMessage([text, kind = messageKind()] { return ownTextMessage(text, kind); })
            .withAction(std::move(ticket)));
}

ReplyRules ChatViewController::keepingSentMessage(std::function<std::shared_ptr<NotificationModel>()> message,
                                                  std::optional<std::string> account) {
    ReplyRules rules;
    // Only pictures pass an account: the one that picked them.
    if (account) rules = std::move(rules).onBehalfOf(std::move(*account));
    return std::move(rules).keepingForItsAccount(
        [message = std::move(message)](const platform::RecordPtr&, const std::string& owner) {
            // The message is built only when this runs, and it is stored under the owner the rules
            // hand over.
            MessageDataBaseManager::shareManager().keepNotificationModelsOfAccount(owner, {message()});
        });
}

// The text that was sent is the message; a draft typed since stays in the field.
void ChatViewController::successfulSend(const std::weak_ptr<ChatViewController>& weak, const std::string& text,
                                        const std::string& kind) {
    // The message is stored even when the screen has closed. The field and button are touched only
    // while the screen exists.
    addOwnMessage(weak, ownTextMessage(text, kind));
    auto screen = weak.lock();
    if (!screen) return;
    // For example, sending "hi" and then typing "hi there" before the reply leaves "hi there" in
    // the field.
    if (screen->textF->text() == text) screen->textF->setText(std::string());
    screen->sendButton->setUserInteractionEnabled(true);
}

void ChatViewController::addOwnMessage(const std::weak_ptr<ChatViewController>& weak,
                                       std::shared_ptr<NotificationModel> message) {
    // Stored first, whether or not the screen still exists.
    MessageDataBaseManager::shareManager().addNotificationModel(*message);
    auto screen = weak.lock();
    if (!screen) return;
    auto frame = std::make_shared<MessageFrame>();
    frame->setMessage(std::move(message));
    screen->allMessagesFrame.push_back(frame);
    screen->tableview->reloadData();
    screen->backLast();
}

void ChatViewController::picture(platform::Button&) { OpenLocationPhoto(); }

void ChatViewController::OpenLocationPhoto() {
    // The account is fixed when the picture is picked, and is empty when logged out.
    pickingFor = loggedInAccountId().value_or("");
    imagepicker = std::make_shared<platform::ImagePickerController>();
    imagepicker->setSourceType(platform::ImagePickerSourceType::PhotoLibrary);
    imagepicker->setAllowsEditing(true);
    imagepicker->setDelegate(std::static_pointer_cast<platform::ImagePickerControllerDelegate>(self()));
    presentViewController(imagepicker, true);
}

void ChatViewController::imagePickerDidFinishPicking(platform::ImagePickerController& picker,
                                                     const platform::PickedMedia& media) {
    if (media.mediaType != platform::kMediaTypeImage) return;
    // A picture chosen while another is on its way is neither kept nor sent.
    auto ticket = UserActions::begin(pictureAction());
    // Uses the cropped picture when editing produced one, and the original otherwise.
    const std::shared_ptr<const platform::OrientedImage> edited = media.editedImage ? media.editedImage : media.originalImage;
    std::optional<std::filesystem::path> path;
    // With no picture or no ticket nothing is written, but the picker still closes below.
    if (edited && ticket) {
        image = scaledToSizeWithImage(edited->image, screenWidth());
        if (image) {
            if (auto data = chatPictureData(*image)) path = writeChatPicture(*data, newChatPictureToken());
        }
    }
    // Keeps the picker alive while it dismisses, since resetting imagepicker may drop the last
    // reference to it.
    auto keep = picker.shared_from_this();
    if (path) {
        imagePath = path->string();
        // The ticket moves into the upload. When the write failed, nothing is sent.
        sendImage(imagePath, std::move(ticket));
    }
    picker.dismissViewController(true);
    imagepicker.reset();
}

void ChatViewController::imagePickerDidCancel(platform::ImagePickerController& picker) {
    auto keep = picker.shared_from_this();
    picker.dismissViewController(true);
    imagepicker.reset();
}

void ChatViewController::sendImage(const std::string& path, UserActionTicketPtr ticket) {
    // Reads back the file just written and re-encodes it as a JPEG at quality 0.5 for the upload.
    // Any failure returns silently.
    auto stored = platform::Image::fromFile(path);
    auto pixels = stored ? stored->pixels() : nullptr;
    auto jpeg = pixels ? platform::codec::encodeJpeg(*pixels, 0.5) : std::nullopt;
    if (!jpeg) return;
    RequestParameters parameters;
    std::string url;
    if (type == ChatTypeFeedback) {
        // Feedback pictures are sent as type 2, with no account id.
        parameters = {{"type", platform::Value(std::int64_t{2})}};
        url = Settings::current().contentAddress(kFeedbackPath);
    } else {
        // For the account that picked the picture, even when it has logged
        // out meanwhile: the services decide; never for another account.
        parameters = {{"uid", idAsNumber(pickingFor)}, {"buid", platform::Value(kServiceBuid)}};
        url = Settings::current().contentAddress(kSendImagePath);
    }
    std::weak_ptr<ChatViewController> weak = self();
    const std::string kind = messageKind();
    // Success stores the picture message and appends it to the table. A failure does nothing, so
    // no picture message shows.
    NetworkUtil::upload<DictionaryDataModel>(
        url, &parameters, "img", "image/jpg", *jpeg, "jpg",
        /*withShowLoding=*/true, /*withSSL=*/false, /*screemLock=*/false,
        [weak, path, kind](std::shared_ptr<DictionaryDataModel>) { addOwnMessage(weak, ownPictureMessage(path, kind)); },
        [](const NetworkFailure&) {},
        keepingSentMessage([path, kind] { return ownPictureMessage(path, kind); }, pickingFor)
            .withAction(std::move(ticket)));
}

}  // namespace pelvar

/*
 * Shows how to bind WeChat. loadView lays out a bordered frame with the QR image centred inside it
 * and two wrapping labels. viewDidLoad styles them, attaches a long press to the image and asks
 * the account service for its share content. The QR address in the reply goes to the image loader,
 * and the two tips reach the labels through the main run loop. A long press that begins asks for
 * confirmation; confirming renders the image into the photo album, and a save without error shows
 * a brief note.
 */
#include "personal/bindings/not_verificate_wechat_controller.h"

#include "core/models/dictionary_data_model.h"
#include "core/network_util.h"
#include "core/settings.h"
#include "core/ui/greys.h"
#include "platform/kit/brief_text.h"
#include "platform/kit/busy_indicator.h"
#include "platform/kit/image_loader.h"
#include "platform/kit/view_snapshot.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen.h"
#include "platform/ui/tab_bar.h"
#include "platform/ui/tab_bar_controller.h"

namespace pelvar {
namespace {

// Seconds the "saved" note stays on screen.
constexpr double kSavedTextDuration = 2.0;

// Reads one key of a dictionary value as text. It returns empty for a non-dictionary, a missing
// key or null, returns text as it is, and passes anything else through numberText so a numeric
// value still reads.
std::string textOf(const platform::Value& data, const char* key) {
    if (!data.isDictionary()) return {};
    const auto& entries = *data.dictionary();
    auto found = entries.find(key);
    if (found == entries.end()) return {};
    if (found->second.isText()) return *found->second.text();
    if (found->second.isNull()) return {};
    return platform::Value::numberText(found->second);
}

}  // namespace

NotVerificateWechatController::NotVerificateWechatController() {
    setExtendsUnderTopBar(false);
    setHidesBottomBarWhenPushed(true);
}

void NotVerificateWechatController::loadView() {
    const double width = platform::Screen::main().size().width;
    auto root = std::make_shared<platform::View>(platform::Screen::main().bounds());
    setView(root);
    // The frame is 200 wide at y 30 and the image 180 wide at y 40, so the image sits 10 points
    // inside the frame on every side. For example, a 375-wide screen gives x 87.5 for the frame
    // and 97.5 for the image.
    auto frame = std::make_shared<platform::View>(platform::Rect((width - 200) / 2, 30, 200, 200));
    frame->setName("backgroundImage");
    root->addSubview(frame);
    backgroundImage = frame;
    auto code = std::make_shared<platform::ImageView>(platform::Rect((width - 180) / 2, 40, 180, 180));
    code->setName("codeImage");
    // Enabled so the long press added in viewDidLoad can receive touches.
    code->setUserInteractionEnabled(true);
    root->addSubview(code);
    codeImage = code;
    auto first = std::make_shared<platform::Label>(platform::Rect(15, 250, width - 30, 40));
    first->setName("firstLabel");
    // Zero lets a tip wrap over as many lines as it needs.
    first->setNumberOfLines(0);
    root->addSubview(first);
    firstLabel = first;
    auto second = std::make_shared<platform::Label>(platform::Rect(15, 300, width - 30, 60));
    second->setName("secondLabel");
    second->setNumberOfLines(0);
    root->addSubview(second);
    secondLabel = second;
}

void NotVerificateWechatController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    // Hides the tab bar on every appearance, on top of hiding the bottom bar when pushed.
    if (auto tabs = tabBarController()) tabs->tabBar().setHidden(true);
}

void NotVerificateWechatController::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    // setUpUI and the gesture use the weak fields that loadView filled; the request is started
    // last.
    setUpUI();
    addLongPressGestureToCodeimage();
    startHttpRequest();
}

void NotVerificateWechatController::setUpUI() {
    setTitle("绑定微信");
    view()->setBackgroundColor(platform::Color::rgb(246, 246, 246));
    if (auto navigation = navigationController()) {
        navigation->navigationBar().setTitleFont(platform::Font::system(19));
        navigation->navigationBar().setTitleColor(platform::Color::whiteColor());
    }
    if (auto frame = backgroundImage.lock()) {
        frame->layer().setBorderWidth(0.5);
        frame->layer().setBorderColor(kLightGrey);
    }
}

void NotVerificateWechatController::addLongPressGestureToCodeimage() {
    auto code = codeImage.lock();
    if (!code) return;
    auto press = std::make_shared<platform::LongPressGestureRecognizer>();
    press->addTarget(std::static_pointer_cast<NotVerificateWechatController>(shared_from_this()),
                     &NotVerificateWechatController::longPress, "longPress:");
    code->addGestureRecognizer(press);
}

void NotVerificateWechatController::startHttpRequest() {
    RequestParameters parameters{{"app", "pelvar"}};
    std::weak_ptr<NotVerificateWechatController> weak =
        std::static_pointer_cast<NotVerificateWechatController>(shared_from_this());
    NetworkUtil::httpRequest<DictionaryDataModel>(
        "POST", Settings::current().accountAddress("/api/common/share"), &parameters, false, true, true,
        [weak](std::shared_ptr<DictionaryDataModel> reply) {
            auto page = weak.lock();
            // A reply that arrives after the page has closed is dropped.
            if (!reply || !page) return;
            const std::string address = textOf(reply->data, "wechat_qrimg");
            // An empty or missing address leaves the image blank.
            if (auto code = page->codeImage.lock(); code && !address.empty()) {
                platform::ImageLoader::shared().loadImage(*code, address);
            }
            const std::string accountTip = textOf(reply->data, "wechat_account_tip");
            const std::string bindTip = textOf(reply->data, "wechat_bind_tip");
            // The labels are set on the main run loop. The page is looked up again there, since it
            // may have closed in the meantime.
            platform::RunLoop::main().post([weak, accountTip, bindTip] {
                auto later = weak.lock();
                if (!later) return;
                if (auto label = later->firstLabel.lock()) label->setText(accountTip);
                if (auto label = later->secondLabel.lock()) label->setText(bindTip);
            });
        },
        [](const NetworkFailure&) { platform::BusyIndicator::shared().showError(kRequestFailedText); });
}

void NotVerificateWechatController::longPress(platform::GestureRecognizer& recognizer) {
    // A long press reports several states; only Began shows the alert, so one press gives one
    // alert.
    if (recognizer.state() != platform::GestureState::Began) return;
    auto alert = std::make_shared<platform::AlertView>(
        "", kSaveQrQuestion, std::static_pointer_cast<platform::AlertViewDelegate>(
                                 std::static_pointer_cast<NotVerificateWechatController>(shared_from_this())),
        std::string("取消"), std::vector<std::string>{"确定"});
    alert->show();
}

void NotVerificateWechatController::alertViewClickedButton(platform::AlertView&, long buttonIndex) {
    // Only button index 1 saves; any other index, including cancel, does nothing.
    if (buttonIndex != 1) return;
    if (auto code = codeImage.lock()) saveCodeimageToAlbum(*code);
}

void NotVerificateWechatController::saveCodeimageToAlbum(platform::ImageView& imageView) {
    std::weak_ptr<NotVerificateWechatController> weak =
        std::static_pointer_cast<NotVerificateWechatController>(shared_from_this());
    // Renders the image view at scale 1 and saves the result.
    platform::PhotoAlbum::shared().writeImage(platform::renderedImage(imageView, 1.0),
                                              [weak](std::optional<platform::PhotoAlbumError> error) {
                                                  // The completion reaches the page only while the
                                                  // page still exists.
                                                  if (auto page = weak.lock()) page->imageDidFinishSaving(error);
                                              });
}

void NotVerificateWechatController::imageDidFinishSaving(const std::optional<platform::PhotoAlbumError>& error) {
    // A failed save shows nothing.
    if (!error) platform::BriefText::show("保存成功", nullptr, kSavedTextDuration);
}

}  // namespace pelvar

#pragma once
// How to bind WeChat: the QR picture and the two tips that the account
// service supplies; a long press on the picture offers to save it to the
// photo album.

#include <memory>
#include <optional>

#include "platform/kit/photo_album.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/gesture_recognizer.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/view_controller.h"

namespace pelvar {

inline constexpr const char* kSaveQrQuestion = "是否确认保存图片?";

class NotVerificateWechatController : public platform::ViewController, public platform::AlertViewDelegate {
public:
    NotVerificateWechatController();
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void setUpUI();
    void addLongPressGestureToCodeimage();
    // The share-content request with the WeChat keys.
    void startHttpRequest();
    void longPress(platform::GestureRecognizer& recognizer);
    void alertViewClickedButton(platform::AlertView& alert, long buttonIndex) override;
    void saveCodeimageToAlbum(platform::ImageView& imageView);
    // The photo album's completion.
    void imageDidFinishSaving(const std::optional<platform::PhotoAlbumError>& error);

    std::weak_ptr<platform::ImageView> codeImage;
    std::weak_ptr<platform::View> backgroundImage;
    std::weak_ptr<platform::Label> firstLabel;
    std::weak_ptr<platform::Label> secondLabel;
};

}  // namespace pelvar

// The profile page's avatar: the source sheet, the picker with the camera
// checks, and the upload of the chosen picture.

#include "core/global_info.h"
#include "core/messages/unread_flags.h"
#include "core/models/dictionary_data_model.h"
#include "core/models/login_information_model.h"
#include "core/network_util.h"
#include "core/settings.h"
#include "personal/profile/personal_information_view_controller.h"
#include "personal/profile/upright_image.h"
#include "platform/kit/brief_text.h"
#include "platform/kit/busy_indicator.h"
#include "platform/kit/image_codec.h"
#include "platform/kit/camera_access.h"
#include "platform/kit/image_loader.h"
#include "platform/runloop/run_loop.h"

namespace pelvar {
namespace {

constexpr double kJpegQuality = 0.2;
constexpr double kUploadedTextDuration = 0.5;

}  // namespace

void PersonalInformationViewController::actionSheetClickedButton(platform::ActionSheet& sheet, long buttonIndex) {
    const auto& titles = sheet.buttonTitles();
    if (buttonIndex < 0 || static_cast<std::size_t>(buttonIndex) >= titles.size()) return;
    const std::string& title = titles[static_cast<std::size_t>(buttonIndex)];
    if (title == kTakePhotoTitle) chooseImage(true);
    else if (title == kPickFromLibraryTitle) chooseImage(false);
}

void PersonalInformationViewController::chooseImage(bool camera) {
    using platform::CameraAuthorization;
    using platform::ImagePickerSourceType;
    if (!camera) {
        presentPicker(ImagePickerSourceType::PhotoLibrary);
        return;
    }
    if (!platform::ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::Camera)) {
        auto alert = std::make_shared<platform::AlertView>("", kNoCameraText, std::weak_ptr<platform::AlertViewDelegate>(),
                                                           std::string("确定"), std::vector<std::string>{});
        alert->show();
        return;
    }
    auto& access = platform::CameraAccess::shared();
    switch (access.authorizationStatus()) {
        case CameraAuthorization::NotDetermined: {
            std::weak_ptr<PersonalInformationViewController> weak = self();
            // The answer may come on any thread: it goes back to the main loop
            // taken here, on the main thread, never read from that thread.
            std::shared_ptr<platform::RunLoop> mainLoop = platform::RunLoop::mainShared();
            access.requestAccess([weak, mainLoop](bool granted) {
                mainLoop->post([weak, granted] {
                    auto page = weak.lock();
                    if (!page) return;
                    if (granted) page->presentPicker(ImagePickerSourceType::Camera);
                    else platform::BusyIndicator::shared().showError(kNoCameraPermissionText);
                });
            });
            break;
        }
        case CameraAuthorization::Authorized:
            presentPicker(ImagePickerSourceType::Camera);
            break;
        case CameraAuthorization::Restricted:
        case CameraAuthorization::Denied:
            platform::BusyIndicator::shared().showError(kNoCameraPermissionText);
            break;
    }
}

void PersonalInformationViewController::presentPicker(platform::ImagePickerSourceType source) {
    pickingFor_ = loggedInAccountId().value_or("");
    auto picker = std::make_shared<platform::ImagePickerController>();
    picker->setAllowsEditing(true);
    picker->setSourceType(source);
    picker->setDelegate(std::static_pointer_cast<platform::ImagePickerControllerDelegate>(self()));
    presentViewController(picker, true);
}

void PersonalInformationViewController::imagePickerDidFinishPicking(platform::ImagePickerController& picker,
                                                                    const platform::PickedMedia& info) {
    auto keep = picker.shared_from_this();
    picker.dismissViewController(true);
    const auto& picture = info.editedImage ? info.editedImage : info.originalImage;
    if (info.mediaType == platform::kMediaTypeImage && picture) uploadFace(*picture);
}

void PersonalInformationViewController::imagePickerDidCancel(platform::ImagePickerController& picker) {
    picker.dismissViewController(true);
}

platform::Image PersonalInformationViewController::fixOrientation(const platform::OrientedImage& image) {
    return uprightImage(image);
}

void PersonalInformationViewController::uploadFace(const platform::OrientedImage& image) {
    // A picture chosen while another is on its way is not sent: the one
    // under way decides what the page shows.
    auto ticket = UserActions::begin(UserAction::avatarUpload);
    if (!ticket) return;
    const platform::Image upright = fixOrientation(image);
    auto pixels = upright.pixels();
    if (!pixels) return;  // nothing that could be sent
    auto jpeg = platform::codec::encodeJpeg(*pixels, kJpegQuality);
    if (!jpeg) return;
    // For the account that picked the picture, even when it has logged out
    // meanwhile: the services decide; never for another account.
    RequestParameters parameters{{"uid", pickingFor_}};
    std::weak_ptr<PersonalInformationViewController> weak = self();
    const platform::Image picked = image.image;
    NetworkUtil::upload<DictionaryDataModel>(
        Settings::current().accountAddress("/api/user/upload_face"), &parameters, "img", "image/jpeg", *jpeg, "jpeg",
        true, true, false,
        [weak, picked](std::shared_ptr<DictionaryDataModel> reply) {
            if (!reply) return;
            auto page = weak.lock();
            if (page) platform::BriefText::show(kUploadSucceededText, page->view(), kUploadedTextDuration);
            // The avatar address stays; the cache answers it with the new
            // picture. Cached before the me page is told, since its redraw
            // reads the cache at once.
            auto account = GlobalInfo::getInstance().loginInformationModel();
            const std::string address = account ? account->headimgurl.textOr() : std::string();
            if (!address.empty()) platform::ImageLoader::shared().store(picked, address, true);
            platform::NotificationCenter::defaultCenter().post(kReLoadPersonalViewNotification);
            if (!page) return;
            if (auto table = page->tableView.lock()) {
                table->reloadRows({platform::IndexPath{0, 0}}, platform::TableViewRowAnimation::Fade);
            }
        },
        [](const NetworkFailure&) {}, ReplyRules::forAction(std::move(ticket)).onBehalfOf(pickingFor_));
}

}  // namespace pelvar

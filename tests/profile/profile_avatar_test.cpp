// The avatar row: the source sheet, the camera's checks, the picker, the
// upload, and the upright copy of a turned picture.
#include <condition_variable>
#include <mutex>

#include "core/models/login_information_model.h"
#include "personal/profile/upright_image.h"
#include "platform/kit/camera_access.h"
#include "platform/kit/image_loader.h"
#include "profile_fixture.h"
#include "services/faults.h"

namespace pelvar::profile_testing {
namespace {

using platform::CameraAccess;
using platform::CameraAuthorization;
using platform::ImageOrientation;

// A picture of w x h pixels whose pixel (x, y) has red x and green y.
platform::Image gradient(int w, int h) {
    // Each pixel is four RGBA bytes, with rows from top to bottom. A coordinate times 40 fits a
    // byte up to 6, since 6 * 40 = 240 while 7 * 40 = 280 does not fit, so origin can read back
    // coordinates only up to 6.
    platform::Bitmap bitmap;
    bitmap.width = w;
    bitmap.height = h;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            bitmap.rgba.insert(bitmap.rgba.end(), {static_cast<std::uint8_t>(x * 40), static_cast<std::uint8_t>(y * 40),
                                                   0, 255});
        }
    }
    return platform::Image::fromBitmap(std::move(bitmap));
}

// The (x, y) that pixel (col, row) of the picture came from, read back from its colour.
std::pair<int, int> origin(const platform::Image& image, int col, int row) {
    auto pixels = image.pixels();
    // The byte offset of a pixel is (row * width + col) * 4. For pixel (1, 1) of a 3-wide picture
    // that is (1 * 3 + 1) * 4 = 16. Its red and green bytes divided by 40 give back x and y.
    const std::size_t at = (static_cast<std::size_t>(row) * pixels->width + col) * 4;
    return {pixels->rgba[at] / 40, pixels->rgba[at + 1] / 40};
}

class AvatarTest : public ProfileTest {
protected:
    // Tapping row 0 of section 0 opens the source sheet. The frontmost alert is cast to
    // ActionSheet, which gives null if it is some other kind.
    std::shared_ptr<platform::ActionSheet> openSheet(PersonalInformationViewController& profile) {
        tapProfileRow(profile, 0, 0);
        return std::dynamic_pointer_cast<platform::ActionSheet>(platform::AlertView::frontmost());
    }
    std::shared_ptr<platform::ImagePickerController> picker() {
        // Whatever the tab controller presents, cast to an image picker; null when nothing is
        // presented or it is something else.
        return std::dynamic_pointer_cast<platform::ImagePickerController>(tabs()->presentedViewController());
    }
    std::shared_ptr<platform::ImagePickerController> choose(PersonalInformationViewController& profile,
                                                         const std::string& button) {
        // Opens the sheet, taps the named button and calls pass() before looking for a presented
        // picker; null if no sheet opened.
        auto sheet = openSheet(profile);
        if (!sheet) return nullptr;
        sheet->tapButton(button);
        pass();
        return picker();
    }
};

// The sheet has an empty title and three buttons in this order, with 取消 last, and is shown in the
// profile's view. Tapping 取消 presents no picker.
TEST_F(AvatarTest, TheSheetOffersCameraAndLibrary) {
    auto profile = openProfile();
    ASSERT_TRUE(profile);
    auto sheet = openSheet(*profile);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title(), "");
    EXPECT_EQ(sheet->buttonTitles(), (std::vector<std::string>{"拍照", "从手机相册选取", "取消"}));
    EXPECT_EQ(sheet->shownInView(), profile->view());
    sheet->tapButton("取消");
    pass();
    EXPECT_FALSE(picker());
}

// Picking a library photo uploads it and posts one reload notification. The avatar address in the
// login model stays the same, but the image cache holds the picked picture under that address, so
// the row's image view shows it.
TEST_F(AvatarTest, LibraryPickerUploadsAndCacheAnswersOldAddress) {
    auto profile = openProfile();
    ASSERT_TRUE(profile);
    const std::string address = GlobalInfo::getInstance().loginInformationModel()->headimgurl.textOr();
    ASSERT_FALSE(address.empty());
    auto chosen = choose(*profile, "从手机相册选取");
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->sourceType(), platform::ImagePickerSourceType::PhotoLibrary);
    EXPECT_TRUE(chosen->allowsEditing());
    int redraws = 0;
    auto observation = platform::NotificationCenter::defaultCenter().addObserver(
        kReLoadPersonalViewNotification, [&](const platform::Notification&) { ++redraws; });
    // An 8 x 6 picture with orientation Right stands upright as 6 x 8, which is the size the
    // decoded upload must have.
    const platform::Image picture = gradient(8, 6);
    ASSERT_TRUE(chosen->pick({picture, ImageOrientation::Right}));
    pass();
    EXPECT_FALSE(picker());
    EXPECT_TRUE(briefTextShown(kUploadSucceededText));
    EXPECT_EQ(redraws, 1);
    // The picture as it came from the picker answers the unchanged address.
    EXPECT_EQ(GlobalInfo::getInstance().loginInformationModel()->headimgurl.textOr(), address);
    auto cached = platform::ImageLoader::shared().cachedImage(address);
    ASSERT_TRUE(cached);
    EXPECT_EQ(*cached, picture);
    auto avatar = std::dynamic_pointer_cast<platform::ImageView>(
        profile->tableView.lock()->cellForRow({0, 0})->contentView().viewWithTag(kInformationAvatarTag));
    ASSERT_TRUE(avatar);
    pass();
    ASSERT_TRUE(avatar->image());
    EXPECT_EQ(*avatar->image(), picture);
    EXPECT_EQ(avatar->layer().cornerRadius(), 15);
    // The upload: an upright JPEG in the part "img", for the account.
    auto upload = stand.control().lastRequest("/api/user/upload_face");
    ASSERT_TRUE(upload);
    EXPECT_EQ(upload->params.at("uid"), "10001");
    ASSERT_EQ(upload->parts.size(), 1u);
    EXPECT_EQ(upload->parts[0].name, "img");
    EXPECT_EQ(upload->parts[0].contentType, "image/jpeg");
    EXPECT_TRUE(upload->parts[0].filename.ends_with(".jpeg"));
    // The part's bytes are decoded back to a bitmap to check that they were turned upright before
    // sending.
    auto sent = platform::codec::decode(platform::Bytes(upload->parts[0].content.begin(), upload->parts[0].content.end()));
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->width, 6);
    EXPECT_EQ(sent->height, 8);
    // The service serves the new picture at the account's new address.
    auto account = stand.control().userByPhone(services::demo::kFirstPhone);
    ASSERT_TRUE(account);
    EXPECT_NE(account->headimgurl, address);
    std::optional<platform::Image> served;
    // The callback stores the image, and it is read after settle().
    platform::ImageLoader::shared().load(account->headimgurl, [&](std::optional<platform::Image> image) { served = image; });
    settle();
    ASSERT_TRUE(served);
    EXPECT_EQ(served->size().width, 6);
}

TEST_F(AvatarTest, AFailedUploadChangesNothing) {
    auto profile = openProfile();
    ASSERT_TRUE(profile);
    const std::string address = GlobalInfo::getInstance().loginInformationModel()->headimgurl.textOr();
    // before is an optional, so this covers a cached image and no image alike.
    const auto before = platform::ImageLoader::shared().cachedImage(address);
    // A 400 reply to the upload must show no success text and leave the cache entry for the old
    // address as it was.
    stand.control().setFault("/api/user/upload_face", services::Fault::replyCode(400, "图片太大"));
    auto chosen = choose(*profile, "从手机相册选取");
    ASSERT_TRUE(chosen);
    ASSERT_TRUE(chosen->pick({gradient(4, 4), ImageOrientation::Up}));
    pass();
    EXPECT_FALSE(briefTextShown(kUploadSucceededText));
    EXPECT_EQ(platform::ImageLoader::shared().cachedImage(address), before);
}

TEST_F(AvatarTest, AnEmptyAvatarAddressStaysOnThePlaceholder) {
    // With an empty avatar address, the upload still succeeds and the row keeps the placeholder
    // image nologinface_icon.
    GlobalInfo::getInstance().loginInformationModel()->headimgurl = "";
    auto profile = openProfile();
    ASSERT_TRUE(profile);
    auto chosen = choose(*profile, "从手机相册选取");
    ASSERT_TRUE(chosen);
    ASSERT_TRUE(chosen->pick({gradient(4, 4), ImageOrientation::Up}));
    pass();
    EXPECT_TRUE(briefTextShown(kUploadSucceededText));
    auto avatar = std::dynamic_pointer_cast<platform::ImageView>(
        profile->tableView.lock()->cellForRow({0, 0})->contentView().viewWithTag(kInformationAvatarTag));
    ASSERT_TRUE(avatar && avatar->image());
    EXPECT_EQ(avatar->image()->name(), "nologinface_icon");
}

TEST_F(AvatarTest, CancellingThePickerSendsNothing) {
    auto profile = openProfile();
    ASSERT_TRUE(profile);
    auto chosen = choose(*profile, "从手机相册选取");
    ASSERT_TRUE(chosen);
    // Cancelling closes the picker, and no request reaches the upload path.
    ASSERT_TRUE(chosen->cancel());
    pass();
    EXPECT_FALSE(picker());
    EXPECT_EQ(requestsTo("/api/user/upload_face"), 0u);
}

// Each row sets whether the device has a camera, the authorization status and the answer to the
// permission prompt, then taps 拍照. No camera gives an alert. Denied, Restricted, or a refusal
// while NotDetermined gives the busy indicator's error text. Authorized, or consent while
// NotDetermined, opens the camera picker.
TEST_F(AvatarTest, TheCameraNeedsADeviceCameraAndThePermission) {
    struct Case {
        bool available;
        CameraAuthorization status;
        bool answer;
        bool pickerShown;
        std::string alert;
        std::string error;
    };
    const std::vector<Case> cases{
        {false, CameraAuthorization::Authorized, true, false, kNoCameraText, ""},
        {true, CameraAuthorization::Authorized, true, true, "", ""},
        {true, CameraAuthorization::Denied, true, false, "", kNoCameraPermissionText},
        {true, CameraAuthorization::Restricted, true, false, "", kNoCameraPermissionText},
        {true, CameraAuthorization::NotDetermined, true, true, "", ""},
        {true, CameraAuthorization::NotDetermined, false, false, "", kNoCameraPermissionText},
    };
    auto profile = openProfile();
    ASSERT_TRUE(profile);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        // The indicator is dismissed first, so an error left from the previous row is not read as
        // this row's.
        platform::BusyIndicator::shared().dismiss();
        auto& access = CameraAccess::shared();
        access.setCameraAvailable(c.available);
        access.setAuthorizationStatus(c.status);
        access.setAnswerWhenAsked(c.answer);
        auto chosen = choose(*profile, "拍照");
        // The answer to a permission request comes through the background queue, so the queue is
        // drained and the loop settled before the picker is checked.
        platform::BackgroundQueue::shared().drain();
        settle();
        // choose looked for the picker before the answer came in, so it is looked up again.
        chosen = picker();
        EXPECT_EQ(static_cast<bool>(chosen), c.pickerShown);
        if (chosen) {
            EXPECT_EQ(chosen->sourceType(), platform::ImagePickerSourceType::Camera);
            chosen->cancel();
            pass();
        }
        auto alert = platform::AlertView::frontmost();
        EXPECT_EQ(alert ? alert->message() : std::string(), c.alert);
        if (alert) {
            EXPECT_EQ(alert->buttonTitles(), std::vector<std::string>{"确定"});
            // Tapping the one button closes the alert, so it is not frontmost when the next row
            // opens its sheet.
            alert->tapButton("确定");
        }
        if (!c.error.empty()) {
            EXPECT_TRUE(platform::BusyIndicator::shared().isError());
            EXPECT_EQ(platform::BusyIndicator::shared().text(), c.error);
        }
    }
}

// The permission request is made while one main loop is current. That loop is then replaced, and
// the answer must be delivered to the loop that asked, not to the new one.
TEST_F(AvatarTest, CameraAnswerReachesTheLoopThatAsked) {
    auto profile = openProfile();
    ASSERT_TRUE(profile);
    auto& access = CameraAccess::shared();
    access.setAuthorizationStatus(CameraAuthorization::NotDetermined);
    access.setAnswerWhenAsked(true);
    auto sheet = openSheet(*profile);
    ASSERT_TRUE(sheet);
    // The answer is held on the background queue while the main loop is
    // replaced, as a test replaces it.
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    // This task waits until release is set, so the background queue holds the answer until after
    // the main loop has been replaced.
    platform::BackgroundQueue::shared().async([&] {
        std::unique_lock lock(mutex);
        released.wait(lock, [&] { return release; });
    });
    sheet->tapButton("拍照");
    // The asking loop is kept so that it can still be run after resetMainVirtual replaces the main
    // loop.
    const std::shared_ptr<platform::RunLoop> asking = platform::RunLoop::mainShared();
    platform::RunLoop::resetMainVirtual();
    {
        // release is set under the mutex before notify_all, so the waiting task cannot miss the
        // change.
        std::lock_guard guard(mutex);
        release = true;
    }
    released.notify_all();
    platform::BackgroundQueue::shared().drain();
    platform::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(picker());  // nothing reached the new loop
    asking->runUntilIdle();
    ASSERT_TRUE(picker());
    EXPECT_EQ(picker()->sourceType(), platform::ImagePickerSourceType::Camera);
}

// Each row gives an orientation, the upright size, and which stored pixel appears at the upright
// top-left and top-right corners. For Right, the 3 x 2 picture stands 2 x 3, and its top-left
// shows stored (0, 1): the bottom-left pixel, turned clockwise to the top.
TEST(UprightImage, EveryOrientationTurnsBackUpright) {
    // A 3 x 2 picture; expected: the stored pixel each corner of the upright picture shows.
    const platform::Image stored = gradient(3, 2);
    struct Case {
        ImageOrientation orientation;
        int width, height;
        std::pair<int, int> topLeft, topRight;
    };
    const std::vector<Case> cases{
        {ImageOrientation::Up, 3, 2, {0, 0}, {2, 0}},
        {ImageOrientation::Down, 3, 2, {2, 1}, {0, 1}},
        {ImageOrientation::Left, 2, 3, {2, 0}, {2, 1}},
        {ImageOrientation::Right, 2, 3, {0, 1}, {0, 0}},
        {ImageOrientation::UpMirrored, 3, 2, {2, 0}, {0, 0}},
        {ImageOrientation::DownMirrored, 3, 2, {0, 1}, {2, 1}},
        {ImageOrientation::LeftMirrored, 2, 3, {0, 0}, {0, 1}},
        {ImageOrientation::RightMirrored, 2, 3, {2, 1}, {2, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.orientation));
        const platform::OrientedImage picture{stored, c.orientation};
        // size() already reports the upright width before any pixels are turned.
        EXPECT_EQ(picture.size().width, c.width);
        const platform::Image upright = PersonalInformationViewController::fixOrientation(picture);
        auto pixels = upright.pixels();
        ASSERT_TRUE(pixels);
        ASSERT_EQ(pixels->width, c.width);
        ASSERT_EQ(pixels->height, c.height);
        EXPECT_EQ(origin(upright, 0, 0), c.topLeft);
        EXPECT_EQ(origin(upright, c.width - 1, 0), c.topRight);
    }
    // A picture without pixels stays as it is.
    const auto named = platform::Image::named("nologinface_icon");
    // A named image with no pixels comes back equal, even with orientation Left.
    EXPECT_EQ(PersonalInformationViewController::fixOrientation({named, ImageOrientation::Left}), named);
}

}  // namespace
}  // namespace pelvar::profile_testing

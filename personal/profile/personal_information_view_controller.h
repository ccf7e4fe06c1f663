#pragma once
// The profile page: the avatar, the nickname and the sex, then the password,
// the phone number and the WeChat and Alipay payout bindings, each row
// leading to its editor or binding screen. It fetches the account's profile
// extension on load and keeps it as the global state's profile record. The
// avatar row takes a photo or picks one from the library and uploads it.

#include <memory>
#include <string>

#include "platform/foundation/notification_center.h"
#include "platform/kit/image_picker_controller.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"

namespace pelvar {

inline constexpr const char* kInformationFaceImageCellIdentifier = "InformationFaceImageCellIdentifier";
inline constexpr const char* kInformationCommonCellIdentifier = "InformationCommonCellIdentifier";
// The avatar view in the avatar row's content view.
inline constexpr int kInformationAvatarTag = 101;
inline constexpr const char* kTakePhotoTitle = "拍照";
inline constexpr const char* kPickFromLibraryTitle = "从手机相册选取";
inline constexpr const char* kNoCameraText = "设备不支持照相功能！";
inline constexpr const char* kNoCameraPermissionText = "没有得到相机的使用权限 请到 隐私 -> 相机 -> Pelvar 打开权限";
inline constexpr const char* kUploadSucceededText = "图片上传成功";

class PersonalInformationViewController : public platform::ViewController,
                                          public platform::TableViewDataSource,
                                          public platform::TableViewDelegate,
                                          public platform::ActionSheetDelegate,
                                          public platform::ImagePickerControllerDelegate {
public:
    PersonalInformationViewController();
    ~PersonalInformationViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    // The profile request.
    void loadData();
    void reLoadTableView();
    // The avatar view of the avatar row: rounded, loading the login record's avatar address.
    void setCellImage(platform::TableViewCell& cell);
    // Opens the picker: the camera (true) or the photo library (false).
    void chooseImage(bool camera);
    // Uploads the picture as the new avatar.
    void uploadFace(const platform::OrientedImage& image);
    static platform::Image fixOrientation(const platform::OrientedImage& image);

    // Table.
    long numberOfSections(platform::TableView& table) override;
    long numberOfRows(platform::TableView& table, long section) override;
    std::shared_ptr<platform::TableViewCell> cellForRow(platform::TableView& table, platform::IndexPath indexPath) override;
    std::optional<double> heightForRow(platform::TableView& table, platform::IndexPath indexPath) override;
    std::optional<double> heightForHeader(platform::TableView& table, long section) override;
    std::optional<double> heightForFooter(platform::TableView& table, long section) override;
    void didSelectRow(platform::TableView& table, platform::IndexPath indexPath) override;

    // The avatar source, by the button's title.
    void actionSheetClickedButton(platform::ActionSheet& sheet, long buttonIndex) override;
    void imagePickerDidFinishPicking(platform::ImagePickerController& picker, const platform::PickedMedia& info) override;
    void imagePickerDidCancel(platform::ImagePickerController& picker) override;

    std::weak_ptr<platform::TableView> tableView;

private:
    std::shared_ptr<PersonalInformationViewController> self();
    void presentPicker(platform::ImagePickerSourceType source);

    platform::Observation reloadObservation_;
    // The account logged in when the picker opened ("" for nobody): the
    // picture it gives is uploaded for that account.
    std::string pickingFor_;
};

}  // namespace pelvar

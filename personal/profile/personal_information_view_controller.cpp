// The profile page: its table, the profile request and the row taps.

#include "personal/profile/personal_information_view_controller.h"

#include <limits>

#include "core/global_info.h"
#include "core/models/dictionary_data_model.h"
#include "core/models/login_information_model.h"
#include "core/models/personal_information_model.h"
#include "core/network_util.h"
#include "core/scene_names.h"
#include "core/settings.h"
#include "core/ui/greys.h"
#include "personal/profile/profile_notifications.h"
#include "platform/kit/image_loader.h"
#include "platform/records/json_mapping.h"
#include "platform/ui/image_view.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen.h"
#include "platform/ui/storyboard.h"

namespace pelvar {
namespace {

// Every row is this height, the avatar row included, which its 30-point avatar at y 7.5 fills with
// equal margins above and below (7.5 + 30 + 7.5 = 45).
constexpr double kRowHeight = 45;
constexpr double kHeaderHeight = 12;
// This is the smallest positive double, not zero, so each section ends with a footer of
// practically no height.
constexpr double kNoFooter = std::numeric_limits<double>::min();
constexpr double kAvatarCornerRadius = 15;
constexpr const char* kNoLoginFace = "nologinface_icon";

const platform::Color kTextColor = kDarkGrey;
const platform::Color kDetailColor = kLightGrey;

// Reads one field of the login record through a member pointer, such as
// `&LoginInformationModel::phone`. It gives an empty string while nobody is logged in, so the
// request and the rows never dereference a missing record.
std::string loginText(platform::Value LoginInformationModel::*field) {
    auto login = GlobalInfo::getInstance().loginInformationModel();
    return login ? ((*login).*field).textOr() : std::string();
}

// Creates and stores an empty profile record when the global state has none, so the rows can read
// fields before the first reply arrives.
std::shared_ptr<PersonalInformationModel> profile() {
    auto& global = GlobalInfo::getInstance();
    if (!global.personalInformationModel()) global.setPersonalInformationModel(std::make_shared<PersonalInformationModel>());
    return global.personalInformationModel();
}

// A value that is not text never matches. So `bindingText` shows a missing or non-text status as
// bound, and only the text "0" reads as unbound.
bool isExactly(const platform::Value& value, const char* text) { return value.isText() && *value.text() == text; }

std::string bindingText(const platform::Value& status) { return isExactly(status, "0") ? "未绑定" : "已绑定"; }

// The avatar sits 40 points from the right edge. On a 375-point screen its frame starts at x = 375
// - 40 - 30 = 305. The tag lets `setCellImage` find it again in a reused cell.
std::shared_ptr<platform::TableViewCell> makeAvatarCell() {
    auto cell = std::make_shared<platform::TableViewCell>(platform::TableViewCellStyle::Default,
                                                          kInformationFaceImageCellIdentifier);
    const double width = platform::Screen::main().size().width;
    auto avatar = std::make_shared<platform::ImageView>(platform::Rect(width - 40 - 30, 7.5, 30, 30));
    avatar->setTag(kInformationAvatarTag);
    avatar->setName("avatar");
    cell->contentView().addSubview(avatar);
    return cell;
}

}  // namespace

PersonalInformationViewController::PersonalInformationViewController() {
    setExtendsUnderTopBar(false);
    setTitle("个人资料");
}

PersonalInformationViewController::~PersonalInformationViewController() = default;

// Casts the shared owner of this controller to its own type, so it can be handed to the table, the
// notification handler and the action sheet.
std::shared_ptr<PersonalInformationViewController> PersonalInformationViewController::self() {
    return std::static_pointer_cast<PersonalInformationViewController>(shared_from_this());
}

void PersonalInformationViewController::loadView() {
    platform::ViewController::loadView();
    auto root = view();
    root->setBackgroundColor(platform::Color::rgb(240, 240, 240));
    const platform::Size screen = platform::Screen::main().size();
    // The table is as wide as the screen and 64 points shorter than it.
    auto table = std::make_shared<platform::TableView>(platform::Rect(0, 0, screen.width, screen.height - 64),
                                                       platform::TableViewStyle::Grouped);
    table->setName("tableView");
    table->registerCell(kInformationFaceImageCellIdentifier, makeAvatarCell);
    // Value1 cells carry the detail label that `cellForRow` fills on the right.
    table->registerCell(kInformationCommonCellIdentifier, [] {
        return std::make_shared<platform::TableViewCell>(platform::TableViewCellStyle::Value1,
                                                         kInformationCommonCellIdentifier);
    });
    table->setDataSource(self());
    table->setDelegate(std::static_pointer_cast<platform::TableViewDelegate>(self()));
    root->addSubview(table);
    // Only a weak reference is kept; the root view holds the table.
    tableView = table;
}

void PersonalInformationViewController::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    // The request starts before the observer is added, and its reply redraws the table by itself.
    loadData();
    // The handler holds the page weakly, so the notification center never keeps a closed page
    // alive. The observation lives in `reloadObservation_` as long as the controller does.
    std::weak_ptr<PersonalInformationViewController> weak = self();
    reloadObservation_ = platform::NotificationCenter::defaultCenter().addObserver(
        kReLoadPersonalInformationViewNotification, [weak](const platform::Notification&) {
            if (auto page = weak.lock()) page->reLoadTableView();
        });
}

void PersonalInformationViewController::viewDidAppear(bool animated) {
    platform::ViewController::viewDidAppear(animated);
    // Redraws each time the page returns, so a change made on a pushed editor shows without a new
    // request.
    reLoadTableView();
}

void PersonalInformationViewController::reLoadTableView() {
    if (auto table = tableView.lock()) table->reloadData();
}

void PersonalInformationViewController::loadData() {
    // With no login the uid is sent as an empty string.
    RequestParameters parameters{{"uid", loginText(&LoginInformationModel::id)}};
    std::weak_ptr<PersonalInformationViewController> weak = self();
    // A failed request is ignored, and the table keeps showing the record it already has.
    NetworkUtil::httpRequest<DictionaryDataModel>(
        "POST", Settings::current().accountAddress("/api/user/ext_info"), &parameters, false, false, false,
        [weak](std::shared_ptr<DictionaryDataModel> reply) {
            // A reply without a profile object keeps the record we have.
            if (!reply || !reply->data.isDictionary()) return;
            // The reply replaces the whole global record and is persisted before the redraw. This
            // happens even when the page has closed, since only the redraw needs the page.
            auto record = platform::recordFromJson<PersonalInformationModel>(reply->data);
            auto& global = GlobalInfo::getInstance();
            global.setPersonalInformationModel(record);
            global.persistModel(record);
            if (auto page = weak.lock()) page->reLoadTableView();
        },
        [](const NetworkFailure&) {});
}

// Only the first subview carrying the avatar tag is used. If that view is not an image view,
// nothing is loaded, and a cell without the tag is left untouched.
void PersonalInformationViewController::setCellImage(platform::TableViewCell& cell) {
    for (const auto& subview : cell.contentView().subviews()) {
        if (subview->tag() != kInformationAvatarTag) continue;
        auto avatar = std::dynamic_pointer_cast<platform::ImageView>(subview);
        if (!avatar) return;
        avatar->layer().setCornerRadius(kAvatarCornerRadius);
        avatar->layer().setMasksToBounds(true);
        // The placeholder face shows until the login record's avatar address loads, and it stays
        // when that address is empty.
        platform::ImageLoader::shared().loadImage(*avatar, loginText(&LoginInformationModel::headimgurl),
                                                  platform::Image::named(kNoLoginFace));
        return;
    }
}

long PersonalInformationViewController::numberOfSections(platform::TableView&) { return 2; }

// Section 0 holds the avatar, the nickname and the sex; section 1 holds the password, the phone,
// WeChat and Alipay.
long PersonalInformationViewController::numberOfRows(platform::TableView&, long section) {
    return section == 0 ? 3 : 4;
}

std::shared_ptr<platform::TableViewCell> PersonalInformationViewController::cellForRow(platform::TableView& table,
                                                                                       platform::IndexPath indexPath) {
    if (indexPath.section == 0 && indexPath.row == 0) {
        auto cell = table.dequeueReusableCell(kInformationFaceImageCellIdentifier);
        // A null cell from the table is passed back unchanged.
        if (!cell) return cell;
        cell->textLabel().setText("头像");
        cell->textLabel().setFont(platform::Font::system(16));
        cell->textLabel().setTextColor(kTextColor);
        cell->textLabel().setBackgroundColor(platform::Color::clear());
        setCellImage(*cell);
        return cell;
    }
    // Each row but the avatar shares one cell type, so the labels are set in full on every call.
    auto cell = table.dequeueReusableCell(kInformationCommonCellIdentifier);
    if (!cell) return cell;
    const auto record = profile();
    std::string text;
    std::optional<std::string> detail;
    if (indexPath.section == 0 && indexPath.row == 1) {
        text = "昵称";
        // Only an empty text nickname shows as unset; any other value is shown through `textOr`.
        detail = isExactly(record->nickname, "") ? std::string("未设置") : record->nickname.textOr();
    } else if (indexPath.section == 0) {
        text = "性别";
        // Any sex value except the text "1", a missing one included, shows as female.
        detail = isExactly(record->sex, "1") ? "男" : "女";
    } else if (indexPath.row == 0) {
        text = "修改密码";
    } else if (indexPath.row == 1) {
        text = "手机号";
        detail = loginText(&LoginInformationModel::phone);
    } else if (indexPath.row == 2) {
        text = "微信";
        detail = bindingText(record->wechat_status);
    } else {
        text = "支付宝";
        detail = bindingText(record->zfb_status);
    }
    cell->textLabel().setText(text);
    cell->textLabel().setFont(platform::Font::system(16));
    cell->textLabel().setTextColor(kTextColor);
    // The password row has no detail, so the empty string clears the text a reused cell still
    // carries from another row.
    cell->detailTextLabel().setText(detail.value_or(""));
    cell->detailTextLabel().setFont(platform::Font::system(14));
    cell->detailTextLabel().setTextColor(kDetailColor);
    return cell;
}

std::optional<double> PersonalInformationViewController::heightForRow(platform::TableView&, platform::IndexPath) {
    return kRowHeight;
}

std::optional<double> PersonalInformationViewController::heightForHeader(platform::TableView&, long) {
    return kHeaderHeight;
}

std::optional<double> PersonalInformationViewController::heightForFooter(platform::TableView&, long) {
    return kNoFooter;
}

// The row is deselected at once, without animation, so no highlight remains when an editor is
// pushed.
void PersonalInformationViewController::didSelectRow(platform::TableView& table, platform::IndexPath indexPath) {
    table.deselectRow(indexPath, false);
    const auto record = profile();
    if (indexPath.section == 0) {
        switch (indexPath.row) {
            case 0: {
                // The action sheet offers the camera and the photo library. This controller is its
                // delegate and picks the source by the tapped button's title.
                auto sheet = std::make_shared<platform::ActionSheet>(
                    "", std::static_pointer_cast<platform::ActionSheetDelegate>(self()), std::string("取消"),
                    std::nullopt, std::vector<std::string>{kTakePhotoTitle, kPickFromLibraryTitle});
                sheet->showInView(view());
                break;
            }
            case 1: performSegue(kGotoNickNameSegue); break;
            // Row 2, and any row after it in section 0, opens the sex editor.
            default: performSegue(kGotoMotifySexSegue); break;
        }
        return;
    }
    switch (indexPath.row) {
        case 0: performSegue(kGotoMofityPasswordSegue); break;
        case 1: performSegue(kGotoBindPhoneSegue); break;
        case 2:
            // An unbound WeChat account gets the instructions scene pushed, not a segue. Nothing
            // happens when there is no navigation controller or the scene can't be made.
            if (isExactly(record->wechat_status, "0")) {
                auto howTo = platform::Storyboard::instantiateScene(kNotVerificateWechatScene);
                if (auto navigation = navigationController(); navigation && howTo) {
                    navigation->pushViewController(howTo, true);
                }
            } else {
                performSegue(kGotoMofityWeChatSegue);
            }
            break;
        default:
            // Rows from 3 on choose between binding and changing Alipay: binding only when the
            // status is the text "0".
            performSegue(isExactly(record->zfb_status, "0") ? kGotoBindAliPaySegue : kGotoMofityAliPaySegue);
            break;
    }
}

}  // namespace pelvar

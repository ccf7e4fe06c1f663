#pragma once
// The "me" page, root of the fourth tab: the account at the top, rows to the
// notification list, the feedback chat, the money guide, the
// customer-service chat, cache clearing and the about page, and a bottom
// row that logs out or opens the registration. Red dots mark the rows whose
// unread flag is set; the page redraws whenever the account or the flags
// change ("kReLoadPersonalViewNotification").

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "core/login/login_delegete.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"

namespace pelvar {

// Tags the page gives its red dots and its two confirmation alerts.
inline constexpr int kPersonalRedBadgeTag = 989;
inline constexpr int kClearCacheAlertTag = 888;
inline constexpr int kLogoutAlertTag = 767;

inline constexpr const char* kPersonalCommonCellIdentifier = "PersonalCommonCellIdentifier";
inline constexpr const char* kPersonalBottomIdentifier = "PersonalBottomIdentifier";
inline constexpr const char* kLogoutRowText = "退出登录";
inline constexpr const char* kRegisterRowText = "注册账号";

class PersonalViewController : public platform::ViewController,
                               public platform::TableViewDataSource,
                               public platform::TableViewDelegate,
                               public platform::AlertViewDelegate,
                               public LoginDelegete {
public:
    PersonalViewController();

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    // Redraws the table (the account or an unread flag changed).
    void reLoadTableView();
    void loginSuccess() override;
    void leaveAccountSuccess() override;

    // The red dot of a row: added at (120, 17), 10 x 10, or every one removed.
    void createRedBadgeInCell(platform::TableViewCell& cell);
    void deleteRedBadgeInCell(platform::TableViewCell& cell);

    // The application's caches folder and what it holds, in megabytes.
    static std::filesystem::path getCachePath();
    static float fileSizeAtPath(const std::filesystem::path& path);
    static float folderSizeAtPath(const std::filesystem::path& path);
    // Empties the image cache and the folder, then says so.
    static void clearCache(const std::filesystem::path& path);

    // The sign-in button of the top row.
    void clickSignButton();

    // Table.
    long numberOfSections(platform::TableView& table) override;
    long numberOfRows(platform::TableView& table, long section) override;
    std::shared_ptr<platform::TableViewCell> cellForRow(platform::TableView& table, platform::IndexPath indexPath) override;
    std::optional<double> heightForRow(platform::TableView& table, platform::IndexPath indexPath) override;
    std::optional<double> heightForHeader(platform::TableView& table, long section) override;
    std::optional<double> heightForFooter(platform::TableView& table, long section) override;
    void didSelectRow(platform::TableView& table, platform::IndexPath indexPath) override;

    // The two confirmations: only "确定" acts.
    void alertViewClickedButton(platform::AlertView& alert, long buttonIndex) override;

    // The sign-in asks for a login first; the chat gets its kind.
    bool shouldPerformSegue(const std::string& identifier, const std::any& sender) override;
    void prepareForSegue(platform::StoryboardSegue& segue, const std::any& sender) override;

    std::weak_ptr<platform::TableView> tableView;
    // The chat kind the next "GotoChatIdentifier" hands over (0 until a chat row is tapped).
    std::int64_t chatType = 0;

private:
    std::shared_ptr<PersonalViewController> self();
    void openRegistration();
    void askToClearCache();
    void askToLogOut();

    platform::Observation reloadObservation_;
};

}  // namespace pelvar

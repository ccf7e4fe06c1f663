#pragma once
// Wake friends: six fixed encouraging sentences, one of them chosen (the
// first from the start); the send button hands the chosen one to the
// content service, which delivers it to the invited friends, and its
// reply text shows briefly. The screen keeps nothing.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"

namespace pelvar {

inline constexpr const char* kWakeFriendsTitle = "选择一句话唤醒好友";
inline constexpr const char* kWakeHoursHint = "每天（9：00—22：00）可以发送消息唤醒好友";
inline constexpr std::array<const char*, 6> kWakeSentences = {
    "今天签到了吗？别忘了每日签到！",   "选适合自己朋友圈的内容转发，阅读更高！", "多邀请点好友是提高收入的最有效手段！",
    "祝财源滚滚，收入爆表，每天都提现！", "文章虽好，可不要忘了控制转发频率哦！",   "有问题找客服，我都打点过了！",
};

class OneMessageViewController : public platform::ViewController,
                                 public platform::TableViewDataSource,
                                 public platform::TableViewDelegate {
public:
    OneMessageViewController();

    void loadView() override;
    void viewDidLoad() override;

    // Storyboard action of the send button.
    void btnSendMessage(platform::Button& sender);
    // Sends the chosen sentence to the invited friends.
    void getMsgWake();
    // The list's footer: the hint on the sending hours.
    std::shared_ptr<platform::View> footView();

    long numberOfRows(platform::TableView& table, long section) override;
    std::shared_ptr<platform::TableViewCell> cellForRow(platform::TableView& table, platform::IndexPath indexPath) override;
    std::optional<double> heightForRow(platform::TableView& table, platform::IndexPath indexPath) override;
    void didSelectRow(platform::TableView& table, platform::IndexPath indexPath) override;

    std::int32_t level() const { return level_; }

    // Fields.
    std::shared_ptr<platform::TableView> oneMessageTableView;
    std::shared_ptr<platform::View> bottomView;
    std::shared_ptr<platform::Button> btnSendMessageButton;
    std::vector<std::string> oneMsgArr;
    std::string oneMsgStr;

    // How long the reply's text shows.
    static constexpr double kReplyTextSeconds = 0.5;

private:
    std::shared_ptr<OneMessageViewController> self();

    std::int32_t level_ = 0;
};

}  // namespace pelvar

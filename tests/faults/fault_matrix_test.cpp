// Every endpoint the screens use, driven from its screen as a person would
// (through the device shell's commands), against each fault the stand-in
// services can answer with: another code, a body that is no JSON, a wrong
// content type, an HTTP error status, a dropped connection and a reply held
// back while virtual time passes. Whatever the reply, nothing crashes, no
// busy indicator or touch lock is left on, and where the request failed
// nothing stored on the device has changed.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/application_device.h"
#include "app/settle.h"
#include "app/shell_session.h"
#include "platform/foundation/file_io.h"
#include "platform/foundation/sandbox.h"
#include "platform/kit/busy_indicator.h"
#include "platform/runloop/run_loop.h"
#include "services/seed.h"
#include "services/services.h"
#include "tests/support/app_device.h"
#include "tests/support/stand_in_services.h"

namespace pelvar {
namespace {

using Lines = std::vector<std::string>;

// 2027-03-10 10:00 (UTC+8): a weekday in the middle of a month.
constexpr double kStartTime = 1'804'644'000;

const Lines kSkipGuide = {"tap IntroductionView_skipBtn"};
const Lines kLogIn = {"tap IntroductionView_skipBtn",     "tab 3", "tap 登录/注册", "type thePhoneLabel 13800000001",
                      "type thePasswordLabel 123456", "tap clickLoginButton:", "alert 确定", "alert 确定"};

Lines operator+(Lines first, const Lines& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// One endpoint and how a person makes the screens send it: `setup` runs
// without faults (every line must work), `trigger` with the fault in place
// (it stops at the first line the screen no longer offers).
struct Endpoint {
    std::string path;
    Lines setup;
    Lines trigger;
    // The device's own change that does not wait for the reply (logging out
    // works without the network): stored records may change whatever the reply.
    bool changesDeviceRegardless = false;
};

void PrintTo(const Endpoint& endpoint, std::ostream* out) { *out << endpoint.path; }

std::string endpointName(const ::testing::TestParamInfo<Endpoint>& info) {
    std::string name = info.param.path.substr(std::string("/api/").size());
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

const std::vector<Endpoint>& endpoints() {
    static const std::vector<Endpoint> all = {
        // Account service.
        {"/api/user/login", kSkipGuide + Lines{"tab 3", "tap 登录/注册", "type thePhoneLabel 13800000001",
                                               "type thePasswordLabel 123456"},
         {"tap clickLoginButton:"}},
        {"/api/user/logout", kLogIn + Lines{"tab 3"}, {"tap 退出登录", "alert 确定"}, true},
        {"/api/user/get_code", kSkipGuide + Lines{"tab 1", "tap 注册", "type thePhoneLabel 13912345678"},
         {"tap 获取验证码"}},
        {"/api/user/do_reg",
         kSkipGuide + Lines{"tab 1", "tap 注册", "type thePhoneLabel 13912345678", "tap 获取验证码",
                            "type theVerifyLabel 666666", "type thePasswordLabel newcomer1"},
         {"tap clickRegisterButton:"}},
        {"/api/user/reset_pwd",
         kSkipGuide + Lines{"tab 2", "tap 忘记密码", "type thePhoneLabel 13800000002", "tap 获取验证码",
                            "type theVerifyLabel 666666", "type thePasswordLabel fresh-pass",
                            "type theRePasswordLabel fresh-pass"},
         {"tap clickReSetPassword:"}},
        {"/api/sign/log", kLogIn + Lines{"tab 3"}, {"tap clickSignButton"}},
        {"/api/sign", kLogIn + Lines{"tab 3", "tap clickSignButton"}, {"tap signButton:"}},
        {"/api/user/ext_info", kLogIn + Lines{"tab 3"}, {"tap 13800000001"}},
        {"/api/user/update_userinfo", kLogIn + Lines{"tab 3", "tap 13800000001", "tap 昵称", "type theNicknameLabel 大明"},
         {"tap clickSaveButton:"}},
        {"/api/user/update_pwd",
         kLogIn + Lines{"tab 3", "tap 13800000001", "tap 修改密码", "type theOldPasswordTextField 123456",
                        "type theNewPasswordTextField abcdef", "type theComfirmPasswordTextField abcdef"},
         {"tap 确认修改"}},
        {"/api/user/bind_alipay",
         kLogIn + Lines{"tab 3", "tap 13800000001", "tap 支付宝", "type thePhoneLabel pay@example.com",
                        "type theNameLabel 王小明"},
         {"tap 绑定"}},
        {"/api/user/rebind",
         kLogIn + Lines{"tab 3", "tap 13800000001", "tap 手机号", "tap 更换手机号", "type thePhoneLabel 13912345679",
                        "tap 获取验证码", "type theVerifyLabel 666666"},
         {"tap clickSaveButton:"}},
        {"/api/user/unbind_wechat", kLogIn + Lines{"tab 3", "tap 13800000001", "tap 微信"}, {"tap 解除绑定"}},
        {"/api/invite/get_info", kLogIn, {"tab 2"}},
        {"/api/common/share", kLogIn + Lines{"tab 2"}, {"tap shareBtn:"}},
        {"/api/invite/my_invite", kLogIn + Lines{"tab 2"}, {"tap btnInviteFriends:"}},
        // Content service.
        {"/api/msg/newmsg", kLogIn + Lines{"tab 3"}, {"tap 消息通知"}},
        {"/api/article", kSkipGuide, {"pull"}},
        {"/api/article/share_info", kLogIn + Lines{"tab 0"}, {"tap ShareBtn"}},
        {"/api/article/share_callback", kLogIn + Lines{"tab 0", "tap ShareBtn", "tap 微信朋友圈"}, {"share ok"}},
        {"/api/income/index", kLogIn, {"tab 1"}},
        {"/api/income/ranking", kLogIn + Lines{"tab 1"}, {"tap 收入排行12"}},
        {"/api/income/apply_before", kLogIn + Lines{"tab 1"}, {"tap 我要提现"}},
        {"/api/income/apply",
         kLogIn + Lines{"tab 1", "tap 我要提现", "alert 微信红包提现", "tap choseTextFile", "tap 完成"},
         {"tap 申请提现"}},
        {"/api/msg/wake", kLogIn + Lines{"tab 2", "tap btnInviteFriends:", "tap 唤醒好友"}, {"tap 发送"}},
        {"/api/chat/send_text", kLogIn + Lines{"tab 3", "tap 联系客服", "type textF 提现多久到账"}, {"tap send:"}},
        {"/api/chat/feedback", kSkipGuide + Lines{"tab 3", "tap 意见反馈", "type textF 希望多一些科技文章"},
         {"tap send:"}},
    };
    return all;
}

struct FaultCase {
    const char* name;
    services::Fault fault;
    bool requestFails;  // false: the reply may still be taken as a success
};

const std::vector<FaultCase>& faultCases() {
    static const std::vector<FaultCase> all = {
        {"refusal code", services::Fault::replyCode(400, "请求被拒绝"), true},
        {"service code", services::Fault::replyCode(503, "服务维护中"), true},
        {"unknown code", services::Fault::replyCode(999, "未知"), true},
        {"not JSON", services::Fault::nonJson(), true},
        {"wrong content type", services::Fault::wrongContentType(), false},
        {"HTTP 500", services::Fault::httpStatus(500), true},
        {"HTTP 404", services::Fault::httpStatus(404), true},
        {"dropped", services::Fault::drop(), true},
        {"delayed", services::Fault::delay(0.2), false},
    };
    return all;
}

// What the installation keeps, file by file (the caches left out).
std::map<std::string, platform::Bytes> storedFiles() {
    std::map<std::string, platform::Bytes> files;
    const auto root = platform::Sandbox::dataDirectory();
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        const auto relative = std::filesystem::relative(it->path(), root).string();
        if (relative.rfind("Library/Caches", 0) == 0 || !it->is_regular_file()) continue;
        files[relative] = platform::readWholeFile(it->path()).value_or(platform::Bytes{});
    }
    return files;
}

class FaultMatrix : public ::testing::TestWithParam<Endpoint> {
protected:
    static void SetUpTestSuite() {
        services::ServicesOptions options;
        options.fixedSmsCode = services::demo::kSmsCode;
        stand_ = std::make_unique<test_support::StandInServices>(options);
    }
    static void TearDownTestSuite() { stand_.reset(); }

    // A fresh installation of the application, started against freshly seeded services.
    void launch() {
        ASSERT_TRUE(stand_->running());
        installation_ = std::make_unique<test_support::AppDevice>(stand_->settings());
        test_support::AppDevice::setNow(kStartTime);
        stand_->seedAt(kStartTime);
        installation_->launch();
        shell::settleApplication();
        device_ = std::make_unique<shell::ApplicationDevice>(shell::ApplicationDevice::Time::Virtual);
    }
    void TearDown() override { shutDown(); }
    void shutDown() {
        device_.reset();
        installation_.reset();
    }

    // Runs one command line; true when the device could carry it out.
    bool run(const std::string& line) {
        std::istringstream script(line + "\n");
        std::ostringstream out, err;
        const bool done = shell::runScript(script, "faults", *device_, out, err) == 0;
        lastError_ = err.str();
        return done;
    }

    static services::Control& control() { return stand_->control(); }


    static inline std::unique_ptr<test_support::StandInServices> stand_;
    std::unique_ptr<test_support::AppDevice> installation_;
    std::unique_ptr<shell::ApplicationDevice> device_;
    std::string lastError_;
};

TEST_P(FaultMatrix, NoScreenLockedNoDataLost) {
    const Endpoint& endpoint = GetParam();
    for (const FaultCase& fault : faultCases()) {
        SCOPED_TRACE(endpoint.path + ", " + fault.name);
        launch();
        for (const auto& line : endpoint.setup) ASSERT_TRUE(run(line)) << line << ": " << lastError_;
        auto& busy = platform::BusyIndicator::shared();
        ASSERT_FALSE(busy.takesTouches());
        const auto stored = storedFiles();
        control().clearRequests();
        control().setFault(endpoint.path, fault.fault);

        for (const auto& line : endpoint.trigger) {
            if (!run(line)) break;
        }
        EXPECT_FALSE(control().requests(endpoint.path).empty()) << "the screens sent no request";
        // Long enough for any error text to hide itself.
        platform::RunLoop::main().advance(6);
        shell::settleApplication();
        EXPECT_FALSE(busy.takesTouches()) << "touches stay locked";
        EXPECT_FALSE(busy.isShown()) << "the busy indicator stays";
        if (fault.requestFails && !endpoint.changesDeviceRegardless) {
            const auto after = storedFiles();
            for (const auto& [file, bytes] : stored) {
                auto found = after.find(file);
                EXPECT_TRUE(found != after.end() && found->second == bytes) << file << " changed or vanished";
            }
        }
        control().clearFaults();
        shutDown();
    }
}

// No instance prefix: the endpoint alone names each test (FaultMatrix.NoScreenLockedNoDataLost/sign).
INSTANTIATE_TEST_SUITE_P(, FaultMatrix, ::testing::ValuesIn(endpoints()), endpointName);

}  // namespace
}  // namespace pelvar

// Every endpoint the screens use, driven from its screen as a person would
// (through the device shell's commands, pictures through the image picker),
// against each fault the stand-in services can answer with: another code, a
// body that is no JSON, a wrong content type, an HTTP error status, a dropped
// connection and a reply held back while virtual time passes. Whatever the
// reply, nothing crashes, no busy indicator or touch lock is left on, and
// where the request failed nothing stored on the device has changed,
// vanished or appeared.
//
// Most endpoints are rows of one table. The feed's columns, asked for as the
// application starts, have a test of their own that starts it under the
// fault; so have the registration's two checks, which no control sends.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/register/register_view_controller.h"
#include "platform/foundation/file_io.h"
#include "platform/foundation/sandbox.h"
#include "platform/kit/busy_indicator.h"
#include "platform/runloop/run_loop.h"
#include "tests/faults/shell_app_fixture.h"

namespace pelvar {
namespace {

using namespace shell_testing;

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
    // Where the screens write a new file of their own before the request
    // goes out (the start of its path): such a file may appear whatever the reply.
    std::string writesNewFilesUnder = {};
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
        // The camera's picture for the avatar.
        {"/api/user/upload_face", kLogIn + Lines{"tab 3", "tap 13800000001", "tap 头像", "alert 拍照"},
         {"pick camera"}},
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
        // The album's only picture (the invitation QR code, saved from the
        // invite tab) to customer service. The picture is written to the
        // documents folder before it is sent, as a new file whatever the reply.
        {"/api/chat/send_img",
         kLogIn + Lines{"tab 2", "longpress twoCodeImageView", "alert 确定", "alert 确定", "tab 3", "tap 联系客服",
                        "tap picture:"},
         {"pick 1"},
         false,
         "Documents/image"},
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

class FaultMatrixDevice : public ShellAppTest {
protected:
    // From here on `path` answers with `fault`: the request log starts
    // empty, and what the installation stores now is kept for comparison.
    void setFault(const std::string& path, const services::Fault& fault) {
        ASSERT_FALSE(platform::BusyIndicator::shared().takesTouches());
        storedBefore_ = storedFiles();
        control().clearRequests();
        control().setFault(path, fault);
    }
    // After the screens sent `path` under the fault: the reply (or its
    // absence) has had its time, then nothing is locked, and where the request
    // failed nothing stored before the fault has changed or vanished and no
    // file has appeared (but under `newFilesMayAppearUnder`, when given).
    void expectNothingLockedOrLost(const std::string& path, bool filesMustStay,
                                   const std::string& newFilesMayAppearUnder = "") {
        EXPECT_FALSE(control().requests(path).empty()) << "the screens sent no request";
        // Long enough for any error text to hide itself.
        platform::RunLoop::main().advance(6);
        shell::settleApplication();
        auto& busy = platform::BusyIndicator::shared();
        EXPECT_FALSE(busy.takesTouches()) << "touches stay locked";
        EXPECT_FALSE(busy.isShown()) << "the busy indicator stays";
        if (filesMustStay) {
            const auto after = storedFiles();
            for (const auto& [file, bytes] : storedBefore_) {
                auto found = after.find(file);
                EXPECT_TRUE(found != after.end() && found->second == bytes) << file << " changed or vanished";
            }
            for (const auto& [file, bytes] : after) {
                const bool allowed = !newFilesMayAppearUnder.empty() && file.starts_with(newFilesMayAppearUnder);
                EXPECT_TRUE(storedBefore_.contains(file) || allowed) << file << " appeared";
            }
        }
        control().clearFaults();
    }

    std::map<std::string, platform::Bytes> storedBefore_;
};

class FaultMatrix : public FaultMatrixDevice, public ::testing::WithParamInterface<Endpoint> {};

TEST_P(FaultMatrix, NoScreenLockedNoDataLost) {
    const Endpoint& endpoint = GetParam();
    for (const FaultCase& fault : faultCases()) {
        SCOPED_TRACE(endpoint.path + ", " + fault.name);
        launch();
        ASSERT_NO_FATAL_FAILURE(runAll(endpoint.setup));
        ASSERT_NO_FATAL_FAILURE(setFault(endpoint.path, fault.fault));
        runWhileOffered(endpoint.trigger);
        expectNothingLockedOrLost(endpoint.path, fault.requestFails && !endpoint.changesDeviceRegardless,
                                  endpoint.writesNewFilesUnder);
        shutDown();
    }
}

// The feed's columns are asked for only at a start (while none are stored,
// also by the reload button that a failed first request shows), so the fault
// is in place before the application starts. A fresh installation starts
// under the fault, then again without it and shows the columns; two days
// later, when the stored columns are due to be asked for again, it starts
// under the fault once more and keeps what it stored.
TEST_F(FaultMatrixDevice, ColumnsAtLaunchNoScreenLockedNoDataLost) {
    const std::string path = "/api/article/column";
    const Lines columnsShown = {"expect 推荐", "expect 生活", "expect-not 网络出错，请检查网络设置"};
    for (const FaultCase& fault : faultCases()) {
        {
            SCOPED_TRACE(std::string("first start, ") + fault.name);
            ASSERT_NO_FATAL_FAILURE(install());
            ASSERT_NO_FATAL_FAILURE(setFault(path, fault.fault));
            start();
            runWhileOffered(kSkipGuide + Lines{"tap 重新加载"});
            // A failed request leaves the error text and the reload button,
            // which asks again.
            if (fault.requestFails) {
                EXPECT_EQ(control().requests(path).size(), 2u);
            }
            // A fresh installation stores its records as it starts, whatever
            // the reply; the start two days later compares them.
            expectNothingLockedOrLost(path, false);
            if (fault.requestFails) {
                EXPECT_TRUE(run("expect 网络出错，请检查网络设置")) << lastError_;
            }
        }
        {
            SCOPED_TRACE(std::string("second start, ") + fault.name);
            endProcessFor(0);
            start();
            for (const auto& line : columnsShown) EXPECT_TRUE(run(line)) << line << ": " << lastError_;
        }
        {
            SCOPED_TRACE(std::string("two days later, ") + fault.name);
            endProcessFor(2 * 86400);
            ASSERT_NO_FATAL_FAILURE(setFault(path, fault.fault));
            start();
            expectNothingLockedOrLost(path, fault.requestFails);
            for (const auto& line : columnsShown) EXPECT_TRUE(run(line)) << line << ": " << lastError_;
        }
        shutDown();
    }
}

// The registration screen can ask whether a phone number or an invitation
// code may be used, but none of its controls does so, so no shell command
// sends these two. They are asked for here on the screen the shell opened,
// as a control would.
TEST_F(FaultMatrixDevice, RegisterChecksNoScreenLockedNoDataLost) {
    struct Check {
        std::string path;
        void (RegisterViewController::*ask)();
    };
    const Lines setup = kSkipGuide + Lines{"tab 1", "tap 注册", "type thePhoneLabel 13912345678",
                                           "type theInventLabel V10001"};
    for (const Check& check : {Check{"/api/user/check_reg", &RegisterViewController::checkPhone},
                               Check{"/api/user/check_invite", &RegisterViewController::checkInvent}}) {
        for (const FaultCase& fault : faultCases()) {
            SCOPED_TRACE(check.path + ", " + fault.name);
            launch();
            ASSERT_NO_FATAL_FAILURE(runAll(setup));
            auto registration = screenOnTop<RegisterViewController>();
            ASSERT_TRUE(registration);
            ASSERT_NO_FATAL_FAILURE(setFault(check.path, fault.fault));
            ((*registration).*check.ask)();
            shell::settleApplication();
            expectNothingLockedOrLost(check.path, fault.requestFails);
            registration.reset();
            shutDown();
        }
    }
}

// No instance prefix: the endpoint alone names each test (FaultMatrix.NoScreenLockedNoDataLost/sign).
INSTANTIATE_TEST_SUITE_P(, FaultMatrix, ::testing::ValuesIn(endpoints()), endpointName);

}  // namespace
}  // namespace pelvar

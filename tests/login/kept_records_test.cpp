// The records kept through a logout (income overview, withdrawal pre-check,
// profile, sign-in) are the account's that made them: the same account
// logging in again finds them; another account finds what a fresh
// installation has, in memory and on disk, and the screens are told; the
// first account's wait for it, set aside, until it logs in again.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/global_info.h"
#include "core/login/logged_in_account.h"
#include "core/notification_names.h"
#include "platform/foundation/notification_center.h"
#include "platform/runloop/background_queue.h"
#include "tests/support/app_device.h"

using namespace pelvar;

namespace {

constexpr const char* kFirstPhone = "13800000001";
constexpr const char* kSecondPhone = "13800000002";

// One kept record: the first account's figure in it, set and read.
struct KeptRecord {
    const char* slot;
    const char* firstAccountsFigure;
    std::function<platform::Value&(GlobalInfo&)> field;
};

const KeptRecord kKeptRecords[] = {
    {"incomeModel", "15.50", [](GlobalInfo& g) -> platform::Value& { return g.incomeModel()->balance; }},
    {"applyModel", "张三", [](GlobalInfo& g) -> platform::Value& { return g.applyModel()->pay_name; }},
    {"personalInformationModel", "小明",
     [](GlobalInfo& g) -> platform::Value& { return g.personalInformationModel()->nickname; }},
    {"signModel", "5", [](GlobalInfo& g) -> platform::Value& { return g.signModel()->sign_num; }},
};

platform::Value loginData(const std::string& id) {
    return platform::Value(platform::Dictionary{{"id", id}, {"nickname", "n" + id}});
}

void logOut() {
    auto& global = GlobalInfo::getInstance();
    global.userModel()->isLogin = false;
    global.loginInformationModel()->clearAccount();
    global.persistModels({global.userModel(), global.loginInformationModel()});
}

class KeptRecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        device.show();
        resets = platform::NotificationCenter::defaultCenter().addObserver(
            kAccountRecordsResetNotification, [this](const platform::Notification&) { ++told; });
    }

    // The first account logs in, its records are filled and saved, it logs out.
    void firstAccountLeavesItsRecords() {
        keepLoggedInAccount(loginData("10001"), kFirstPhone, "123456");
        auto& global = GlobalInfo::getInstance();
        for (const auto& record : kKeptRecords) record.field(global) = record.firstAccountsFigure;
        global.persistModels();
        logOut();
        told = 0;
    }

    // Each record holds the first account's figure (or a fresh
    // installation's), in memory and as loaded again from its archive.
    static void expectFirstAccountsFigures(bool held) {
        for (const char* where : {"in memory", "on disk"}) {
            if (std::string(where) == "on disk") {
                platform::BackgroundQueue::shared().drain();
                GlobalInfo::getInstance().initialPersistedModels();
            }
            for (const auto& record : kKeptRecords) {
                SCOPED_TRACE(std::string(record.slot) + " " + where);
                const platform::Value& figure = record.field(GlobalInfo::getInstance());
                if (held) EXPECT_EQ(figure.textOr(), record.firstAccountsFigure);
                else EXPECT_FALSE(figure.text() && !figure.text()->empty()) << figure.description();
            }
        }
    }

    test_support::AppDevice device{Settings{}};
    platform::Observation resets;
    int told = 0;
};

TEST_F(KeptRecordsTest, TheSameAccountBackFindsItsRecords) {
    firstAccountLeavesItsRecords();
    keepLoggedInAccount(loginData("10001"), kFirstPhone, "123456");
    EXPECT_EQ(told, 0);
    expectFirstAccountsFigures(true);
}

TEST_F(KeptRecordsTest, AnotherAccountGetsFreshRecords) {
    firstAccountLeavesItsRecords();
    keepLoggedInAccount(loginData("10002"), kSecondPhone, "654321");
    EXPECT_EQ(told, 1) << "the screens holding copies are told once";
    expectFirstAccountsFigures(false);
    EXPECT_EQ(GlobalInfo::getInstance().userModel()->uid.textOr(), "10002");

    // The second account's own figure, then the first account back.
    GlobalInfo::getInstance().incomeModel()->balance = "0.10";
    logOut();
    keepLoggedInAccount(loginData("10001"), kFirstPhone, "123456");
    EXPECT_EQ(told, 2);
    expectFirstAccountsFigures(true);
    EXPECT_FALSE(std::filesystem::exists(GlobalInfo::setAsideFolder("10001"))) << "its records are in use again";

    // And the second account's figure waits for it in turn.
    logOut();
    keepLoggedInAccount(loginData("10002"), kSecondPhone, "654321");
    EXPECT_EQ(GlobalInfo::getInstance().incomeModel()->balance.textOr(), "0.10");
}

TEST_F(KeptRecordsTest, OwnerlessRecordsGoWithTheLastLoginsPhone) {
    // Archives of an earlier version: no owner noted, only the last login's phone.
    struct Case {
        const char* name;
        const char* lastPhone;
        const char* phone;
        const char* id;
        bool kept;
    };
    const Case cases[] = {
        {"the last login's phone", kFirstPhone, kFirstPhone, "10001", true},
        {"another phone", kFirstPhone, kSecondPhone, "10002", false},
        {"no last login known", "", kFirstPhone, "10001", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        firstAccountLeavesItsRecords();
        auto& global = GlobalInfo::getInstance();
        global.userModel()->uid = platform::Value();
        global.userModel()->username = c.lastPhone;
        global.persistModel(global.userModel());
        keepLoggedInAccount(loginData(c.id), c.phone, "123456");
        EXPECT_EQ(told, c.kept ? 0 : 1);
        expectFirstAccountsFigures(c.kept);
        logOut();
    }
}

}  // namespace

#pragma once
// A fresh installation (the test support's device) with one account logged
// in: the store only reads the account's id, so the id is put into the
// login record as a login leaves it, with no service involved.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/global_info.h"
#include "core/messages/message_data_base_manager.h"
#include "core/settings.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/sqlite_database.h"
#include "platform/runloop/run_loop.h"
#include "tests/support/app_device.h"

namespace pelvar {

class MessageStoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        GlobalInfo::getInstance().initialPersistedModels();
        logIn("42");
    }

    static void logIn(const platform::Value& accountId) {
        auto& global = GlobalInfo::getInstance();
        global.userModel()->isLogin = true;
        global.loginInformationModel()->id = accountId;
    }
    static void logOut() {
        auto& global = GlobalInfo::getInstance();
        global.userModel()->isLogin = false;
        global.loginInformationModel()->id = "";
    }
    static MessageDataBaseManager& store() { return MessageDataBaseManager::shareManager(); }
    static NotificationViewModel& flags() { return *GlobalInfo::getInstance().notificationViewModel(); }
    static void settle() { platform::RunLoop::main().runUntilIdle(); }

    static NotificationModel message(const std::string& id, const std::string& type) {
        NotificationModel m;
        m.id = id;
        m.uid = "42";
        m.messageType = type;
        m.msgtype = "txt";
        m.title = "title " + id;
        m.content = "content " + id;
        m.link_url = "";
        m.addtime = "1700000000";
        return m;
    }

    static std::size_t postsOf(const std::string& name) {
        std::size_t count = 0;
        for (const auto& posted : platform::NotificationCenter::defaultCenter().history()) count += posted.name == name;
        return count;
    }

    std::filesystem::path databasePath() const { return installation.dataDirectory() / "Documents" / "message.db"; }

    // The rows of a table as another program sees the file; -1 when the
    // table cannot be read.
    long long rowsSeenOutside(const std::string& table) const {
        auto db = platform::SqliteDatabase::open(databasePath(), {});
        if (!db) return -1;
        return db->queryInteger("SELECT count(*) FROM \"" + table + "\"").value_or(-1);
    }
    long long tablesSeenOutside() const {
        if (!std::filesystem::exists(databasePath())) return 0;
        auto db = platform::SqliteDatabase::open(databasePath(), {});
        if (!db) return -1;
        return db->queryInteger("SELECT count(*) FROM sqlite_master WHERE type='table'").value_or(-1);
    }

    test_support::AppDevice installation{Settings{}};
};

}  // namespace pelvar

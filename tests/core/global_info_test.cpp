/*
 * Tests GlobalInfo, which holds ten record slots. initialPersistedModels loads each slot from its
 * own archive file in Documents, and persistModel, persistModels or persistModelsInBackGround save
 * them. restart() stands for a new process on the same data directory and returns the GlobalInfo
 * that start loaded, so a test writes through one and checks what the next start reads. The user's
 * password lives in the keychain under kUserPasswordKey rather than in the UserModel archive;
 * archives that still carry one have it moved over when it passes checks. Further tests cover
 * damaged or unwritable archives and their one-time warnings, flush counts per save, saves cut off
 * at every write step in a child process, and start-up dropping a login with no usable account id.
 */
#include "core/global_info.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <unistd.h>
#include <fstream>
#include <functional>

#include "core/kk_keychain.h"
#include "core/login/login_manager.h"
#include "platform/base/log.h"
#include "platform/foundation/file_io.h"
#include "platform/foundation/keychain.h"
#include "platform/foundation/keyed_archiver.h"
#include "platform/foundation/sandbox.h"
#include "platform/runloop/run_loop.h"
#include "tests/support/app_device.h"
#include "tests/support/child_process.h"
#include "tests/support/log_capture.h"

using namespace pelvar;
using platform::Value;

namespace {

// Archive base names in slot order. Each file is Documents/<name>.dat, and the list is matched
// index by index against slots().
const char* kArchiveNames[] = {
    "UserModel",   "DeviceInfoModel", "EarnMoneyArticleTypeListModel", "EarnMoneyArticleListViewModel",
    "LoginInformationModel", "IncomeModel", "ApplyModel", "PersonalInformationModel", "SignModel",
    "NotificationViewModel",
};

std::string fileText(const std::filesystem::path& path) {
    auto bytes = platform::readWholeFile(path);
    // A missing or unreadable file reads as an empty string, so comparisons cannot tell it from an
    // empty file.
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// A UserModel archive as older versions wrote it, with the password inside.
struct OldUserModel final : platform::RecordOf<OldUserModel> {
    Value username = "13900000000";
    Value password = "old-secret";
    bool isLogin = true;
    // Registering under the record name "UserModel" with a password key makes this encode like a
    // UserModel archive that still carries the password, as the migration tests need.
    static const platform::RecordType& type() {
        static const auto t = platform::RecordType::of<OldUserModel>(
            "UserModel",
            {{"username", &OldUserModel::username}, {"password", &OldUserModel::password}, {"isLogin", &OldUserModel::isLogin}});
        return t;
    }
};

// The log's lines while it lives, as "area: message" (warnings and above).
class LogLines {
public:
    // Keeps the current threshold so the destructor can restore it after this lowers it to
    // warning.
    LogLines() : threshold_(platform::log::threshold()) {
        platform::log::setThreshold(platform::log::Level::warning);
        platform::log::setSink([this](platform::log::Level, std::string_view area, std::string_view message) {
            lines.push_back(std::string(area) + ": " + std::string(message));
        });
    }
    ~LogLines() {
        // The sink captures this object, so it is cleared before the object goes away.
        platform::log::setSink({});
        platform::log::setThreshold(threshold_);
    }
    std::vector<std::string> lines;

private:
    platform::log::Level threshold_;
};

}  // namespace

// Each test starts from a new AppDevice. After a restart, tests keep using the GlobalInfo
// reference restart() returns.
class GlobalInfoTest : public ::testing::Test {
protected:
    // A new process on the same data directory, its records loaded.
    GlobalInfo& restart() {
        device.restart();
        return device.loadRecords();
    }
    test_support::AppDevice device{Settings{}};
    GlobalInfo& info = GlobalInfo::getInstance();
};

TEST_F(GlobalInfoTest, FirstStartGivesEmptyRecordsInEverySlot) {
    // Before initialPersistedModels no record exists, so the accessor gives nothing.
    EXPECT_FALSE(info.userModel());
    info.initialPersistedModels();
    auto slots = info.slots();
    // Ten slots in a fixed order. Each is named like its accessor and holds a record whose type
    // name matches kArchiveNames at the same index.
    ASSERT_EQ(slots.size(), 10u);
    const char* order[] = {"userModel", "deviceInfoModel", "earnMoneyArticleTypeListModel", "earnMoneyArticleListViewModel",
                           "loginInformationModel", "incomeModel", "applyModel", "personalInformationModel", "signModel",
                           "notificationViewModel"};
    for (std::size_t i = 0; i < slots.size(); ++i) {
        EXPECT_EQ(slots[i].first, order[i]);
        ASSERT_TRUE(slots[i].second) << order[i];
        EXPECT_EQ(slots[i].second->recordType().name, kArchiveNames[i]);
    }
    // On a first start, text fields begin as empty strings, while flags are false and uid and uuid
    // stay null.
    EXPECT_FALSE(info.userModel()->isLogin);
    EXPECT_EQ(info.userModel()->username, Value(""));
    EXPECT_EQ(info.userModel()->password, Value(""));
    EXPECT_TRUE(info.userModel()->uid.isNull());
    auto account = info.loginInformationModel();
    for (const Value* field : {&account->baseinfo, &account->headimgurl, &account->id, &account->nickname, &account->phone,
                               &account->sex, &account->unionid})
        EXPECT_EQ(*field, Value(""));
    EXPECT_FALSE(info.deviceInfoModel()->isEverStart);
    EXPECT_TRUE(info.deviceInfoModel()->uuid.isNull());
}

TEST_F(GlobalInfoTest, EverySlotIsSavedToItsOwnArchive) {
    info.initialPersistedModels();
    info.persistModels();
    EXPECT_TRUE(platform::RunLoop::main().settle());  // the feed's lists are written in the background
    for (const char* name : kArchiveNames) {
        auto path = platform::Sandbox::documents() / (std::string(name) + ".dat");
        EXPECT_TRUE(std::filesystem::exists(path)) << name;
    }
    // archivePath joins Documents with the record name plus ".dat".
    EXPECT_EQ(GlobalInfo::archivePath("UserModel"), platform::Sandbox::documents() / "UserModel.dat");
}

TEST_F(GlobalInfoTest, SavedRecordsComeBackAfterARestart) {
    info.initialPersistedModels();
    info.userModel()->username = "13800000000";
    info.userModel()->password = "secret1";
    info.userModel()->isLogin = true;
    info.deviceInfoModel()->driversTokenData = platform::Bytes{0xde, 0xad};
    info.deviceInfoModel()->isEverStart = true;
    info.loginInformationModel()->id = "42";
    info.persistModels();

    GlobalInfo& again = restart();
    EXPECT_EQ(again.userModel()->username, Value("13800000000"));
    EXPECT_EQ(again.userModel()->password, Value("secret1"));
    // Fields never set, such as uid here and systemVersion below, come back null rather than with
    // a default.
    EXPECT_TRUE(again.userModel()->uid.isNull());
    EXPECT_TRUE(again.userModel()->isLogin);
    EXPECT_EQ(again.deviceInfoModel()->driversTokenData, Value(platform::Bytes{0xde, 0xad}));
    EXPECT_TRUE(again.deviceInfoModel()->isEverStart);
    EXPECT_TRUE(again.deviceInfoModel()->systemVersion.isNull());
    EXPECT_EQ(again.loginInformationModel()->id, Value("42"));
}

TEST_F(GlobalInfoTest, ReadingAnArchiveDoesNotApplyInitialValues) {
    info.initialPersistedModels();
    info.loginInformationModel()->nickname = Value();  // never written
    info.persistModel(info.loginInformationModel());
    GlobalInfo& again = restart();
    // Initial values apply only when an archive is missing. A field saved as null stays null after
    // loading, while phone keeps the empty string it was saved with.
    EXPECT_TRUE(again.loginInformationModel()->nickname.isNull());
    EXPECT_EQ(again.loginInformationModel()->phone, Value(""));
}

TEST_F(GlobalInfoTest, UnsavedChangesAreLostOnReload) {
    info.initialPersistedModels();
    auto user = info.userModel();
    user->username = "saved";
    info.persistModel(user);
    user->username = "unsaved";
    // Loading again puts a new object read from disk into each slot. A pointer kept from before
    // still sees its unsaved value but is no longer the slot's record.
    info.initialPersistedModels();
    EXPECT_EQ(info.userModel()->username, Value("saved"));
    EXPECT_NE(info.userModel(), user);            // a new object
    EXPECT_EQ(user->username, Value("unsaved"));  // the old one keeps what it had
}

TEST_F(GlobalInfoTest, DeletingOneArchiveEmptiesOnlyThatSlot) {
    info.initialPersistedModels();
    info.userModel()->username = "kept";
    info.loginInformationModel()->phone = "lost";
    info.persistModels();
    // Only the slot whose archive is missing falls back to a fresh record; the others load as
    // saved.
    std::filesystem::remove(GlobalInfo::archivePath("LoginInformationModel"));
    GlobalInfo& again = restart();
    EXPECT_EQ(again.userModel()->username, Value("kept"));
    EXPECT_EQ(again.loginInformationModel()->phone, Value(""));
}

TEST_F(GlobalInfoTest, PersistOneAndPersistAllWriteTheSameFile) {
    info.initialPersistedModels();
    info.deviceInfoModel()->driversToken = "abc";
    info.persistModel(info.deviceInfoModel());
    std::string one = fileText(GlobalInfo::archivePath("DeviceInfoModel"));
    std::filesystem::remove(GlobalInfo::archivePath("DeviceInfoModel"));
    info.persistModels();
    // persistModel and persistModels encode a record to the same bytes, so either can save it
    // without changing the file.
    EXPECT_EQ(fileText(GlobalInfo::archivePath("DeviceInfoModel")), one);
    EXPECT_FALSE(one.empty());
}

TEST_F(GlobalInfoTest, AnArchiveThatCannotBeWrittenIsLoggedOnce) {
    info.initialPersistedModels();
    const auto path = GlobalInfo::archivePath("DeviceInfoModel");
    // A folder holding a file where the archive goes: it cannot be replaced.
    std::filesystem::create_directories(path);
    { std::ofstream(path / "in the way") << "x"; }
    const std::pair<const char*, std::function<void()>> saves[] = {
        {"one record", [&] { info.persistModel(info.deviceInfoModel()); }},
        {"every record", [&] { info.persistModels(); }},
        {"in the background", [&] {
             info.persistModelsInBackGround();
             EXPECT_TRUE(platform::RunLoop::main().settle());
         }},
    };
    // Each save path must log exactly one warning in the "global info" area naming the file. A
    // fresh LogCapture per path keeps the counts apart.
    for (const auto& [what, save] : saves) {
        test_support::LogCapture log(platform::log::Level::warning);
        save();
        auto lines = log.lines();
        ASSERT_EQ(lines.size(), 1u) << what;
        EXPECT_EQ(lines[0].area, "global info") << what;
        EXPECT_NE(lines[0].message.find("DeviceInfoModel.dat cannot be written"), std::string::npos)
            << what << ": " << lines[0].message;
    }
    // The failing saves leave the directory where it was.
    EXPECT_TRUE(std::filesystem::is_directory(path)) << "what was in the way is left";
}

TEST_F(GlobalInfoTest, DamagedArchivesGiveEmptyRecordsAndAreReplaced) {
    info.initialPersistedModels();
    info.userModel()->username = "u";
    info.persistModels();
    std::string good = fileText(GlobalInfo::archivePath("UserModel"));
    // The cases are: a cut archive, an empty file, text that is no archive, and a valid archive of
    // a different record type.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"truncated", good.substr(0, good.size() / 3)},
        {"empty", ""},
        {"foreign", "<html>not an archive</html>"},
        {"another record", fileText(GlobalInfo::archivePath("DeviceInfoModel"))},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(platform::writeFileAtomically(GlobalInfo::archivePath("UserModel"), c.bytes)) << c.what;
        GlobalInfo& again = restart();
        // Each case loads as an empty UserModel rather than leaving the slot null, and the next
        // persistModels writes a good archive over the damage.
        ASSERT_TRUE(again.userModel()) << c.what;
        EXPECT_EQ(again.userModel()->username, Value("")) << c.what;
        again.userModel()->username = "fresh";
        again.persistModels();
        EXPECT_EQ(restart().userModel()->username, Value("fresh")) << c.what;
    }
}

TEST_F(GlobalInfoTest, PasswordIsKeptInTheKeychainNotInTheArchive) {
    info.initialPersistedModels();
    info.userModel()->username = "13800000000";
    info.userModel()->password = "pa55word";
    info.persistModel(info.userModel());
    std::string archive = fileText(GlobalInfo::archivePath("UserModel"));
    // The archive holds the username but not the password, which the save wrote to the keychain.
    // persistModels updates it there as well, and a restart reads it back from the keychain.
    EXPECT_EQ(archive.find("pa55word"), std::string::npos);
    EXPECT_NE(archive.find("13800000000"), std::string::npos);
    EXPECT_EQ(KKKeychain::getStringForKey(std::string(kUserPasswordKey)), "pa55word");

    info.userModel()->password = "changed";
    info.persistModels();
    EXPECT_EQ(KKKeychain::getStringForKey(std::string(kUserPasswordKey)), "changed");
    EXPECT_EQ(restart().userModel()->password, Value("changed"));
}

TEST_F(GlobalInfoTest, EmptyOrDamagedArchiveKeepsThePassword) {
    info.initialPersistedModels();
    info.userModel()->username = "13800000000";
    info.userModel()->password = "kept-secret";
    info.persistModels();
    const std::string good = fileText(GlobalInfo::archivePath("UserModel"));
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty file", ""},
        {"garbage", "not an archive at all"},
        {"cut short", good.substr(0, good.size() / 2)},
        {"another record", platform::KeyedArchiver::archivedData(DeviceInfoModel())},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(platform::writeFileAtomically(GlobalInfo::archivePath("UserModel"), c.bytes)) << c.what;
        GlobalInfo& again = restart();
        // Because the password lives in the keychain, a damaged UserModel archive still loads with
        // it, and saving the otherwise empty record does not clear it.
        EXPECT_EQ(again.userModel()->password, Value("kept-secret")) << c.what;
        again.persistModels();
        EXPECT_EQ(KKKeychain::getStringForKey(std::string(kUserPasswordKey)), "kept-secret") << c.what;
    }
    // An empty password in the record is no new password either.
    GlobalInfo& again = restart();
    again.userModel()->password = "";
    again.persistModel(again.userModel());
    EXPECT_EQ(KKKeychain::getStringForKey(std::string(kUserPasswordKey)), "kept-secret");
}

TEST_F(GlobalInfoTest, PasswordInAnOldArchiveMovesToTheKeychain) {
    ASSERT_TRUE(platform::KeyedArchiver::archiveRootObject(OldUserModel(), GlobalInfo::archivePath("UserModel")));
    ASSERT_NE(fileText(GlobalInfo::archivePath("UserModel")).find("old-secret"), std::string::npos);
    LoginInformationModel account;
    account.id = "10001";
    // An account with an id is archived too. A start with isLogin set and no usable account id is
    // logged out, which would turn the isLogin check below false.
    ASSERT_TRUE(platform::KeyedArchiver::archiveRootObject(account, GlobalInfo::archivePath("LoginInformationModel")));

    info.initialPersistedModels();
    EXPECT_EQ(info.userModel()->password, Value("old-secret"));
    EXPECT_EQ(info.userModel()->username, Value("13900000000"));
    EXPECT_TRUE(info.userModel()->isLogin);
    // Loading moves the archived password into the keychain and rewrites UserModel.dat without it.
    // The restart then gets the password from the keychain alone.
    EXPECT_EQ(KKKeychain::getStringForKey(std::string(kUserPasswordKey)), "old-secret");
    std::string rewritten = fileText(GlobalInfo::archivePath("UserModel"));
    EXPECT_EQ(rewritten.find("old-secret"), std::string::npos);
    EXPECT_NE(rewritten.find("13900000000"), std::string::npos);
    EXPECT_EQ(restart().userModel()->password, Value("old-secret"));
}

TEST_F(GlobalInfoTest, OldPasswordStaysArchivedWhileKeychainFails) {
    ASSERT_TRUE(platform::KeyedArchiver::archiveRootObject(OldUserModel(), GlobalInfo::archivePath("UserModel")));
    // While keychain writes fail, the password stays in the record and in the archive, so it is
    // not lost. The next start with working writes moves it and rewrites the archive.
    platform::Keychain::shared().setWriteFailure(platform::KeychainStatus::IoError);
    info.initialPersistedModels();
    EXPECT_EQ(info.userModel()->password, Value("old-secret"));
    EXPECT_NE(fileText(GlobalInfo::archivePath("UserModel")).find("old-secret"), std::string::npos);
    platform::Keychain::shared().setWriteFailure(std::nullopt);
    EXPECT_EQ(restart().userModel()->password, Value("old-secret"));
    EXPECT_EQ(fileText(GlobalInfo::archivePath("UserModel")).find("old-secret"), std::string::npos);
}

TEST_F(GlobalInfoTest, BackgroundSaveWritesCopiesTakenAtTheCall) {
    info.initialPersistedModels();
    info.userModel()->username = "at the call";
    // The background save encodes the records as they are at the call, so a change made right
    // after it does not reach the file.
    info.persistModelsInBackGround();
    info.userModel()->username = "after the call";  // the main thread goes on changing the record
    EXPECT_TRUE(platform::RunLoop::main().settle());
    auto saved = platform::KeyedUnarchiver::unarchiveFile<UserModel>(GlobalInfo::archivePath("UserModel"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->username, Value("at the call"));
}

TEST_F(GlobalInfoTest, BackgroundSaveNeverOverwritesANewerSave) {
    info.initialPersistedModels();
    info.userModel()->username = "older";
    info.persistModelsInBackGround();
    info.userModel()->username = "newer";
    info.persistModel(info.userModel());  // may run before or after the background save
    // Whichever order the two saves run in, the newer content must be what is on disk.
    EXPECT_EQ(restart().userModel()->username, Value("newer"));
}

TEST_F(GlobalInfoTest, BackgroundAndMainThreadSavesRunSideBySide) {
    info.initialPersistedModels();
    // Twenty rounds of a background save followed by a main-thread save of the same records. The
    // last nickname must win, and Documents must hold only the ten archives.
    for (int i = 0; i < 20; ++i) {
        info.loginInformationModel()->nickname = "n" + std::to_string(i);
        info.persistModelsInBackGround();
        info.persistModels();
    }
    EXPECT_EQ(restart().loginInformationModel()->nickname, Value("n19"));
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(platform::Sandbox::documents())) {
        EXPECT_EQ(entry.path().extension(), ".dat") << entry.path();  // no temporary left behind
        ++files;
    }
    EXPECT_EQ(files, 10u);
}

TEST_F(GlobalInfoTest, UnreadableArchiveIsLoggedOnceUntilReplaced) {
    info.initialPersistedModels();
    ASSERT_TRUE(platform::writeFileAtomically(GlobalInfo::archivePath("SignModel"), "junk"));
    {
        test_support::LogCapture log;
        // Loading twice over the same unreadable archive logs one warning. The message gives the
        // file, the reason and that an empty record is used.
        info.initialPersistedModels();
        info.initialPersistedModels();
        auto lines = log.lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, platform::log::Level::warning);
        EXPECT_EQ(lines[0].area, "global info");
        EXPECT_EQ(lines[0].message, "SignModel.dat cannot be read (not a property list); starting with an empty record");
    }
    // A successful save of the record resets this, so junk written afterwards is reported again.
    info.persistModel(info.signModel());
    ASSERT_TRUE(platform::writeFileAtomically(GlobalInfo::archivePath("SignModel"), "junk again"));
    test_support::LogCapture log;
    info.initialPersistedModels();
    auto lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].message.find("SignModel.dat cannot be read"), std::string::npos);
}

namespace {

// Atomic because saves also run off the main thread and the observer may be called there.
std::atomic<int> contentFlushes{0};
std::atomic<int> folderFlushes{0};
void countFlushes(platform::FileWriteStep step, const std::filesystem::path&) {
    if (step == platform::FileWriteStep::ContentsFlushed) ++contentFlushes;
    if (step == platform::FileWriteStep::FolderFlushed) ++folderFlushes;
}

// The step of a write at which the child process ends (counted from 1).
std::atomic<int> stepsTaken{0};
// Set in the child process just before the observer that reads it is installed.
int lastStep = 0;
void endProcessAtLastStep(platform::FileWriteStep, const std::filesystem::path&) {
    // Every observed step of any kind is counted. _exit ends the process at once, without atexit
    // handlers or destructors, so nothing gets to finish the save.
    if (++stepsTaken == lastStep) ::_exit(0);
}

}  // namespace

TEST_F(GlobalInfoTest, ASaveFlushesTheAccountsRecordsAndFolderOnce) {
    info.initialPersistedModels();
    contentFlushes = 0;
    folderFlushes = 0;
    platform::setFileWriteObserver(countFlushes);
    // A first save writes every record; those that hold no more than a
    // missing archive gives are not flushed.
    info.persistModels();
    EXPECT_TRUE(platform::RunLoop::main().settle());
    // Records that still hold only their initial values are not flushed, so saving a fresh start
    // flushes nothing.
    EXPECT_EQ(contentFlushes, 0);
    EXPECT_EQ(folderFlushes, 0);

    info.userModel()->username = "13800000000";
    info.loginInformationModel()->id = "42";
    info.deviceInfoModel()->driversToken = "abc";
    info.signModel()->sign_num = "3";  // a last reply: written, not flushed
    info.persistModels();
    EXPECT_TRUE(platform::RunLoop::main().settle());
    // Three records were changed besides the sign reply, and each is flushed once; one folder
    // flush covers them all. The reply is written unflushed yet still reloads.
    EXPECT_EQ(contentFlushes, 3);
    EXPECT_EQ(folderFlushes, 1);
    EXPECT_EQ(restart().signModel()->sign_num, Value("3"));

    // Nothing changed: nothing written, nothing flushed; the feed's lists
    // are known unchanged without encoding them.
    contentFlushes = 0;
    folderFlushes = 0;
    GlobalInfo::getInstance().persistModels();
    EXPECT_TRUE(platform::RunLoop::main().settle());
    platform::setFileWriteObserver(nullptr);
    EXPECT_EQ(contentFlushes, 0);
    EXPECT_EQ(folderFlushes, 0);
}

TEST_F(GlobalInfoTest, AProcessEndingAtAnyStepOfASaveLosesNoRecord) {
    info.initialPersistedModels();
    info.userModel()->username = "old";
    info.loginInformationModel()->phone = "old";
    info.signModel()->sign_num = "old";
    info.persistModels();
    ASSERT_TRUE(platform::RunLoop::main().settle());
    // An exit code _exit(0) never gives; the child returns it only when persistModels finishes
    // before the chosen step.
    const auto reachedEnd = 2;
    // Pass n ends the child at the nth observed write step. n rises until a save completes with no
    // step left to cut; 50 bounds the loop.
    for (int step = 1;; ++step) {
        SCOPED_TRACE(step);
        ASSERT_LT(step, 50);
        GlobalInfo& before = restart();
        // The save runs in a child process, so ending it leaves this test running; the parent then
        // reads what the child left on disk.
        const auto ended = test_support::exitCodeOfChild([&before, step] {
            before.userModel()->username = "new";
            before.loginInformationModel()->phone = "new";
            before.signModel()->sign_num = "new";
            stepsTaken = 0;
            lastStep = step;
            platform::setFileWriteObserver(endProcessAtLastStep);
            before.persistModels();
            return reachedEnd;
        });
        ASSERT_TRUE(ended);
        GlobalInfo& after = restart();
        const Value saved[] = {after.userModel()->username, after.loginInformationModel()->phone, after.signModel()->sign_num};
        // Whatever step the child ended at, every record reads back whole, with either its value
        // before or after the save.
        for (const Value& value : saved) EXPECT_TRUE(value == Value("old") || value == Value("new")) << value.description();
        // Only a save that finished must show all three new values; a cut one may show any mix
        // across records.
        if (*ended == reachedEnd) {
            for (const Value& value : saved) EXPECT_EQ(value, Value("new"));
            break;
        }
        // Otherwise the child ended through _exit(0) at the chosen step.
        EXPECT_EQ(*ended, 0);
        // Back to the state before the save for the next step.
        after.userModel()->username = "old";
        after.loginInformationModel()->phone = "old";
        after.signModel()->sign_num = "old";
        after.persistModels();
    }
}
TEST_F(GlobalInfoTest, LoginWithoutAnAccountIdStartsLoggedOut) {
    info.initialPersistedModels();
    info.userModel()->username = "13800000001";
    info.userModel()->password = "123456";
    info.userModel()->isLogin = true;
    info.loginInformationModel()->id = "10001";
    info.loginInformationModel()->baseinfo = "session";
    info.persistModels();
    const std::string good = fileText(GlobalInfo::archivePath("LoginInformationModel"));
    // Archive bytes for an account with the given id and a session in baseinfo, so the test can
    // see both fields cleared.
    auto accountWithId = [](const char* id) {
        LoginInformationModel account;
        account.id = id;
        account.baseinfo = "session";
        return platform::KeyedArchiver::archivedData(account);
    };
    // Damaged, cut, missing, and archives that load but whose id is empty, "-1" or text that is
    // not a plain number.
    struct Case {
        const char* what;
        std::optional<std::string> bytes;  // none: the file is gone
    } cases[] = {
        {"damaged", std::string("not an archive")},
        {"cut short", good.substr(0, good.size() / 2)},
        {"missing", std::nullopt},
        {"empty id", accountWithId("")},
        {"id of -1", accountWithId("-1")},
        {"id with SQL", accountWithId("1; DROP TABLE message_1")},
    };
    for (const Case& c : cases) {
        // The previous case's restart saved the user as logged out, so isLogin is set and saved
        // again first.
        info.userModel()->isLogin = true;
        info.persistModel(info.userModel());
        auto path = GlobalInfo::archivePath("LoginInformationModel");
        if (c.bytes) ASSERT_TRUE(platform::writeFileAtomically(path, *c.bytes)) << c.what;
        else std::filesystem::remove(path);

        // Created before the restart so the start's warnings are captured.
        LogLines log;
        GlobalInfo& again = restart();
        // The start clears isLogin in the record and in LoginManager and empties the account
        // fields, but keeps username and password.
        EXPECT_FALSE(again.userModel()->isLogin) << c.what;
        EXPECT_FALSE(LoginManager::shareManager().isLogin()) << c.what;
        EXPECT_EQ(again.userModel()->username, Value("13800000001")) << c.what;
        EXPECT_EQ(again.userModel()->password, Value("123456")) << c.what;
        EXPECT_EQ(again.loginInformationModel()->id, Value("")) << c.what;
        EXPECT_EQ(again.loginInformationModel()->baseinfo, Value("")) << c.what;
        // One line of the login's own (a damaged file also has the archive's).
        const auto login = std::count_if(log.lines.begin(), log.lines.end(),
                                         [](const std::string& line) { return line.rfind("login: ", 0) == 0; });
        EXPECT_EQ(login, 1) << c.what;
        // Saved as logged out: the next start has nothing more to say.
        log.lines.clear();
        EXPECT_FALSE(restart().userModel()->isLogin) << c.what;
        EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                                [](const std::string& line) { return line.rfind("login: ", 0) == 0; }),
                  0)
            << c.what;
    }
}

TEST_F(GlobalInfoTest, LoginWithAnAccountIdStaysLoggedIn) {
    info.initialPersistedModels();
    info.userModel()->isLogin = true;
    info.loginInformationModel()->id = "10001";
    info.persistModels();
    LogLines log;
    // With id "10001" the login survives and no warning is logged.
    EXPECT_TRUE(restart().userModel()->isLogin);
    EXPECT_TRUE(LoginManager::shareManager().isLogin());
    EXPECT_TRUE(log.lines.empty());
}

namespace {

// UserModel.dat as an old version (or someone else) would write it, carrying `password`.
void archiveOldUserModel(const std::string& password) {
    OldUserModel old;
    old.password = password;
    ASSERT_TRUE(platform::KeyedArchiver::archiveRootObject(old, GlobalInfo::archivePath("UserModel")));
}

// Nine bytes with a NUL in the middle; the explicit length keeps the bytes after the NUL, which
// the const char* constructor would drop.
const std::string kNulInside = std::string("pass\0word", 9);
// 300 KiB of 'p', well past any accepted length.
const std::string kHugePassword(300 * 1024, 'p');

}  // namespace

TEST_F(GlobalInfoTest, ArchivedPasswordNeverReplacesTheKeychains) {
    for (const std::string& archived : {std::string("attacker-pw"), kNulInside, kHugePassword}) {
        // Each case starts with a password already in the keychain, so the archived one meets an
        // existing item.
        ASSERT_TRUE(KKKeychain::setString(std::string("kept-secret"), std::string(kUserPasswordKey)));
        archiveOldUserModel(archived);
        GlobalInfo& again = restart();
        EXPECT_EQ(KKKeychain::getStringForKey(std::string(kUserPasswordKey)), "kept-secret") << archived.size();
        // The keychain's password is kept and loaded into the record. The search below checks the
        // first 9 characters, all of kNulInside and a prefix of the others.
        EXPECT_EQ(again.userModel()->password, Value("kept-secret")) << archived.size();
        EXPECT_EQ(again.userModel()->username, Value("13900000000"));
        // The archive no longer carries the other password.
        EXPECT_EQ(fileText(GlobalInfo::archivePath("UserModel")).find(archived.substr(0, 9)), std::string::npos);
        again.persistModels();
        EXPECT_EQ(KKKeychain::getStringForKey(std::string(kUserPasswordKey)), "kept-secret") << archived.size();
    }
}

TEST_F(GlobalInfoTest, OnlyAPlausibleArchivedPasswordMoves) {
    // Refused: an embedded NUL, 300 KiB, 5 characters, 129 characters, and control characters
    // (newline, tab, DEL). A refused password reaches no keychain item, and the record gets an
    // empty one.
    const std::string refused[] = {kNulInside, kHugePassword, "12345", std::string(129, 'x'), "line\nbreak",
                                   "tab\there\x7f"};
    for (const std::string& archived : refused) {
        archiveOldUserModel(archived);
        GlobalInfo& again = restart();
        EXPECT_FALSE(KKKeychain::getStringForKey(std::string(kUserPasswordKey))) << archived.substr(0, 12);
        EXPECT_EQ(again.userModel()->password, Value("")) << archived.substr(0, 12);
        EXPECT_EQ(again.userModel()->username, Value("13900000000"));
        again.persistModels();
        EXPECT_FALSE(KKKeychain::getStringForKey(std::string(kUserPasswordKey))) << archived.substr(0, 12);
    }
    // Accepted: six CJK characters, and exactly 128 characters where 129 was refused.
    for (const std::string& archived : {std::string("密码密码密码"), std::string(128, 'x')}) {
        // Clears the keychain item first, since a stored password would win over the archived one.
        platform::Keychain::shared().remove(KKKeychain::kService, KKKeychain::accountForKey(kUserPasswordKey));
        archiveOldUserModel(archived);
        EXPECT_EQ(restart().userModel()->password, Value(archived));
        EXPECT_EQ(KKKeychain::getStringForKey(std::string(kUserPasswordKey)), archived);
    }
}

TEST_F(GlobalInfoTest, OldPasswordStaysArchivedWhileKeychainUnread) {
    archiveOldUserModel("old-secret");
    // While keychain reads fail, the password stays in the archive and nothing is stored. Once
    // reads work, the next start moves it.
    platform::Keychain::shared().setReadFailure(platform::KeychainStatus::InteractionNotAllowed);
    info.initialPersistedModels();
    EXPECT_NE(fileText(GlobalInfo::archivePath("UserModel")).find("old-secret"), std::string::npos);
    platform::Keychain::shared().setReadFailure(std::nullopt);
    EXPECT_FALSE(KKKeychain::getStringForKey(std::string(kUserPasswordKey)));
    EXPECT_EQ(restart().userModel()->password, Value("old-secret"));
    EXPECT_EQ(KKKeychain::getStringForKey(std::string(kUserPasswordKey)), "old-secret");
}

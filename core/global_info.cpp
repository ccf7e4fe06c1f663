#include "core/global_info.h"

#include <cctype>
#include <cstdio>
#include <mutex>

#include "core/kk_keychain.h"
#include "core/log_areas.h"
#include "core/login/account_id.h"
#include "platform/base/instance_registry.h"
#include "platform/base/text.h"
#include "platform/foundation/archive_writer.h"
#include "platform/foundation/keychain.h"
#include "platform/foundation/keyed_archiver.h"
#include "platform/foundation/sandbox.h"
#include "platform/runloop/background_queue.h"

namespace pelvar {

// One slot: its name, its record type and how to read and replace it.
struct GlobalInfo::Slot {
    std::string name;
    const platform::RecordType& (*type)();
    platform::RecordPtr (*get)(const GlobalInfo&);
    bool (*set)(GlobalInfo&, const platform::RecordPtr&);
    // The last reply of a request, kept to show at the next start: fetched
    // again when lost, so its archive is written without flushing.
    bool lastReply = false;
    // One account's own record, kept through a logout for that account:
    // reset when another account logs in.
    bool ofTheAccount = false;
};

namespace {

constexpr std::size_t kShortestPassword = 6;
constexpr std::size_t kLongestPassword = 128;
constexpr std::size_t kLongestPasswordBytes = 4 * kLongestPassword;

// Upper-cases the first letter: the slot "userModel" holds a "UserModel".
std::string typeNameOfSlot(const std::string& slot) {
    std::string name = slot;
    if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

// A password worth keeping: a text that is not empty. An empty record's ""
// or a damaged archive's value never replaces the one in the keychain; only
// a login, a registration or a password change puts a new one there.
bool isKnownPassword(const platform::Value& password) {
    const std::string* text = password.text();
    return text && !text->empty();
}

// A password an old archive may hand to the keychain: valid UTF-8 without
// control characters, of 6 characters (the login screen sends no shorter
// one) to 128 (longer than anyone types). Anything else was not written by
// a login.
bool isPlausiblePassword(const std::string& password) {
    if (password.size() > kLongestPasswordBytes) return false;
    const std::u32string characters = platform::decodeUtf8(password);
    if (platform::encodeUtf8(characters) != password) return false;
    for (char32_t c : characters) {
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return false;
    }
    const std::size_t length = platform::utf16Length(password);
    return length >= kShortestPassword && length <= kLongestPassword;
}

}  // namespace

template <class T, std::shared_ptr<T> (GlobalInfo::*Get)() const, void (GlobalInfo::*Set)(std::shared_ptr<T>)>
GlobalInfo::Slot GlobalInfo::makeSlot(const char* name, bool lastReply, bool ofTheAccount) {
    return Slot{
        name,
        &T::type,
        [](const GlobalInfo& g) -> platform::RecordPtr { return (g.*Get)(); },
        [](GlobalInfo& g, const platform::RecordPtr& record) {
            auto typed = std::dynamic_pointer_cast<T>(record);
            if (!typed) return false;
            (g.*Set)(std::move(typed));
            return true;
        },
        lastReply,
        ofTheAccount,
    };
}

// The records of the account and the device are flushed to the disk at each
// save; the last replies of the feed, the income overview, the withdrawal
// pre-check, the profile and the sign-in are not. The last four are the
// logged-in account's own (the feed is the same for everyone).
const std::vector<GlobalInfo::Slot>& GlobalInfo::slotTable() {
    constexpr bool kLastReply = true, kOfTheAccount = true;
    static const std::vector<Slot> table = {
        makeSlot<UserModel, &GlobalInfo::userModel, &GlobalInfo::setUserModel>("userModel", false, false),
        makeSlot<DeviceInfoModel, &GlobalInfo::deviceInfoModel, &GlobalInfo::setDeviceInfoModel>("deviceInfoModel", false, false),
        makeSlot<EarnMoneyArticleTypeListModel, &GlobalInfo::earnMoneyArticleTypeListModel, &GlobalInfo::setEarnMoneyArticleTypeListModel>("earnMoneyArticleTypeListModel", kLastReply, false),
        makeSlot<EarnMoneyArticleListViewModel, &GlobalInfo::earnMoneyArticleListViewModel, &GlobalInfo::setEarnMoneyArticleListViewModel>("earnMoneyArticleListViewModel", kLastReply, false),
        makeSlot<LoginInformationModel, &GlobalInfo::loginInformationModel, &GlobalInfo::setLoginInformationModel>("loginInformationModel", false, false),
        makeSlot<IncomeModel, &GlobalInfo::incomeModel, &GlobalInfo::setIncomeModel>("incomeModel", kLastReply, kOfTheAccount),
        makeSlot<ApplyModel, &GlobalInfo::applyModel, &GlobalInfo::setApplyModel>("applyModel", kLastReply, kOfTheAccount),
        makeSlot<PersonalInformationModel, &GlobalInfo::personalInformationModel, &GlobalInfo::setPersonalInformationModel>("personalInformationModel", kLastReply, kOfTheAccount),
        makeSlot<SignModel, &GlobalInfo::signModel, &GlobalInfo::setSignModel>("signModel", kLastReply, kOfTheAccount),
        makeSlot<NotificationViewModel, &GlobalInfo::notificationViewModel, &GlobalInfo::setNotificationViewModel>("notificationViewModel", false, false),
    };
    return table;
}

GlobalInfo& GlobalInfo::getInstance() {
    static GlobalInfo instance;
    static std::once_flag registered;
    std::call_once(registered, [] { platform::InstanceRegistry::add([] { instance = GlobalInfo(); }); });
    return instance;
}

std::filesystem::path GlobalInfo::archivePath(const std::string& typeName) {
    return platform::Sandbox::documents() / (typeName + ".dat");
}

void GlobalInfo::initialPersistedModels() {
    for (const Slot& slot : slotTable()) loadSlot(slot);
    dropLoginWithoutAccount();
}

bool GlobalInfo::initialPersistedModel(const std::string& slotName) {
    for (const Slot& slot : slotTable()) {
        if (slot.name != slotName) continue;
        loadSlot(slot);
        dropLoginWithoutAccount();
        return true;
    }
    return false;
}

void GlobalInfo::dropLoginWithoutAccount() {
    if (!userModel_ || !userModel_->isLogin || !loginInformationModel_) return;
    const std::string* id = loginInformationModel_->id.text();
    if (id && isAccountIdText(*id)) return;
    // Every request would go out without its account: the login is over.
    // The phone number and password stay to pre-fill the login screen.
    platform::log::warning(log_areas::login,
                           "saved as logged in, but LoginInformationModel.dat holds no account id: "
                           "starting logged out");
    userModel_->isLogin = false;
    // An old archive's password that the keychain could not take yet stays
    // in the archive: the flag is saved with a later save instead.
    const std::string* password = userModel_->password.text();
    if (!password || password->empty() || KKKeychain::getStringForKey(std::string(kUserPasswordKey)) == *password)
        writeTogether({userModel_});
    loginInformationModel_->clearAccount();
    writeTogether({loginInformationModel_});
}

void GlobalInfo::loadSlot(const Slot& slot) {
    std::string typeName = typeNameOfSlot(slot.name);
    const platform::RecordType& type = slot.type();
    auto path = archivePath(typeName);
    std::string error;
    platform::RecordPtr loaded = platform::KeyedUnarchiver::unarchiveFile(path, type, &error);
    if (loaded && slot.set(*this, loaded)) {
        if (auto user = std::dynamic_pointer_cast<UserModel>(loaded)) adoptLoadedUser(user);
        // As read from its archive: nothing to save until it changes.
        if (auto saved = std::dynamic_pointer_cast<SavedInBackground>(loaded)) saved->noteSaved(saved->changeCount());
        return;
    }
    std::error_code exists;
    if (std::filesystem::exists(path, exists) && reportedUnreadable_.insert(path).second)
        platform::log::warning(log_areas::globalInfo,
                               typeName + ".dat cannot be read (" + error + "); starting with an empty record");
    platform::RecordPtr empty = type.make();
    slot.set(*this, empty);
    // A missing or damaged UserModel.dat loses the phone number, not the password.
    if (auto user = std::dynamic_pointer_cast<UserModel>(empty)) adoptLoadedUser(user);
}

void GlobalInfo::adoptLoadedUser(const std::shared_ptr<UserModel>& user) {
    const std::string key(kUserPasswordKey);
    std::optional<std::string> kept = KKKeychain::getStringForKey(key);
    if (!isKnownPassword(user->password)) {
        if (kept) user->password = *kept;
        return;
    }
    // An archive written before passwords moved to the keychain. The
    // keychain's password, when it holds one, is the password: an archive
    // never replaces it, and is rewritten without its own.
    if (kept) {
        user->password = *kept;
        writeTogether({user});
        return;
    }
    const std::string archived = *user->password.text();
    if (!isPlausiblePassword(archived)) {
        platform::log::warning(log_areas::login,
                               "UserModel.dat carries a password no login could have set; it is not kept");
        user->password = "";
        return;
    }
    // Moved only into an empty keychain; a keychain that cannot be read now
    // keeps the archive as it is for a later start.
    if (platform::Keychain::shared().find(KKKeychain::kService, KKKeychain::accountForKey(key)) !=
        platform::KeychainStatus::ItemNotFound)
        return;
    KKKeychain::setString(archived, key);
    if (KKKeychain::getStringForKey(key) == archived) writeTogether({user});
}

void GlobalInfo::keepPasswordInKeychain(const platform::Record& record) {
    auto user = dynamic_cast<const UserModel*>(&record);
    if (!user || !isKnownPassword(user->password)) return;
    const std::string& password = *user->password.text();
    if (KKKeychain::getStringForKey(std::string(kUserPasswordKey)) != password)
        KKKeychain::setString(password, std::string(kUserPasswordKey));
}

namespace {

// A record that could not be saved stays as it is in memory; the next save
// tries again.
void reportUnwritable(const std::filesystem::path& path) {
    platform::log::warning(
        log_areas::globalInfo,
        path.filename().string() + " cannot be written; the record is kept in memory until the next save");
}

}  // namespace

const GlobalInfo::Slot* GlobalInfo::slotOfType(const std::string& typeName) {
    for (const Slot& slot : slotTable()) {
        if (typeNameOfSlot(slot.name) == typeName) return &slot;
    }
    return nullptr;
}

platform::Durability GlobalInfo::durabilityOf(const platform::Record& record, std::string_view bytes) {
    const Slot* slot = slotOfType(record.recordType().name);
    if (slot && slot->lastReply) return platform::Durability::Cache;
    // A record as a missing archive gives it back holds nothing to lose.
    if (platform::KeyedArchiver::archivedData(*record.recordType().make()) == bytes) return platform::Durability::Cache;
    return platform::Durability::Synced;
}

std::optional<platform::ArchiveWriter::Item> GlobalInfo::itemOf(const platform::Record& record,
                                                               std::optional<platform::Durability> durability,
                                                               const std::optional<std::filesystem::path>& folder) {
    std::string bytes = platform::KeyedArchiver::archivedData(record);
    if (bytes.empty()) return std::nullopt;
    const platform::Durability chosen = durability.value_or(durabilityOf(record, bytes));
    const std::string& typeName = record.recordType().name;
    return platform::ArchiveWriter::Item{folder ? *folder / (typeName + ".dat") : archivePath(typeName),
                                         std::move(bytes), platform::ArchiveWriter::shared().reserve(), chosen};
}

void GlobalInfo::writeTogether(const std::vector<platform::RecordPtr>& records,
                               std::optional<platform::Durability> durability,
                               const std::optional<std::filesystem::path>& folder) {
    std::vector<platform::ArchiveWriter::Item> items;
    for (const auto& record : records) {
        if (!record) continue;
        keepPasswordInKeychain(*record);
        if (auto saved = std::dynamic_pointer_cast<SavedInBackground>(record)) {
            saveInBackground(saved);
            continue;
        }
        if (auto item = itemOf(*record, durability, folder)) items.push_back(std::move(*item));
    }
    // Flushed together: the folder once for all of them.
    const std::vector<bool> written = platform::ArchiveWriter::shared().writeTogether(items);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (written[i]) reportedUnreadable_.erase(items[i].path);
        else reportUnwritable(items[i].path);
    }
}

void GlobalInfo::saveInBackground(const std::shared_ptr<SavedInBackground>& record) {
    const auto& recordOf = dynamic_cast<const platform::Record&>(*record);
    const std::filesystem::path path = archivePath(recordOf.recordType().name);
    const Slot* slot = slotOfType(recordOf.recordType().name);
    const platform::Durability durability =
        slot && slot->lastReply ? platform::Durability::Cache : platform::Durability::Synced;
    const std::uint64_t change = record->changeCount();
    platform::RecordPtr snapshot = record->snapshot();
    const std::uint64_t place = platform::ArchiveWriter::shared().reserve(path);
    reportedUnreadable_.erase(path);
    std::weak_ptr<SavedInBackground> owner = record;
    platform::BackgroundQueue::shared().async([snapshot, path, place, change, owner, durability] {
        auto& writer = platform::ArchiveWriter::shared();
        // A later save of the same record is queued: it writes a newer state.
        if (writer.superseded(path, place)) return;
        const std::string bytes = platform::KeyedArchiver::archivedData(*snapshot);
        if (bytes.empty() || !writer.write(path, bytes, place, 0600, durability)) {
            reportUnwritable(path);
            return;
        }
        if (auto saved = owner.lock()) saved->noteSaved(change);
    });
}

std::filesystem::path GlobalInfo::setAsideFolder(const std::string& accountId) {
    return platform::Sandbox::documents() / "AccountRecords" / accountId;
}

void GlobalInfo::switchAccountRecords(const std::optional<std::string>& leaving, const std::string& arriving) {
    std::vector<platform::RecordPtr> leavingRecords;
    for (const Slot& slot : slotTable()) {
        if (!slot.ofTheAccount) continue;
        if (platform::RecordPtr record = slot.get(*this)) leavingRecords.push_back(std::move(record));
    }
    // An id that cannot name a folder (or none) sets nothing aside: its
    // records are only replaced.
    if (leaving && isAccountIdText(*leaving) && *leaving != arriving) {
        const std::filesystem::path folder = setAsideFolder(*leaving);
        std::error_code made;
        std::filesystem::create_directories(folder, made);
        if (made) {
            platform::log::warning(log_areas::globalInfo, "cannot make " + folder.string() + ": " + made.message());
        } else {
            writeTogether(leavingRecords, platform::Durability::Synced, folder);
        }
    }

    const bool arrivingHasFolder = isAccountIdText(arriving);
    std::vector<platform::RecordPtr> taken;
    for (const Slot& slot : slotTable()) {
        if (!slot.ofTheAccount) continue;
        platform::RecordPtr record;
        if (arrivingHasFolder) {
            const auto path = setAsideFolder(arriving) / (typeNameOfSlot(slot.name) + ".dat");
            std::error_code exists;
            if (std::filesystem::exists(path, exists)) {
                std::string error;
                record = platform::KeyedUnarchiver::unarchiveFile(path, slot.type(), &error);
                if (!record)
                    platform::log::warning(log_areas::globalInfo, path.string() + " cannot be read (" + error +
                                                                      "); the account gets an empty record");
            }
        }
        // What a missing archive gives: a fresh installation's record.
        if (!record || !slot.set(*this, record)) {
            record = slot.type().make();
            slot.set(*this, record);
        }
        taken.push_back(std::move(record));
    }
    // Flushed, unlike a last reply: the previous account's figures must not
    // come back after a crash under the account that logs in now.
    writeTogether(taken, platform::Durability::Synced);
    // The arriving account's records live in the archives again.
    if (arrivingHasFolder) {
        std::error_code removed;
        std::filesystem::remove_all(setAsideFolder(arriving), removed);
        if (removed)
            platform::log::warning(log_areas::globalInfo,
                                   "cannot remove " + setAsideFolder(arriving).string() + ": " + removed.message());
    }
}

void GlobalInfo::persistModel(const platform::RecordPtr& model) { writeTogether({model}); }

void GlobalInfo::persistModels(const std::vector<platform::RecordPtr>& models) { writeTogether(models); }

void GlobalInfo::persistModels() {
    std::vector<platform::RecordPtr> records;
    for (const Slot& slot : slotTable()) {
        platform::RecordPtr record = slot.get(*this);
        if (!record) continue;
        // A record that counts its changes is known unchanged without encoding it.
        if (auto saved = std::dynamic_pointer_cast<SavedInBackground>(record)) {
            std::error_code missing;
            if (!saved->changedSinceSaved() && std::filesystem::exists(archivePath(typeNameOfSlot(slot.name)), missing))
                continue;
        }
        records.push_back(std::move(record));
    }
    writeTogether(records);
}

void GlobalInfo::persistModelsInBackGround() {
    struct Capture {
        platform::RecordPtr copy;
        std::uint64_t place;
        std::weak_ptr<SavedInBackground> owner;  // set for a record that counts its changes
        std::uint64_t change = 0;
    };
    auto captures = std::make_shared<std::vector<Capture>>();
    for (const Slot& slot : slotTable()) {
        platform::RecordPtr record = slot.get(*this);
        if (!record) continue;
        keepPasswordInKeychain(*record);
        if (auto saved = std::dynamic_pointer_cast<SavedInBackground>(record)) {
            captures->push_back(Capture{saved->snapshot(), platform::ArchiveWriter::shared().reserve(archivePath(typeNameOfSlot(slot.name))),
                                        saved, saved->changeCount()});
            continue;
        }
        captures->push_back(Capture{platform::copyRecord(*record), platform::ArchiveWriter::shared().reserve(), {}, 0});
    }
    platform::BackgroundQueue::shared().async([captures] {
        std::vector<platform::ArchiveWriter::Item> items;
        std::vector<const Capture*> itemCaptures;
        for (const Capture& capture : *captures) {
            std::string bytes = platform::KeyedArchiver::archivedData(*capture.copy);
            if (bytes.empty()) continue;
            const platform::Durability durability = durabilityOf(*capture.copy, bytes);
            items.push_back({archivePath(capture.copy->recordType().name), std::move(bytes), capture.place, durability});
            itemCaptures.push_back(&capture);
        }
        const std::vector<bool> written = platform::ArchiveWriter::shared().writeTogether(items);
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (!written[i]) {
                reportUnwritable(items[i].path);
                continue;
            }
            if (auto saved = itemCaptures[i]->owner.lock()) saved->noteSaved(itemCaptures[i]->change);
        }
    });
}

std::vector<std::pair<std::string, platform::RecordPtr>> GlobalInfo::slots() const {
    std::vector<std::pair<std::string, platform::RecordPtr>> out;
    for (const Slot& slot : slotTable()) out.emplace_back(slot.name, slot.get(*this));
    return out;
}

}  // namespace pelvar

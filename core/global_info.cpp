#include "core/global_info.h"

#include <cctype>
#include <cstdio>
#include <mutex>

#include "core/kk_keychain.h"
#include "platform/base/instance_registry.h"
#include "platform/foundation/archive_writer.h"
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
};

namespace {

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

}  // namespace

template <class T, std::shared_ptr<T> (GlobalInfo::*Get)() const, void (GlobalInfo::*Set)(std::shared_ptr<T>)>
GlobalInfo::Slot GlobalInfo::makeSlot(const char* name) {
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
    };
}

const std::vector<GlobalInfo::Slot>& GlobalInfo::slotTable() {
    static const std::vector<Slot> table = {
        makeSlot<UserModel, &GlobalInfo::userModel, &GlobalInfo::setUserModel>("userModel"),
        makeSlot<DeviceInfoModel, &GlobalInfo::deviceInfoModel, &GlobalInfo::setDeviceInfoModel>("deviceInfoModel"),
        makeSlot<EarnMoneyArticleTypeListModel, &GlobalInfo::earnMoneyArticleTypeListModel, &GlobalInfo::setEarnMoneyArticleTypeListModel>("earnMoneyArticleTypeListModel"),
        makeSlot<EarnMoneyArticleListViewModel, &GlobalInfo::earnMoneyArticleListViewModel, &GlobalInfo::setEarnMoneyArticleListViewModel>("earnMoneyArticleListViewModel"),
        makeSlot<LoginInformationModel, &GlobalInfo::loginInformationModel, &GlobalInfo::setLoginInformationModel>("loginInformationModel"),
        makeSlot<IncomeModel, &GlobalInfo::incomeModel, &GlobalInfo::setIncomeModel>("incomeModel"),
        makeSlot<ApplyModel, &GlobalInfo::applyModel, &GlobalInfo::setApplyModel>("applyModel"),
        makeSlot<PersonalInformationModel, &GlobalInfo::personalInformationModel, &GlobalInfo::setPersonalInformationModel>("personalInformationModel"),
        makeSlot<SignModel, &GlobalInfo::signModel, &GlobalInfo::setSignModel>("signModel"),
        makeSlot<NotificationViewModel, &GlobalInfo::notificationViewModel, &GlobalInfo::setNotificationViewModel>("notificationViewModel"),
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
}

bool GlobalInfo::initialPersistedModel(const std::string& slotName) {
    for (const Slot& slot : slotTable()) {
        if (slot.name != slotName) continue;
        loadSlot(slot);
        return true;
    }
    return false;
}

void GlobalInfo::loadSlot(const Slot& slot) {
    std::string typeName = typeNameOfSlot(slot.name);
    const platform::RecordType& type = slot.type();
    auto path = archivePath(typeName);
    std::string error;
    platform::RecordPtr loaded = platform::KeyedUnarchiver::unarchiveFile(path, type, &error);
    if (loaded && slot.set(*this, loaded)) {
        if (auto user = std::dynamic_pointer_cast<UserModel>(loaded)) adoptLoadedUser(user);
        return;
    }
    std::error_code exists;
    if (std::filesystem::exists(path, exists) && reportedUnreadable_.insert(path).second)
        std::fprintf(stderr, "GlobalInfo: %s.dat cannot be read (%s); starting with an empty record\n",
                     typeName.c_str(), error.c_str());
    platform::RecordPtr empty = type.make();
    slot.set(*this, empty);
    // A missing or damaged UserModel.dat loses the phone number, not the password.
    if (auto user = std::dynamic_pointer_cast<UserModel>(empty)) adoptLoadedUser(user);
}

void GlobalInfo::adoptLoadedUser(const std::shared_ptr<UserModel>& user) {
    std::optional<std::string> kept = KKKeychain::getStringForKey(std::string(kUserPasswordKey));
    if (!isKnownPassword(user->password)) {
        if (kept) user->password = *kept;
        return;
    }
    // An archive written before passwords moved to the keychain: move it
    // there, and rewrite the archive without it once the keychain holds it.
    const std::string& password = *user->password.text();
    if (kept != password) KKKeychain::setString(password, std::string(kUserPasswordKey));
    if (KKKeychain::getStringForKey(std::string(kUserPasswordKey)) == password) write(*user);
}

void GlobalInfo::keepPasswordInKeychain(const platform::Record& record) {
    auto user = dynamic_cast<const UserModel*>(&record);
    if (!user || !isKnownPassword(user->password)) return;
    const std::string& password = *user->password.text();
    if (KKKeychain::getStringForKey(std::string(kUserPasswordKey)) != password)
        KKKeychain::setString(password, std::string(kUserPasswordKey));
}

void GlobalInfo::archive(const platform::Record& record, const std::filesystem::path& path) {
    if (platform::KeyedArchiver::archiveRootObject(record, path)) reportedUnreadable_.erase(path);
}

void GlobalInfo::write(const platform::Record& record) {
    keepPasswordInKeychain(record);
    archive(record, archivePath(record.recordType().name));
}

void GlobalInfo::persistModel(const platform::RecordPtr& model) {
    if (model) write(*model);
}

void GlobalInfo::persistModels() {
    for (const Slot& slot : slotTable()) {
        platform::RecordPtr record = slot.get(*this);
        if (!record) continue;
        keepPasswordInKeychain(*record);
        archive(*record, archivePath(typeNameOfSlot(slot.name)));
    }
}

void GlobalInfo::persistModelsInBackGround() {
    struct Capture {
        platform::RecordPtr copy;
        std::filesystem::path path;
        std::uint64_t place;
    };
    auto captures = std::make_shared<std::vector<Capture>>();
    for (const Slot& slot : slotTable()) {
        platform::RecordPtr record = slot.get(*this);
        if (!record) continue;
        keepPasswordInKeychain(*record);
        captures->push_back(Capture{platform::copyRecord(*record), archivePath(typeNameOfSlot(slot.name)),
                                    platform::ArchiveWriter::shared().reserve()});
    }
    platform::BackgroundQueue::shared().async([captures] {
        for (const Capture& capture : *captures)
            platform::KeyedArchiver::archiveRootObject(*capture.copy, capture.path, capture.place);
    });
}

std::vector<std::pair<std::string, platform::RecordPtr>> GlobalInfo::slots() const {
    std::vector<std::pair<std::string, platform::RecordPtr>> out;
    for (const Slot& slot : slotTable()) out.emplace_back(slot.name, slot.get(*this));
    return out;
}

}  // namespace pelvar

#pragma once
// The process-wide holder of the application's persisted records: ten
// slots, each kept in its own keyed archive "<TypeName>.dat" in the
// Documents folder. Screens read and change the records in place and save a
// changed record with persistModel(). Main thread only, but for the
// background save, which writes copies taken on the main thread.
//
// The user's password (UserModel::password) is a secret: it lives in the
// keychain under "user_password", never in UserModel.dat. Saving the
// UserModel writes its password to the keychain when it is a non-empty text
// that differs from the kept one; loading fills it from the keychain, also
// into the empty record that replaces a missing or damaged UserModel.dat.

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/apply_model.h"
#include "core/models/device_info_model.h"
#include "core/models/earn_money_article_list_view_model.h"
#include "core/models/earn_money_article_type_list_model.h"
#include "core/models/income_model.h"
#include "core/models/login_information_model.h"
#include "core/models/notification_view_model.h"
#include "core/models/personal_information_model.h"
#include "core/models/sign_model.h"
#include "core/models/user_model.h"
#include "platform/foundation/archive_writer.h"
#include "platform/records/record.h"

namespace pelvar {

inline constexpr const char* kUserPasswordKey = "user_password";

class GlobalInfo {
public:
    static GlobalInfo& getInstance();

    // Loads every slot from its archive, in slot order; a missing or
    // unreadable archive gives a new empty record. Replaces the slots' objects.
    // A saved login whose account has no account id loads as logged out.
    void initialPersistedModels();
    // Loads the one slot named `slotName` (as "incomeModel") the same way;
    // every other slot keeps its object. False for an unknown slot.
    bool initialPersistedModel(const std::string& slotName);
    // Writes the record to "<its type name>.dat" (the result is not reported).
    // A record SavedInBackground is encoded and written on the background
    // queue, in the order of its saves.
    void persistModel(const platform::RecordPtr& model);
    // Writes every slot, in slot order, flushing their folder once. A record
    // SavedInBackground is saved (in the background) only when it changed
    // since it was last saved or loaded, or its archive is missing.
    void persistModels();
    // Writes these records together, as one save: their folder is flushed once.
    void persistModels(const std::vector<platform::RecordPtr>& models);
    // Takes copies of every slot now and writes them on the background queue;
    // returns at once.
    void persistModelsInBackGround();
    // The records that are one account's own (the income overview, the
    // withdrawal pre-check, the profile and the sign-in) change hands: those
    // in the slots are set aside for `leaving` (when known), and `arriving`
    // gets the records set aside for it earlier, else what a fresh
    // installation has, in the slots and in their archives. Screens that
    // keep one of the old objects keep a copy of the other account's.
    void switchAccountRecords(const std::optional<std::string>& leaving, const std::string& arriving);
    // Where an account's own records wait while another account uses the
    // device: Documents/AccountRecords/<account id>/<TypeName>.dat.
    static std::filesystem::path setAsideFolder(const std::string& accountId);

    std::shared_ptr<UserModel> userModel() const { return userModel_; }
    void setUserModel(std::shared_ptr<UserModel> m) { userModel_ = std::move(m); }
    std::shared_ptr<DeviceInfoModel> deviceInfoModel() const { return deviceInfoModel_; }
    void setDeviceInfoModel(std::shared_ptr<DeviceInfoModel> m) { deviceInfoModel_ = std::move(m); }
    std::shared_ptr<EarnMoneyArticleTypeListModel> earnMoneyArticleTypeListModel() const { return earnMoneyArticleTypeListModel_; }
    void setEarnMoneyArticleTypeListModel(std::shared_ptr<EarnMoneyArticleTypeListModel> m) { earnMoneyArticleTypeListModel_ = std::move(m); }
    std::shared_ptr<EarnMoneyArticleListViewModel> earnMoneyArticleListViewModel() const { return earnMoneyArticleListViewModel_; }
    void setEarnMoneyArticleListViewModel(std::shared_ptr<EarnMoneyArticleListViewModel> m) { earnMoneyArticleListViewModel_ = std::move(m); }
    std::shared_ptr<LoginInformationModel> loginInformationModel() const { return loginInformationModel_; }
    void setLoginInformationModel(std::shared_ptr<LoginInformationModel> m) { loginInformationModel_ = std::move(m); }
    std::shared_ptr<IncomeModel> incomeModel() const { return incomeModel_; }
    void setIncomeModel(std::shared_ptr<IncomeModel> m) { incomeModel_ = std::move(m); }
    std::shared_ptr<ApplyModel> applyModel() const { return applyModel_; }
    void setApplyModel(std::shared_ptr<ApplyModel> m) { applyModel_ = std::move(m); }
    std::shared_ptr<PersonalInformationModel> personalInformationModel() const { return personalInformationModel_; }
    void setPersonalInformationModel(std::shared_ptr<PersonalInformationModel> m) { personalInformationModel_ = std::move(m); }
    std::shared_ptr<SignModel> signModel() const { return signModel_; }
    void setSignModel(std::shared_ptr<SignModel> m) { signModel_ = std::move(m); }
    std::shared_ptr<NotificationViewModel> notificationViewModel() const { return notificationViewModel_; }
    void setNotificationViewModel(std::shared_ptr<NotificationViewModel> m) { notificationViewModel_ = std::move(m); }

    // The slots in order, by slot name, with what they hold (null when
    // empty): for the device shell's state listing.
    std::vector<std::pair<std::string, platform::RecordPtr>> slots() const;
    // The archive file of a record type: Documents/<typeName>.dat.
    static std::filesystem::path archivePath(const std::string& typeName);

private:
    GlobalInfo() = default;
    struct Slot;
    static const std::vector<Slot>& slotTable();
    template <class T, std::shared_ptr<T> (GlobalInfo::*Get)() const, void (GlobalInfo::*Set)(std::shared_ptr<T>)>
    static Slot makeSlot(const char* name, bool lastReply, bool ofTheAccount);
    static const Slot* slotOfType(const std::string& typeName);
    void loadSlot(const Slot& slot);
    // Saves the records as one batch: the records saved in the background
    // are queued, the others written at once with one flush of their folder.
    // `durability`: instead of the record's own (durabilityOf); `folder`:
    // instead of the Documents folder.
    void writeTogether(const std::vector<platform::RecordPtr>& records,
                       std::optional<platform::Durability> durability = std::nullopt,
                       const std::optional<std::filesystem::path>& folder = std::nullopt);
    // Encodes a snapshot of the record and writes it on the background
    // queue, unless a later save of it comes first.
    void saveInBackground(const std::shared_ptr<SavedInBackground>& record);
    // Flushed to the disk (Synced) or not (Cache): a last reply, and a
    // record that holds no more than a missing archive gives, are not.
    static platform::Durability durabilityOf(const platform::Record& record, std::string_view bytes);
    static std::optional<platform::ArchiveWriter::Item> itemOf(const platform::Record& record,
                                                               std::optional<platform::Durability> durability,
                                                               const std::optional<std::filesystem::path>& folder);
    void keepPasswordInKeychain(const platform::Record& record);
    void adoptLoadedUser(const std::shared_ptr<UserModel>& user);
    // A login flag whose account has no account id (its archive damaged,
    // missing or holding none) becomes logged out, and is logged.
    void dropLoginWithoutAccount();

    // Unreadable archives already reported (each is logged once, until it is replaced).
    std::set<std::filesystem::path> reportedUnreadable_;
    std::shared_ptr<UserModel> userModel_;
    std::shared_ptr<DeviceInfoModel> deviceInfoModel_;
    std::shared_ptr<EarnMoneyArticleTypeListModel> earnMoneyArticleTypeListModel_;
    std::shared_ptr<EarnMoneyArticleListViewModel> earnMoneyArticleListViewModel_;
    std::shared_ptr<LoginInformationModel> loginInformationModel_;
    std::shared_ptr<IncomeModel> incomeModel_;
    std::shared_ptr<ApplyModel> applyModel_;
    std::shared_ptr<PersonalInformationModel> personalInformationModel_;
    std::shared_ptr<SignModel> signModel_;
    std::shared_ptr<NotificationViewModel> notificationViewModel_;
};

}  // namespace pelvar

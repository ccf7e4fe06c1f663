// Service replies as a hostile peer sends them: JSON mapped onto the login
// reply's account, the feed's page, the income overview and the general
// envelope; texts must come out as texts, and a mapped record must archive
// and read back (it is what the next start reads).

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/login/logged_in_account.h"
#include "core/models/dictionary_data_model.h"
#include "core/models/income_model.h"
#include "core/models/login_information_model.h"
#include "earning/feed/article_list_respond_model.h"
#include "platform/base/json.h"
#include "platform/foundation/keyed_archiver.h"
#include "platform/records/json_mapping.h"

namespace {

void requireThat(bool holds) {
    if (!holds) __builtin_trap();
}

void mapAndKeep(const platform::RecordType& type, const platform::Value& reply) {
    platform::RecordPtr record = platform::recordFromJson(type, reply);
    for (const platform::Field& field : type.fields) {
        if (field.kind != platform::FieldKind::Text) continue;
        const platform::Value value = field.access->get(*record);
        requireThat(value.isNull() || value.isText());
    }
    requireThat(platform::KeyedUnarchiver::unarchive(platform::KeyedArchiver::archivedData(*record), type) != nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto reply = platform::json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!reply) return 0;
    const platform::Value& payload = (*reply)["data"];
    if (pelvar::carriesAccount(payload)) {
        auto account = platform::recordFromJson<pelvar::LoginInformationModel>(payload);
        requireThat(account->id.isText() && !account->id.text()->empty());
    }
    mapAndKeep(pelvar::LoginInformationModel::type(), payload);
    mapAndKeep(pelvar::ArticleListRespondModel::type(), *reply);
    mapAndKeep(pelvar::IncomeModel::type(), payload);
    mapAndKeep(pelvar::DictionaryDataModel::type(), *reply);
    return 0;
}

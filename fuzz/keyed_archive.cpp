// Keyed archives as a damaged or hostile Documents folder holds them, read
// as the records that keep the most (the feed cache, the login state, the
// messages), and each record read archived again and read back.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/models/earn_money_article_list_view_model.h"
#include "core/models/notification_view_model.h"
#include "core/models/user_model.h"
#include "platform/foundation/keyed_archiver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const platform::RecordType* type : {&pelvar::EarnMoneyArticleListViewModel::type(), &pelvar::UserModel::type(),
                                             &pelvar::NotificationViewModel::type()}) {
        platform::RecordPtr record = platform::KeyedUnarchiver::unarchive(bytes, *type);
        if (!record) continue;
        const std::string again = platform::KeyedArchiver::archivedData(*record);
        if (!platform::KeyedUnarchiver::unarchive(again, *type)) __builtin_trap();
    }
    return 0;
}

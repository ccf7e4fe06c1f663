// Keyed archives as a damaged or hostile Documents folder holds them, read
// as the records that keep the most (the feed cache, the login state, the
// messages), and each record read archived again and read back. The input is
// read twice: as the archive's bytes, and as a program that builds an
// archive of up to megabytes (archive_shapes.h), whose reading must stay
// within the time and memory its size allows.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/models/earn_money_article_list_view_model.h"
#include "core/models/notification_view_model.h"
#include "core/models/user_model.h"
#include "fuzz/archive_shapes.h"
#include "platform/foundation/keyed_archiver.h"

namespace {

void readAsEveryRecord(std::string_view bytes) {
    for (const platform::RecordType* type : {&pelvar::EarnMoneyArticleListViewModel::type(), &pelvar::UserModel::type(),
                                             &pelvar::NotificationViewModel::type(), &crafted::Holder::type(),
                                             &crafted::Element::type()}) {
        platform::RecordPtr record = platform::KeyedUnarchiver::unarchive(bytes, *type);
        if (!record) continue;
        const std::string again = platform::KeyedArchiver::archivedData(*record);
        if (!platform::KeyedUnarchiver::unarchive(again, *type)) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    readAsEveryRecord(std::string_view(reinterpret_cast<const char*>(data), size));
    readAsEveryRecord(fuzzing::archiveFromProgram(data, size));
    return 0;
}

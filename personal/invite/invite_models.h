#pragma once
// The invitation tab's reply records: the account's invitation figures
// ("/api/invite/get_info") and the share content with its per-platform
// switches ("/api/common/share", which the WeChat binding page also reads,
// through its own record, for other keys of the same reply). Every field
// is text as the service sends it.

#include <memory>

#include "platform/records/record.h"

namespace pelvar {

struct InviteModel final : platform::RecordOf<InviteModel> {
    platform::Value invite_num;      // friends invited
    platform::Value total_dividend;  // yuan earned from them
    platform::Value code;            // the invitation code
    platform::Value qrcode;          // address of the QR picture

    static const platform::RecordType& type();
};

struct InviteViewModel final : platform::RecordOf<InviteViewModel> {
    platform::Value status;
    std::shared_ptr<InviteModel> data;
    platform::Value msg;

    static const platform::RecordType& type();
};

// The share content. A switch "1" offers its platform; anything else leaves it out.
struct CommonShareDataSubModel final : platform::RecordOf<CommonShareDataSubModel> {
    platform::Value title;
    platform::Value desc;
    platform::Value link;  // the invitation code is appended to it
    platform::Value imgUrl;
    platform::Value qq;
    platform::Value qqzone;
    platform::Value wechat;
    platform::Value wechat_moments;
    platform::Value weibo;

    static const platform::RecordType& type();
};

struct CommonShareModel final : platform::RecordOf<CommonShareModel> {
    platform::Value status;
    platform::Value msg;
    platform::Value err_code;
    std::shared_ptr<CommonShareDataSubModel> data;

    static const platform::RecordType& type();
};

}  // namespace pelvar

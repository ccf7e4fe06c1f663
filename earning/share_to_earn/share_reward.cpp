/*
 * Judges a share call-back reply. The code must read 200, and the data must be an object whose
 * "ret" reads above 0; that "ret" is then returned unchanged and later formatted with a leading "+
 * ".
 */
#include "earning/share_to_earn/share_reward.h"

#include "platform/base/text.h"

namespace pelvar {

bool isShareReplyAccepted(const platform::Value& code) {
    if (code.isText()) return code.textOr() == "200";
    // Only a text or an integer code can pass: a real code, even 200.0, is rejected.
    if (code.isInteger()) return code.integer() == 200;
    return false;
}

double rewardAmount(const platform::Value& ret) {
    if (ret.isText()) return platform::leadingDouble(ret.textOr());
    if (ret.isInteger() || ret.isReal()) return ret.real().value_or(0);
    return 0;
}

std::optional<platform::Value> rewardToCelebrate(const platform::Value& code, const platform::Value& data) {
    if (!isShareReplyAccepted(code)) return std::nullopt;
    if (!data.isDictionary()) return std::nullopt;
    const platform::Value& ret = data["ret"];
    // Written as a negated comparison so that a NaN amount is rejected along with 0 and negatives.
    if (!(rewardAmount(ret) > 0)) return std::nullopt;
    return ret;
}

std::string rewardText(const platform::Value& ret) {
    if (ret.isText()) return "+ " + ret.textOr();
    if (ret.isInteger() || ret.isReal()) return "+ " + platform::Value::numberText(ret);
    return "+ " + ret.description();
}

}  // namespace pelvar

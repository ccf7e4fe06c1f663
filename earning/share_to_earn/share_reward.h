#pragma once
// What a share call-back's reply is worth on screen. The content service
// answers a reported share with {"code": "200", "data": {"ret": reward}};
// only a reward above 0 is celebrated with a red packet.

#include <optional>
#include <string>

#include "platform/base/value.h"

namespace pelvar {

// True when a reply's code (a text, or a number mapped to its text) is "200".
bool isShareReplyAccepted(const platform::Value& code);

// The reward read as a floating-point number: a number as it is, a text by
// its leading number, anything else (absent, null, a list, an object) 0.
double rewardAmount(const platform::Value& ret);

// The "ret" of a call-back reply worth a red packet: the reply's code is
// "200", its data is an object, and its "ret" reads above 0 (strictly).
// The value is returned as the reply gave it.
std::optional<platform::Value> rewardToCelebrate(const platform::Value& code, const platform::Value& data);

// The red packet's amount text, "+ %@": a text as it stands, a number in
// its shortest decimal form ("+ 0.1", "+ 2").
std::string rewardText(const platform::Value& ret);

}  // namespace pelvar

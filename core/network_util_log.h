#pragma once
// The API client's log lines: one per request sent and one per outcome.
// A line never holds a secret: password values are hidden, and neither the
// signature salt nor the signed text is ever written.

#include <functional>
#include <string>

#include "core/network_util.h"

namespace pelvar {

class NetworkLog {
public:
    using Sink = std::function<void(const std::string& line)>;

    // Where lines go; an empty sink restores the default (standard error
    // when the environment variable PELVAR_NET_LOG is set, else nowhere).
    static void setSink(Sink sink);
    static void write(const std::string& line);
    static bool enabled();

    // A parameter whose value must never be shown ("password", "pwd", ...).
    static bool isSecretKey(const std::string& key);
    // "{mobile: 13800000000, password: (hidden)}".
    static std::string describeParameters(const RequestParameters& parameters);
};

}  // namespace pelvar

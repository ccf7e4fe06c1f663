/*
 * Routes the API client's log lines to a replaceable sink and formats parameter sets with
 * secret-looking values hidden. The sink lives in one function-local slot that registers a reset
 * with the instance registry on first use, so clearing the registry empties it. With no sink set,
 * lines go to the platform log only when PELVAR_NET_LOG was set at the first check.
 */
#include "core/network_util_log.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "core/log_areas.h"
#include "core/network_util_detail.h"
#include "platform/base/instance_registry.h"

namespace pelvar {
namespace {

NetworkLog::Sink& sinkSlot() {
    static NetworkLog::Sink sink;
    static const bool registered = [] {
        platform::InstanceRegistry::add([] { sinkSlot() = nullptr; });
        return true;
    }();
    (void)registered;
    return sink;
}

bool defaultSinkWanted() {
    // Read once, so setting or unsetting the variable later changes nothing.
    static const bool wanted = std::getenv("PELVAR_NET_LOG") != nullptr;
    return wanted;
}

}  // namespace

void NetworkLog::setSink(Sink sink) { sinkSlot() = std::move(sink); }

bool NetworkLog::enabled() { return sinkSlot() || defaultSinkWanted(); }

void NetworkLog::write(const std::string& line) {
    if (auto& sink = sinkSlot()) {
        sink(line);
    } else if (defaultSinkWanted()) {
        platform::log::info(log_areas::network, line);
    }
}

bool NetworkLog::isSecretKey(const std::string& key) {
    std::string lower = key;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // Substring match on the lowercased key, so "userPassword" or "tokenExpiry" are hidden too.
    for (const char* secret : {"password", "passwd", "pwd", "secret", "salt", "token"}) {
        if (lower.find(secret) != std::string::npos) return true;
    }
    return false;
}

std::string NetworkLog::describeParameters(const RequestParameters& parameters) {
    std::string out = "{";
    for (const auto& [key, value] : parameters) {
        // A size above 1 means an entry already follows the opening brace.
        if (out.size() > 1) out += ", ";
        out += key;
        out += ": ";
        out += isSecretKey(key) ? std::string("(hidden)") : network_detail::parameterText(value);
    }
    return out + "}";
}

}  // namespace pelvar

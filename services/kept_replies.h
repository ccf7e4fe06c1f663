#pragma once
// Replies of read-only endpoints kept for as long as the database is
// unchanged, so that the same page asked for again (the feed's first page by
// every device) is not built again. A reply is kept with the database's
// commit count when it was made and used only at that same count: any write
// (an endpoint, the control side, a reset) lets every kept reply go. Replies
// must not depend on who asks; key them by everything else they depend on.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "services/reply.h"

namespace services {

class KeptReplies {
public:
    // The reply kept for `key` at the database's commit count `version`.
    std::optional<Reply> find(const std::string& key, std::int64_t version);
    // Keeps `reply` for `key`, made at commit count `version`. Callers may ask
    // for keys without end (any page number): past kMaxKept, all are let go.
    void keep(const std::string& key, std::int64_t version, const Reply& reply);

    static constexpr std::size_t kMaxKept = 256;

private:
    std::mutex mutex_;
    std::int64_t version_ = -1;
    std::unordered_map<std::string, Reply> replies_;
};

}  // namespace services

#include "services/kept_replies.h"

namespace services {

std::optional<Reply> KeptReplies::find(const std::string& key, std::int64_t version) {
    std::lock_guard lock(mutex_);
    if (version != version_) return std::nullopt;
    auto it = replies_.find(key);
    if (it == replies_.end()) return std::nullopt;
    return it->second;
}

void KeptReplies::keep(const std::string& key, std::int64_t version, const Reply& reply) {
    std::lock_guard lock(mutex_);
    // A reply made before the last write that another request already saw
    // is not kept over the newer ones.
    if (version < version_) return;
    if (version != version_ || replies_.size() >= kMaxKept) {
        replies_.clear();
        version_ = version;
    }
    replies_[key] = reply;
}

}  // namespace services

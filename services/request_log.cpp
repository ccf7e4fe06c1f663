/*
 * Keeps a bounded, in-memory record of the requests the services receive, for the control side to
 * read back and wait on. add copies a request into an entry with password values redacted, gives
 * it the next id and returns that id; the dispatcher later fills in the fault and reply through
 * setFault and setReply. Readers get copies taken under the same mutex, and waitFor sleeps on a
 * condition variable that add and setReply signal.
 */
#include "services/request_log.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace services {
namespace {

constexpr const char* kRedacted = "[redacted]";

}  // namespace

// ASCII-only lower-casing, then a substring test: "newPassword" and "userPwd" are both secret,
// while "pass" alone is not.
bool isSecretParameter(const std::string& key) {
    std::string lower;
    for (char c : key) lower.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c));
    return lower.find("passw") != std::string::npos || lower.find("pwd") != std::string::npos;
}

std::uint64_t RequestLog::add(const ApiRequest& request, std::optional<SignatureVerdict> verdict) {
    LoggedRequest entry;
    entry.service = serviceName(request.service);
    entry.method = request.method;
    entry.path = request.path;
    entry.query = request.query;
    entry.contentType = request.contentType;
    entry.verdict = verdict;
    entry.headers = request.headers;
    bool secret = false;
    for (const auto& [key, value] : request.params) {
        const bool hide = isSecretParameter(key);
        secret = secret || hide;
        entry.params.emplace(key, hide ? kRedacted : value);
    }
    // The raw query would still show the password, so any secret parameter replaces the whole
    // query string.
    if (secret && !entry.query.empty()) entry.query = kRedacted;
    for (const auto& file : request.files) {
        // File parts keep their full bytes, so every upload stays in memory until its entry is
        // evicted; toJson reports only the size.
        entry.parts.push_back({file.name, file.filename, file.contentType, file.content.size(), file.content});
    }
    // The entry is built outside the lock; only id assignment and insertion are serialised, which
    // keeps ids in the same order as the entries.
    std::lock_guard lock(mutex_);
    entry.id = nextId_++;
    // At capacity the oldest tenth goes at once: 5000 entries drop to 4500 before the push, so
    // eviction runs once every 500 adds instead of on each.
    if (entries_.size() >= kCapacity) entries_.erase(entries_.begin(), entries_.begin() + kCapacity / 10);
    entries_.push_back(std::move(entry));
    changed_.notify_all();
    return entries_.back().id;
}

// Binary search holds because ids rise with insertion and eviction only removes from the front; an
// evicted or cleared id gives null, so setFault and setReply then do nothing.
LoggedRequest* RequestLog::find(std::uint64_t id) {
    // Entries are in the order of their ids.
    auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                               [](const LoggedRequest& entry, std::uint64_t wanted) { return entry.id < wanted; });
    return it != entries_.end() && it->id == id ? &*it : nullptr;
}

void RequestLog::setFault(std::uint64_t id, const std::string& fault) {
    std::lock_guard lock(mutex_);
    if (auto* entry = find(id)) entry->fault = fault;
}

void RequestLog::setReply(std::uint64_t id, int status, int replyCode) {
    std::lock_guard lock(mutex_);
    if (auto* entry = find(id)) {
        entry->replyStatus = status;
        entry->replyCode = replyCode;
    }
    // Notifies even when the entry is gone, so waitFor callers recheck.
    changed_.notify_all();
}

std::vector<LoggedRequest> RequestLog::all() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

std::vector<LoggedRequest> RequestLog::forPath(const std::string& path) const {
    std::lock_guard lock(mutex_);
    std::vector<LoggedRequest> out;
    std::copy_if(entries_.begin(), entries_.end(), std::back_inserter(out),
                 [&](const LoggedRequest& r) { return r.path == path; });
    return out;
}

std::optional<LoggedRequest> RequestLog::last(const std::string& path) const {
    std::lock_guard lock(mutex_);
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (path.empty() || it->path == path) return *it;
    }
    return std::nullopt;
}

// nextId_ is kept, so ids after a clear still rise and never repeat; waiters are not woken.
void RequestLog::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

// Counts the matching entries still held, so eviction or clear can lower the count; the predicate
// is tested before sleeping, so a count already reached returns true at once.
bool RequestLog::waitFor(const std::string& path, std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] {
        return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const LoggedRequest& r) {
                   return path.empty() || r.path == path;
               })) >= count;
    });
}

// Headers become two-element arrays, keeping order and repeats; parts leave out their bytes;
// "fault" appears only when one was applied.
nlohmann::json toJson(const LoggedRequest& request) {
    nlohmann::json headers = nlohmann::json::array();
    for (const auto& [name, value] : request.headers) headers.push_back({name, value});
    nlohmann::json parts = nlohmann::json::array();
    for (const auto& part : request.parts) {
        parts.push_back({{"name", part.name},
                         {"filename", part.filename},
                         {"content_type", part.contentType},
                         {"size", part.size}});
    }
    nlohmann::json out = {
        {"id", request.id},
        {"service", request.service},
        {"method", request.method},
        {"path", request.path},
        {"query", request.query},
        {"content_type", request.contentType},
        {"params", request.params},
        {"signature", request.verdict ? verdictName(*request.verdict) : "unsigned"},
        {"headers", headers},
        {"parts", parts},
        {"reply_status", request.replyStatus},
        {"reply_code", request.replyCode},
    };
    if (request.fault) out["fault"] = *request.fault;
    return out;
}

}  // namespace services

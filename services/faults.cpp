#include "services/faults.h"

#include <algorithm>
#include <utility>

namespace services {
namespace {

constexpr std::pair<FaultKind, const char*> kKindNames[] = {
    {FaultKind::Code, "code"},
    {FaultKind::Envelope, "envelope"},
    {FaultKind::NonJson, "non-json"},
    {FaultKind::WrongContentType, "wrong-content-type"},
    {FaultKind::HttpStatus, "http-status"},
    {FaultKind::Delay, "delay"},
    {FaultKind::Drop, "drop"},
    {FaultKind::Hold, "hold"},
};

}  // namespace

const char* faultKindName(FaultKind kind) {
    for (const auto& [k, name] : kKindNames) {
        if (k == kind) return name;
    }
    return "code";
}

std::optional<FaultKind> faultKindFromName(const std::string& name) {
    for (const auto& [k, n] : kKindNames) {
        if (name == n) return k;
    }
    return std::nullopt;
}

Fault Fault::replyCode(int code, std::string message, int times) {
    Fault f;
    f.kind = FaultKind::Code;
    f.code = code;
    f.message = std::move(message);
    f.times = times;
    return f;
}

Fault Fault::envelope(std::string jsonText, int times) {
    Fault f;
    f.kind = FaultKind::Envelope;
    f.body = std::move(jsonText);
    f.times = times;
    return f;
}

Fault Fault::nonJson(std::string body, int times) {
    Fault f;
    f.kind = FaultKind::NonJson;
    f.body = std::move(body);
    f.times = times;
    return f;
}

Fault Fault::wrongContentType(int times) {
    Fault f;
    f.kind = FaultKind::WrongContentType;
    f.times = times;
    return f;
}

Fault Fault::httpStatus(int status, int times) {
    Fault f;
    f.kind = FaultKind::HttpStatus;
    f.code = status;
    f.times = times;
    return f;
}

Fault Fault::delay(double seconds, int times) {
    Fault f;
    f.kind = FaultKind::Delay;
    f.seconds = seconds;
    f.times = times;
    return f;
}

Fault Fault::drop(int times) {
    Fault f;
    f.kind = FaultKind::Drop;
    f.times = times;
    return f;
}

Fault Fault::hold(int times) {
    Fault f;
    f.kind = FaultKind::Hold;
    f.times = times;
    return f;
}

void FaultTable::set(const std::string& path, Fault fault) {
    std::lock_guard lock(mutex_);
    faults_[path] = std::move(fault);
}

void FaultTable::clear(const std::string& path) {
    std::lock_guard lock(mutex_);
    faults_.erase(path);
}

void FaultTable::clearAll() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

std::map<std::string, Fault> FaultTable::all() const {
    std::lock_guard lock(mutex_);
    return faults_;
}

std::optional<Fault> FaultTable::take(const std::string& path) {
    std::lock_guard lock(mutex_);
    auto it = faults_.find(path);
    if (it == faults_.end()) return std::nullopt;
    Fault fault = it->second;
    if (it->second.times > 0 && --it->second.times == 0) faults_.erase(it);
    return fault;
}

bool FaultTable::waitWhileHeld(const std::string& path) {
    std::unique_lock lock(mutex_);
    if (shuttingDown_) return false;
    const std::uint64_t id = nextHeldId_++;
    held_.push_back({id, path});
    changed_.notify_all();
    auto mine = [&] { return std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.id == id; }); };
    changed_.wait(lock, [&] { return shuttingDown_ || mine()->released; });
    const bool released = mine()->released;
    held_.erase(mine());
    changed_.notify_all();
    return released;
}

int FaultTable::release(const std::string& path) {
    std::lock_guard lock(mutex_);
    int count = 0;
    for (auto& held : held_) {
        if (!held.released && (path.empty() || held.path == path)) {
            held.released = true;
            ++count;
        }
    }
    changed_.notify_all();
    return count;
}

int FaultTable::heldCount(const std::string& path) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(held_.begin(), held_.end(), [&](const Held& h) {
        return !h.released && (path.empty() || h.path == path);
    }));
}

bool FaultTable::waitUntilHeld(const std::string& path, int count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] {
        return std::count_if(held_.begin(), held_.end(), [&](const Held& h) {
                   return !h.released && (path.empty() || h.path == path);
               }) >= count;
    });
}

bool FaultTable::waitOutDelay(double seconds) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return shuttingDown_; });
    return !shuttingDown_;
}

void FaultTable::shutDown() {
    std::lock_guard lock(mutex_);
    shuttingDown_ = true;
    changed_.notify_all();
}

}  // namespace services

#include "platform/foundation/keychain.h"

#include <sys/stat.h>

#include <filesystem>
#include <mutex>

#include "platform/base/instance_registry.h"
#include "platform/base/log_areas.h"
#include "platform/foundation/file_io.h"
#include "platform/foundation/property_list.h"
#include "platform/foundation/sandbox.h"

namespace platform {
namespace {

// Which file a path names at one moment (a rename puts another in its
// place) and how far it was written; nothing for a missing file.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long modifiedNanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
};

std::optional<FileStamp> stampOf(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return std::nullopt;
    return FileStamp{info.st_dev, info.st_ino, info.st_size,
                     static_cast<long long>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

// The items as last read or written, with the file they came from: the
// file is read again only when it is no longer that file.
struct KeptItems {
    std::filesystem::path file;
    std::optional<FileStamp> stamp;
    List items;
    // The file is there but could not be read: it is set aside before the
    // next write, not overwritten.
    bool unreadable = false;
};

struct State {
    std::mutex mutex;
    std::optional<KeychainStatus> read;
    std::optional<KeychainStatus> write;
    int writes = 0;
    int fileReads = 0;
    std::optional<KeptItems> kept;
};

State& state() {
    static State s;
    return s;
}

// The items as stored: a list of {"svce", "acct", "v_Data"} dictionaries;
// nullopt when the file cannot be read as such a list.
std::optional<List> readItems(const std::filesystem::path& file) {
    ++state().fileReads;
    auto bytes = readWholeFile(file);
    if (!bytes) return std::nullopt;
    auto value = property_list::parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!value || !value->isList()) return std::nullopt;
    List items;
    for (const Value& item : *value->list()) {
        if (item["svce"].isText() && item["acct"].isText() && item["v_Data"].isBytes()) items.push_back(item);
    }
    return items;
}

// The keychain's items (the caller holds the lock).
List load() {
    auto file = Sandbox::keychainFile();
    auto stamp = stampOf(file);
    auto& kept = state().kept;
    if (kept && kept->file == file && kept->stamp == stamp) return kept->items;
    std::optional<List> items = stamp ? readItems(file) : List{};
    if (!items) log::warning(log_areas::keychain, file.filename().string() + " cannot be read; it holds no items");
    // A folder in the file's place is left alone: no write can replace it.
    std::error_code ignored;
    const bool unreadable = !items && !std::filesystem::is_directory(file, ignored);
    kept = KeptItems{std::move(file), stamp, items.value_or(List{}), unreadable};
    return kept->items;
}

bool save(const List& items) {
    auto bytes = property_list::writeBinary(Value(items.empty() ? List{} : items));
    if (!bytes) return false;
    auto file = Sandbox::keychainFile();
    auto& kept = state().kept;
    if (kept && kept->file == file && kept->unreadable) {
        if (!setAsideUnreadable(file, log_areas::keychain)) return false;
        kept->unreadable = false;
    }
    if (!writeFileAtomically(file, *bytes, 0600)) return false;
    auto stamp = stampOf(file);
    state().kept = KeptItems{std::move(file), stamp, items, false};
    return true;
}

List::iterator findItem(List& items, const std::string& service, const std::string& account) {
    for (auto it = items.begin(); it != items.end(); ++it) {
        if ((*it)["svce"].textOr() == service && (*it)["acct"].textOr() == account) return it;
    }
    return items.end();
}

}  // namespace

Keychain& Keychain::shared() {
    static Keychain keychain;
    static std::once_flag registered;
    std::call_once(registered, [] { InstanceRegistry::add(&Keychain::resetShared); });
    return keychain;
}

void Keychain::resetShared() {
    std::lock_guard guard(state().mutex);
    state().read.reset();
    state().write.reset();
    state().writes = 0;
    state().fileReads = 0;
    state().kept.reset();
}

KeychainStatus Keychain::find(const std::string& service, const std::string& account, Bytes* data) {
    std::lock_guard guard(state().mutex);
    if (state().read) return *state().read;
    List items = load();
    auto it = findItem(items, service, account);
    if (it == items.end()) return KeychainStatus::ItemNotFound;
    if (data) *data = *(*it)["v_Data"].bytes();
    return KeychainStatus::Success;
}

KeychainStatus Keychain::add(const std::string& service, const std::string& account, const Bytes& data) {
    std::lock_guard guard(state().mutex);
    if (state().write) return *state().write;
    List items = load();
    if (findItem(items, service, account) != items.end()) return KeychainStatus::DuplicateItem;
    // GCC 12 at -O3 takes a moved-from temporary Value's variant as possibly
    // uninitialized (-Wmaybe-uninitialized): every Value is constructed whole.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
    items.push_back(Dictionary{{"svce", service}, {"acct", account}, {"v_Data", data}});
#pragma GCC diagnostic pop
    if (!save(items)) return KeychainStatus::IoError;
    ++state().writes;
    return KeychainStatus::Success;
}

KeychainStatus Keychain::update(const std::string& service, const std::string& account, const Bytes& data) {
    std::lock_guard guard(state().mutex);
    if (state().write) return *state().write;
    List items = load();
    auto it = findItem(items, service, account);
    if (it == items.end()) return KeychainStatus::ItemNotFound;
    *it = Dictionary{{"svce", service}, {"acct", account}, {"v_Data", data}};
    if (!save(items)) return KeychainStatus::IoError;
    ++state().writes;
    return KeychainStatus::Success;
}

KeychainStatus Keychain::remove(const std::string& service, const std::string& account) {
    std::lock_guard guard(state().mutex);
    if (state().write) return *state().write;
    List items = load();
    auto it = findItem(items, service, account);
    if (it == items.end()) return KeychainStatus::ItemNotFound;
    items.erase(it);
    if (!save(items)) return KeychainStatus::IoError;
    ++state().writes;
    return KeychainStatus::Success;
}

void Keychain::setReadFailure(std::optional<KeychainStatus> status) {
    std::lock_guard guard(state().mutex);
    state().read = status;
}

void Keychain::setWriteFailure(std::optional<KeychainStatus> status) {
    std::lock_guard guard(state().mutex);
    state().write = status;
}

int Keychain::writeCount() const {
    std::lock_guard guard(state().mutex);
    return state().writes;
}

int Keychain::fileReadCount() const {
    std::lock_guard guard(state().mutex);
    return state().fileReads;
}

}  // namespace platform

#include "platform/foundation/keychain.h"

#include <mutex>

#include "platform/base/instance_registry.h"
#include "platform/foundation/file_io.h"
#include "platform/foundation/property_list.h"
#include "platform/foundation/sandbox.h"

namespace platform {
namespace {

struct Faults {
    std::mutex mutex;
    std::optional<KeychainStatus> read;
    std::optional<KeychainStatus> write;
    int writes = 0;
};

Faults& faults() {
    static Faults f;
    return f;
}

// The items as stored: a list of {"svce", "acct", "v_Data"} dictionaries.
List load() {
    auto bytes = readWholeFile(Sandbox::keychainFile());
    if (!bytes) return {};
    auto value = property_list::parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!value || !value->isList()) return {};
    List items;
    for (const Value& item : *value->list()) {
        if (item["svce"].isText() && item["acct"].isText() && item["v_Data"].isBytes()) items.push_back(item);
    }
    return items;
}

bool save(const List& items) {
    auto bytes = property_list::writeBinary(Value(items.empty() ? List{} : items));
    if (!bytes) return false;
    return writeFileAtomically(Sandbox::keychainFile(), *bytes, 0600);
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
    std::lock_guard guard(faults().mutex);
    faults().read.reset();
    faults().write.reset();
    faults().writes = 0;
}

KeychainStatus Keychain::find(const std::string& service, const std::string& account, Bytes* data) {
    std::lock_guard guard(faults().mutex);
    if (faults().read) return *faults().read;
    List items = load();
    auto it = findItem(items, service, account);
    if (it == items.end()) return KeychainStatus::ItemNotFound;
    if (data) *data = *(*it)["v_Data"].bytes();
    return KeychainStatus::Success;
}

KeychainStatus Keychain::add(const std::string& service, const std::string& account, const Bytes& data) {
    std::lock_guard guard(faults().mutex);
    if (faults().write) return *faults().write;
    List items = load();
    if (findItem(items, service, account) != items.end()) return KeychainStatus::DuplicateItem;
    items.push_back(Dictionary{{"svce", service}, {"acct", account}, {"v_Data", data}});
    if (!save(items)) return KeychainStatus::IoError;
    ++faults().writes;
    return KeychainStatus::Success;
}

KeychainStatus Keychain::update(const std::string& service, const std::string& account, const Bytes& data) {
    std::lock_guard guard(faults().mutex);
    if (faults().write) return *faults().write;
    List items = load();
    auto it = findItem(items, service, account);
    if (it == items.end()) return KeychainStatus::ItemNotFound;
    *it = Dictionary{{"svce", service}, {"acct", account}, {"v_Data", data}};
    if (!save(items)) return KeychainStatus::IoError;
    ++faults().writes;
    return KeychainStatus::Success;
}

KeychainStatus Keychain::remove(const std::string& service, const std::string& account) {
    std::lock_guard guard(faults().mutex);
    if (faults().write) return *faults().write;
    List items = load();
    auto it = findItem(items, service, account);
    if (it == items.end()) return KeychainStatus::ItemNotFound;
    items.erase(it);
    if (!save(items)) return KeychainStatus::IoError;
    ++faults().writes;
    return KeychainStatus::Success;
}

void Keychain::setReadFailure(std::optional<KeychainStatus> status) {
    std::lock_guard guard(faults().mutex);
    faults().read = status;
}

void Keychain::setWriteFailure(std::optional<KeychainStatus> status) {
    std::lock_guard guard(faults().mutex);
    faults().write = status;
}

int Keychain::writeCount() const {
    std::lock_guard guard(faults().mutex);
    return faults().writes;
}

}  // namespace platform

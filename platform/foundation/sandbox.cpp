#include "platform/foundation/sandbox.h"

#include <openssl/rand.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sys/stat.h>

#include "platform/base/log_areas.h"
#include "platform/base/text.h"
#include "platform/foundation/file_io.h"

namespace platform {
namespace {

std::mutex& lock() {
    static std::mutex m;
    return m;
}

std::filesystem::path defaultDirectory() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "pelvar";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "pelvar";
    return std::filesystem::temp_directory_path() / "pelvar";
}

std::filesystem::path& current() {
    static std::filesystem::path directory;
    return directory;
}

// Owner-only, as in a phone's sandbox: folders 0700, files 0600. Symbolic
// links are left as they are (their targets are not the sandbox's). What is
// already so is not touched, so a start writes no inode it need not.
void makePrivate(const std::filesystem::path& path, const std::filesystem::file_status& status) {
    using std::filesystem::perms;
    perms wanted;
    if (status.type() == std::filesystem::file_type::directory) {
        wanted = perms::owner_all;
    } else if (status.type() == std::filesystem::file_type::regular) {
        wanted = perms::owner_read | perms::owner_write;
    } else {
        return;
    }
    if (status.permissions() == wanted) return;
    std::error_code error;
    std::filesystem::permissions(path, wanted, error);
}

// Removes a temporary file that a save ended by a crash left behind; true
// when this removed it.
bool removeLeftover(const std::filesystem::path& file) {
    std::error_code error;
    if (std::filesystem::remove(file, error)) return true;
    if (!error) return false;  // gone meanwhile
    log::warning(log_areas::sandbox,
                 "cannot remove " + file.string() + ", left by a save that ended with its process: " + error.message());
    return false;
}

// In one walk of the data directory: tightens what an earlier release left
// readable by others, and removes the temporary files of saves that ended
// with their process (never those of a process that runs, nor any other
// file).
void tidy(const std::filesystem::path& root) {
    std::error_code error;
    makePrivate(root, std::filesystem::symlink_status(root, error));
    std::size_t leftovers = 0;
    std::filesystem::recursive_directory_iterator it(root, std::filesystem::directory_options::skip_permission_denied, error);
    for (; !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        const std::filesystem::file_status status = it->symlink_status(error);
        if (status.type() == std::filesystem::file_type::regular && isTemporaryOfEndedWrite(it->path()) &&
            removeLeftover(it->path())) {
            ++leftovers;
            continue;
        }
        makePrivate(it->path(), status);
    }
    if (leftovers > 0) {
        log::info(log_areas::sandbox,
                  "removed " + std::to_string(leftovers) + " temporary file(s) of saves that ended with their process");
    }
}

// The sandbox's own folders.
constexpr const char* kFolders[] = {"Documents", "Library", "Library/Caches", "Library/Preferences"};

void createFolders(const std::filesystem::path& root) {
    // Whatever the application creates from here on (the message database,
    // pictures) is its owner's alone.
    ::umask(077);
    std::error_code error;
    for (const char* sub : kFolders) std::filesystem::create_directories(root / sub, error);
    tidy(root);
}

bool isUuidText(std::string_view text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        char c = text[i];
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    }
    return true;
}

}  // namespace

void Sandbox::setDataDirectory(const std::filesystem::path& path) {
    std::lock_guard guard(lock());
    current() = path;
    createFolders(path);
}

std::filesystem::path Sandbox::dataDirectory() {
    std::lock_guard guard(lock());
    if (current().empty()) {
        current() = defaultDirectory();
        createFolders(current());
    }
    return current();
}

std::optional<std::filesystem::path> Sandbox::linkedFolder(const std::filesystem::path& root) {
    std::error_code error;
    for (const char* sub : kFolders) {
        if (std::filesystem::is_symlink(std::filesystem::symlink_status(root / sub, error))) return root / sub;
    }
    std::filesystem::recursive_directory_iterator it(root, std::filesystem::directory_options::skip_permission_denied, error);
    for (; !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        std::error_code ignored;
        if (it->is_symlink(ignored) && std::filesystem::is_directory(it->path(), ignored)) return it->path();
    }
    return std::nullopt;
}

std::filesystem::path Sandbox::documents() { return dataDirectory() / "Documents"; }
std::filesystem::path Sandbox::caches() { return dataDirectory() / "Library" / "Caches"; }
std::filesystem::path Sandbox::preferences() { return dataDirectory() / "Library" / "Preferences"; }
std::filesystem::path Sandbox::keychainFile() { return dataDirectory() / "keychain.plist"; }

std::string Sandbox::vendorIdentifier() {
    auto file = dataDirectory() / "vendor_identifier";
    std::lock_guard guard(lock());
    if (auto bytes = readWholeFile(file)) {
        std::string text(trim(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size())));
        if (isUuidText(text)) return text;
    }
    std::string made = makeUuidText();
    if (made.empty() || !writeFileAtomically(file, made + "\n", 0600)) return {};
    return made;
}

std::string makeUuidText() {
    unsigned char b[16];
    if (RAND_bytes(b, sizeof b) != 1) return {};
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
    char text[37];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", b[0], b[1],
                  b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return text;
}

}  // namespace platform

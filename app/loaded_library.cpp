#include "app/loaded_library.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <system_error>

namespace pelvar::shell {
namespace {

// Why `file` is no file to load (it is missing, or no regular file), or
// nothing. Its status is read without opening it, so a FIFO does not block.
// A bare name is the loader's to find in the system's folders.
std::optional<std::string> notALoadableFile(const std::filesystem::path& file) {
    if (!file.has_parent_path()) return std::nullopt;
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) return file.string() + ": " + std::strerror(errno);
    if (S_ISREG(status.st_mode)) return std::nullopt;
    const char* kind = S_ISDIR(status.st_mode)    ? "a folder"
                       : S_ISFIFO(status.st_mode) ? "a FIFO"
                       : S_ISSOCK(status.st_mode) ? "a socket"
                                                  : "a device";
    return file.string() + ": not a regular file (" + kind + ")";
}

// The text `library` states under `symbol`, read no further than the
// symbol's own size; nothing when it has no such text.
std::optional<std::string> statedText(void* library, const char* symbol) {
    void* found = dlsym(library, symbol);
    Dl_info info{};
    void* entry = nullptr;
    if (!found || dladdr1(found, &info, &entry, RTLD_DL_SYMENT) == 0 || !entry) return std::nullopt;
    const auto size = static_cast<const ElfW(Sym)*>(entry)->st_size;
    if (size == 0) return std::nullopt;
    const auto* text = static_cast<const char*>(found);
    return std::string(text, ::strnlen(text, size));
}

// Why `library` does not state `version`, or nothing when it does.
std::optional<std::string> otherBuild(void* library, const InterfaceVersion& version, const std::string& what) {
    const auto stated = statedText(library, version.symbol);
    if (stated && *stated == version.expected) return std::nullopt;
    return what + " is of another build than this program (" +
           (stated ? "its interface version is " + *stated + ", this program's " + std::string(version.expected)
                   : std::string("it states no interface version")) +
           "); build both together";
}

}  // namespace

LibraryEntry loadLibraryEntry(const std::filesystem::path& file, const char* entry, const std::string& what,
                              const InterfaceVersion* version) {
    if (auto problem = notALoadableFile(file)) return what + " cannot be loaded: " + *problem;
    void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) return what + " cannot be loaded: " + std::string(dlerror());
    if (version) {
        if (auto problem = otherBuild(library, *version, what)) {
            dlclose(library);
            return *problem;
        }
    }
    void* found = dlsym(library, entry);
    if (!found) {
        dlclose(library);
        return what + " has no " + std::string(entry);
    }
    return found;
}

LibraryEntry loadLibraryEntryBesideTheProgram(const char* fileName, const char* entry, const std::string& what,
                                              const InterfaceVersion* version) {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return "the program's own folder is unknown: " + error.message();
    return loadLibraryEntry(program.parent_path() / fileName, entry, what, version);
}

}  // namespace pelvar::shell

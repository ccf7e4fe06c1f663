#include "app/loaded_library.h"

#include <dlfcn.h>

#include <system_error>

namespace pelvar::shell {

LibraryEntry loadLibraryEntry(const std::filesystem::path& file, const char* entry, const std::string& what) {
    void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) return what + " cannot be loaded: " + std::string(dlerror());
    void* found = dlsym(library, entry);
    if (!found) {
        dlclose(library);
        return what + " has no " + std::string(entry);
    }
    return found;
}

LibraryEntry loadLibraryEntryBesideTheProgram(const char* fileName, const char* entry, const std::string& what) {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return "the program's own folder is unknown: " + error.message();
    return loadLibraryEntry(program.parent_path() / fileName, entry, what);
}

}  // namespace pelvar::shell

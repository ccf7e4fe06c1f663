#pragma once
// A library of ours loaded from beside the program, and its one entry point
// found by name. A library stays loaded for the rest of the process.

#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

namespace pelvar::shell {

// The entry point, or why it cannot be had ("`what` cannot be loaded: " and
// the loader's reason, "`what` is of another build (...)" or "`what` has no
// ENTRY").
using LibraryEntry = std::variant<void*, std::string>;

// The interface version a library states as a text under `symbol`, which
// must be `expected` (the program's own) before anything of it is called.
struct InterfaceVersion {
    const char* symbol = nullptr;
    std::string_view expected;
};

// The library in `file` with every symbol bound now, so a library that does
// not fit the program is refused here rather than failing in the middle of
// its work. Only a regular file is loaded (a FIFO or a device would block or
// feed the loader anything); a bare name is looked for as the loader does. With `version`, a library that states another
// interface version, or none, is refused. `what` names it in the reason
// ("the drawing library").
LibraryEntry loadLibraryEntry(const std::filesystem::path& file, const char* entry, const std::string& what,
                              const InterfaceVersion* version = nullptr);

// The same for the library called `fileName` in the program's own folder.
LibraryEntry loadLibraryEntryBesideTheProgram(const char* fileName, const char* entry, const std::string& what,
                                              const InterfaceVersion* version = nullptr);

// The typed entry point of a loaded library, or the reason it failed.
template <typename Entry>
std::variant<Entry, std::string> typedEntry(const LibraryEntry& loaded) {
    if (const auto* problem = std::get_if<std::string>(&loaded)) return *problem;
    return reinterpret_cast<Entry>(std::get<void*>(loaded));
}

}  // namespace pelvar::shell

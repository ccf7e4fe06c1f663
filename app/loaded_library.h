#pragma once
// A library of ours loaded from beside the program, and its one entry point
// found by name. A library stays loaded for the rest of the process.

#include <filesystem>
#include <string>
#include <variant>

namespace pelvar::shell {

// The entry point, or why it cannot be had ("`what` cannot be loaded: " and
// the loader's reason, or "`what` has no ENTRY").
using LibraryEntry = std::variant<void*, std::string>;

// The library in `file` with every symbol bound now, so a library that does
// not fit the program is refused here rather than failing in the middle of
// its work. `what` names it in the reason ("the drawing library").
LibraryEntry loadLibraryEntry(const std::filesystem::path& file, const char* entry, const std::string& what);

// The same for the library called `fileName` in the program's own folder.
LibraryEntry loadLibraryEntryBesideTheProgram(const char* fileName, const char* entry, const std::string& what);

// The typed entry point of a loaded library, or the reason it failed.
template <typename Entry>
std::variant<Entry, std::string> typedEntry(const LibraryEntry& loaded) {
    if (const auto* problem = std::get_if<std::string>(&loaded)) return *problem;
    return reinterpret_cast<Entry>(std::get<void*>(loaded));
}

}  // namespace pelvar::shell

/*
 * Loads the drawing library's screen-picture entry point and returns it, or the reason it cannot
 * be loaded. The library beside the program is loaded once, on the first call, and every later
 * call returns that same result, failure included.
 */
#include "app/drawing_library.h"

#include "app/loaded_library.h"

namespace pelvar::shell {
namespace {

constexpr const char* kFileName = "libpelvar-render.so";
constexpr const char* kWhat = "the drawing library";

}  // namespace

DrawingLibrary loadDrawingLibrary(const std::filesystem::path& file) {
    return typedEntry<platform::render::WriteScreenPng>(
        loadLibraryEntry(file, platform::render::kWriteScreenPngName, kWhat));
}

DrawingLibrary drawingLibrary() {
    static const DrawingLibrary loaded = typedEntry<platform::render::WriteScreenPng>(
        loadLibraryEntryBesideTheProgram(kFileName, platform::render::kWriteScreenPngName, kWhat));
    return loaded;
}

}  // namespace pelvar::shell

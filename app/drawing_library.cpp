#include "app/drawing_library.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace pelvar::shell {
namespace {

constexpr const char* kFileName = "libpelvar-render.so";

DrawingLibrary loadBesideTheProgram() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return "the program's own folder is unknown: " + error.message();
    return loadDrawingLibrary(program.parent_path() / kFileName);
}

}  // namespace

DrawingLibrary loadDrawingLibrary(const std::filesystem::path& file) {
    // Every symbol bound now, so a library that does not fit the program is
    // refused here rather than failing in the middle of a drawing.
    void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) return "the drawing library cannot be loaded: " + std::string(dlerror());
    void* entry = dlsym(library, platform::render::kWriteScreenPngName);
    if (!entry) {
        dlclose(library);
        return "the drawing library has no " + std::string(platform::render::kWriteScreenPngName);
    }
    return reinterpret_cast<platform::render::WriteScreenPng>(entry);
}

DrawingLibrary drawingLibrary() {
    static const DrawingLibrary loaded = loadBesideTheProgram();
    return loaded;
}

}  // namespace pelvar::shell

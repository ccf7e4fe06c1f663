#pragma once
// The drawing library, loaded from beside the program the first time the
// screen is drawn: a start that draws nothing loads none of it.

#include <filesystem>
#include <string>
#include <variant>

#include "platform/render/screen_picture_entry.h"

namespace pelvar::shell {

using DrawingLibrary = std::variant<platform::render::WriteScreenPng, std::string>;

// The library beside the program: its entry point, or why it cannot be
// loaded. Loaded once; main thread only.
DrawingLibrary drawingLibrary();
// The library in `file`, loaded now (for checks of a library elsewhere).
DrawingLibrary loadDrawingLibrary(const std::filesystem::path& file);

}  // namespace pelvar::shell

#pragma once
// The drawing library's one entry point. The device shell loads the library
// (Cairo, Pango, their fonts and some thirty shared libraries under them)
// only when it first draws the screen, and finds this function by name.

#include <string>

namespace platform {
class Window;
}

namespace platform::render {

// Draws `window` (and what lies over it) at the screen's scale into the PNG
// file `file`; false with `*problem` set when the picture cannot be written.
using WriteScreenPng = bool (*)(Window* window, const char* file, std::string* problem);

inline constexpr const char* kWriteScreenPngName = "pelvar_render_write_screen_png";

}  // namespace platform::render

extern "C" bool pelvar_render_write_screen_png(platform::Window* window, const char* file, std::string* problem);

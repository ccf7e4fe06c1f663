#pragma once
// The drawing library, loaded from beside the program the first time the
// screen is drawn: a start that draws nothing loads none of it.

#include <string>
#include <variant>

#include "platform/render/screen_picture_entry.h"

namespace pelvar::shell {

// The library's entry point, or why it cannot be loaded. Loaded once; main
// thread only.
std::variant<platform::render::WriteScreenPng, std::string> drawingLibrary();

}  // namespace pelvar::shell

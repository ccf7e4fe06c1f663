#include "platform/render/screen_picture_entry.h"

#include "platform/render/screen_renderer.h"

extern "C" bool pelvar_render_write_screen_png(platform::Window* window, const char* file, std::string* problem) {
    // One renderer keeps its fonts and decoded pictures between drawings.
    static platform::render::ScreenRenderer renderer;
    *problem = renderer.render(window).writePng(file);
    return problem->empty();
}

// The drawing library (Cairo, Pango and what lies under them) is loaded from
// beside the program when the screen is first drawn, not at start.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/drawing_library.h"
#include "app/screenshots.h"
#include "platform/base/temporary_directory.h"
#include "tests/e2e/process_run.h"

namespace {

using pelvar::e2e::mappedInThisProcess;

// Reads up to count bytes from the start of the file; the string is then shrunk to gcount, so a
// short or unopenable file gives fewer bytes, or none, instead of trailing zero bytes.
std::string firstBytes(const std::filesystem::path& file, std::size_t count) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes(count, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// The three checks before drawing hold only while nothing earlier in this test process has drawn
// the screen; afterwards only the render library and Cairo must be mapped.
TEST(DrawingLibrary, LoadedWhenTheScreenIsFirstDrawn) {
    EXPECT_FALSE(mappedInThisProcess("libpelvar-render.so"));
    EXPECT_FALSE(mappedInThisProcess("libcairo"));
    EXPECT_FALSE(mappedInThisProcess("libpango"));

    platform::TemporaryDirectory folder;
    for (const char* name : {"first.png", "second.png"}) {
        EXPECT_EQ(pelvar::shell::writeScreenshot(folder.path() / name), "") << name;
        // Each screenshot must begin with the eight-byte PNG file signature, for the first drawing
        // and for the second alike.
        EXPECT_EQ(firstBytes(folder.path() / name, 8), "\x89PNG\r\n\x1a\n") << name;
    }
    EXPECT_TRUE(mappedInThisProcess("libpelvar-render.so"));
    EXPECT_TRUE(mappedInThisProcess("libcairo"));
}

// A missing file and a text file both fail to load with a reason naming the full path; a real
// library given by bare name loads but lacks the drawing entry point.
TEST(DrawingLibrary, AFileThatIsNoDrawingLibraryIsRefused) {
    platform::TemporaryDirectory folder;
    std::ofstream(folder.path() / "text.so") << "not a library";
    struct Case {
        std::filesystem::path file;
        std::string reason;
    } cases[] = {
        {folder.path() / "missing.so", "cannot be loaded: " + (folder.path() / "missing.so").string()},
        {folder.path() / "text.so", "cannot be loaded: " + (folder.path() / "text.so").string()},
        {"libz.so.1", "has no pelvar_render_write_screen_png"},
    };
    for (const Case& c : cases) {
        const auto loaded = pelvar::shell::loadDrawingLibrary(c.file);
        // A string in the returned variant means refusal; ASSERT stops the case before a null
        // reason could be dereferenced.
        const auto* reason = std::get_if<std::string>(&loaded);
        ASSERT_TRUE(reason) << c.file;
        EXPECT_NE(reason->find(c.reason), std::string::npos) << *reason;
    }
}

}  // namespace

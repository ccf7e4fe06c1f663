/*
 * Writes a PNG of the key window with a writer taken from the drawing library, or returns why the
 * library gave none; "" means written. The application is settled first, so the drawing comes
 * after that. `StepPictures` names each step's file from the step number and a shortened command,
 * and a picture that fails to write is reported on the stream instead of stopping the script.
 */
#include "app/screenshots.h"

#include <cstdio>
#include <ostream>

#include "app/drawing_library.h"
#include "app/settle.h"
#include "platform/base/text.h"
#include "platform/ui/application.h"
#include "platform/ui/window.h"

namespace pelvar::shell {
namespace {

// The longest command text kept in a file name, in characters.
constexpr std::size_t kNameCharacters = 40;

// The command as a file name: letters, digits and other scripts' characters
// kept, anything else a single "-".
std::string nameFor(const std::string& line) {
    std::u32string kept;
    for (char32_t c : platform::decodeUtf8(line)) {
        // The cap is checked before each character is added, so at most 40 characters are kept,
        // dashes included.
        if (kept.size() >= kNameCharacters) break;
        const bool plain = (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U'_';
        // Characters from U+00A0 up are kept except the replacement character, so "tap 推荐" becomes
        // "tap-推荐". Leading separators add nothing because `kept` is still empty, and runs of
        // separators collapse to one dash.
        if (plain || (c >= 0xA0 && c != 0xFFFD)) kept += c;
        else if (!kept.empty() && kept.back() != U'-') kept += U'-';
    }
    while (!kept.empty() && kept.back() == U'-') kept.pop_back();
    return platform::encodeUtf8(kept);
}

}  // namespace

std::string writeScreenshot(const std::filesystem::path& file) {
    settleApplication();
    const auto library = drawingLibrary();
    // The library is a variant: a string in it is the reason nothing can be drawn, returned as is.
    if (const auto* problem = std::get_if<std::string>(&library)) return *problem;
    auto window = platform::Application::shared().keyWindow();
    std::string problem;
    // The writer fills `problem` only on failure, so an empty string means the file was written.
    std::get<platform::render::WriteScreenPng>(library)(window.get(), file.c_str(), &problem);
    return problem;
}

std::string StepPictures::fileName(int step, const std::string& line, bool failed) {
    char number[16];
    // Pads to three digits: step 7 gives "007", while step 1000 gives four digits.
    std::snprintf(number, sizeof number, "%03d", step);
    std::string name = number;
    // Step 0 is always "start", whatever the line. A command with no kept characters leaves only
    // the number, as "005.png".
    const std::string command = step == 0 ? std::string("start") : nameFor(line);
    if (!command.empty()) name += "-" + command;
    if (failed) name += "-failed";
    return name + ".png";
}

void StepPictures::take(int step, const std::string& line, bool failed, std::ostream& err) const {
    const std::filesystem::path file = folder_ / fileName(step, line, failed);
    if (std::string problem = writeScreenshot(file); !problem.empty())
        err << "pelvar: cannot write the picture " << file.string() << ": " << problem << "\n";
}

}  // namespace pelvar::shell

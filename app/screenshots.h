#pragma once
// Pictures of the screen: `screenshot FILE` draws it now, and with
// `--screenshots DIR` a script leaves one picture after every step.

#include <filesystem>
#include <iosfwd>
#include <string>

namespace pelvar::shell {

// Draws the key window (and what lies over it) into the PNG file `file`:
// "" when written, else why not.
std::string writeScreenshot(const std::filesystem::path& file);

// The pictures of a script's steps in one folder, in step order:
// "000-start.png", "001-tap-推荐.png", ...; a step that failed ends in
// "-failed". A picture that cannot be written is reported on `err` and the
// script goes on.
class StepPictures {
public:
    explicit StepPictures(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // Step 0 is the first screen, before any command.
    void take(int step, const std::string& line, bool failed, std::ostream& err) const;
    static std::string fileName(int step, const std::string& line, bool failed);

private:
    std::filesystem::path folder_;
};

}  // namespace pelvar::shell

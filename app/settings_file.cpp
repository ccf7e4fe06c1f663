#include "app/settings_file.h"

namespace pelvar {

SettingsResult settingsFromFile(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::exists(file, error))
        return SettingsResult{std::nullopt, "settings: the file " + file.string() + " does not exist"};
    if (std::filesystem::is_directory(file, error))
        return SettingsResult{std::nullopt, "settings: " + file.string() + " is a directory, not a file"};
    return Settings::load(file.string());
}

}  // namespace pelvar

#pragma once
// The settings file given on the command line.

#include <filesystem>

#include "core/settings.h"

namespace pelvar {

// The settings of `file`; a missing or unreadable file, or one that lacks a
// key, gives a reason that names the file or the key.
SettingsResult settingsFromFile(const std::filesystem::path& file);

}  // namespace pelvar

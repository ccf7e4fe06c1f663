#pragma once
// The settings file given on the command line.

#include <filesystem>
#include <string>
#include <vector>

#include "core/settings.h"

namespace pelvar {

// The settings of `file`. A missing or unreadable file gives the system's
// reason, a file that is no JSON the line and column where it stops being
// JSON, one that lacks a key the key. Keys the application does not know
// are named in `warnings` (when given) and otherwise kept.
SettingsResult settingsFromFile(const std::filesystem::path& file, std::vector<std::string>* warnings = nullptr);

// The keys the application reads: the required ones and the optional ones.
const std::vector<std::string>& knownSettingsKeys();

}  // namespace pelvar

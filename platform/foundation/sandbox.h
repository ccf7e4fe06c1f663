#pragma once
// The installation's sandbox: one data directory holding Documents/,
// Library/Caches/, Library/Preferences/, the keychain file and the
// installation's vendor identifier. A new directory is a fresh installation.
// As in a phone's sandbox, nobody but the owner reads it: its folders are
// 0700 and its files 0600 (what an earlier release left open is tightened
// when the directory is set), and the process's umask is 077 from then on.
// Setting the directory also removes, anywhere in it, the temporary files
// of saves that a crash or a kill ended before their rename.

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

class Sandbox {
public:
    // Makes `path` the data directory (created with its folders when
    // missing). Set once at start; tests give each case a fresh directory.
    // Until it is set, the default is $XDG_DATA_HOME/pelvar (or
    // ~/.local/share/pelvar).
    static void setDataDirectory(const std::filesystem::path& path);
    static std::filesystem::path dataDirectory();
    // A folder of the data directory at `root` that is a symbolic link (one
    // of the sandbox's own folders, whatever it points to, or any folder
    // within that links to another folder), or nullopt when there is none.
    // Files written through such a link would land in its target, whose
    // folder stays as open as it was: a directory with one is not used.
    static std::optional<std::filesystem::path> linkedFolder(const std::filesystem::path& root);

    static std::filesystem::path documents();    // Documents
    static std::filesystem::path caches();       // Library/Caches
    static std::filesystem::path preferences();  // Library/Preferences
    static std::filesystem::path keychainFile();  // keychain.plist, owner-only

    // The installation's vendor identifier: a UUID in upper-case text
    // ("E621E1F8-C36C-495A-93FC-0C247A3E6E5F"), made at first use and kept in
    // the data directory, so it stays the same for the installation. Empty
    // when it can neither be read nor kept.
    static std::string vendorIdentifier();
};

// A new random UUID (version 4) in the platform's upper-case text form.
std::string makeUuidText();

}  // namespace platform

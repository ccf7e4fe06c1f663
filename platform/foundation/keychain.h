#pragma once
// The device keychain's stand-in: generic-password items (service, account,
// data) kept in one file of the data directory that only its owner may read
// (mode 0600). Operations answer the keychain's status codes. A keychain
// file that cannot be read behaves as an empty keychain. The items are kept
// in memory once read; the file is read again only when another file has
// taken its place or it was written by someone else. Tests can make reads
// or writes fail with a chosen status.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/base/value.h"

namespace platform {

enum class KeychainStatus : std::int32_t {
    Success = 0,
    Param = -50,
    IoError = -36,
    DuplicateItem = -25299,
    ItemNotFound = -25300,
    InteractionNotAllowed = -25308,
};

class Keychain {
public:
    static Keychain& shared();
    // Clears the fault switches, the counters and the kept items (tests;
    // registered for resets).
    static void resetShared();

    // Searches for the item; on Success, *data (when given) gets its data.
    KeychainStatus find(const std::string& service, const std::string& account, Bytes* data = nullptr);
    // Adds a new item; DuplicateItem when one exists.
    KeychainStatus add(const std::string& service, const std::string& account, const Bytes& data);
    // Replaces the item's data; ItemNotFound when there is none.
    KeychainStatus update(const std::string& service, const std::string& account, const Bytes& data);
    KeychainStatus remove(const std::string& service, const std::string& account);

    // Fault injection: every read (find) or write (add, update, remove)
    // answers this status until cleared with nullopt.
    void setReadFailure(std::optional<KeychainStatus> status);
    void setWriteFailure(std::optional<KeychainStatus> status);
    // Writes that changed the keychain file since the last reset.
    int writeCount() const;
    // Times the keychain file was read since the last reset.
    int fileReadCount() const;

private:
    Keychain() = default;
};

}  // namespace platform

#pragma once
// The ports the built-in services of one data directory listen on, kept in
// their state folder: the application stores whole addresses (an uploaded
// picture, cached images, the feed's archive), so the next run takes the
// same ports again.

#include <filesystem>
#include <optional>
#include <string>

namespace pelvar {

struct StandInPorts {
    int account = 0;
    int content = 0;
    bool operator==(const StandInPorts&) const = default;
};

// The ports kept in `file`; nothing when there is none or it cannot be read
// (`problem` then says why, for a file that exists).
std::optional<StandInPorts> readStandInPorts(const std::filesystem::path& file, std::string* problem = nullptr);

// Keeps the ports in `file`; empty on success, else the reason.
std::string writeStandInPorts(const std::filesystem::path& file, const StandInPorts& ports);

// The line that tells a run its services had to leave the kept ports (`kept`)
// for `used`, naming the ones that were taken and nothing else; empty when
// both are the kept ones.
std::string portsTakenNotice(const StandInPorts& kept, const StandInPorts& used);

}  // namespace pelvar

#pragma once
// The password reset's record of the last confirmed SMS code request, kept in
// the standard user defaults under "FogetPasswordInfoDic" so that the wait
// before the next request survives closing the screen and restarting:
// {"FogetPasswordDate": when, "FogetPasswordPhone": the phone number sent}.

#include <optional>
#include <string>

namespace pelvar {

inline constexpr const char* kFogetPasswordInfoKey = "FogetPasswordInfoDic";
inline constexpr const char* kFogetPasswordDateKey = "FogetPasswordDate";
inline constexpr const char* kFogetPasswordPhoneKey = "FogetPasswordPhone";

// The wait after a confirmed request, in seconds.
inline constexpr double kFogetPasswordWait = 90;

struct FogetPasswordInfo {
    std::optional<double> date;       // seconds since 1970
    std::optional<std::string> phone;
};

// The stored record; none when there is none (or it is no dictionary).
std::optional<FogetPasswordInfo> readFogetPasswordInfo();
// Replaces the stored record.
void writeFogetPasswordInfo(double date, const std::string& phone);

// Whole seconds left of the wait `elapsed` seconds after the request (90
// down to 1), none once the wait is over. A negative elapsed time (the clock went
// back) counts as a request made now: never more than the full wait.
std::optional<int> fogetPasswordSecondsLeft(double elapsed);

}  // namespace pelvar

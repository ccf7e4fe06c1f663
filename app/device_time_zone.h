#pragma once
// The device's time zone. The services count days (sign-ins, incomes) in the
// operator's zone, so the device keeps that zone too, whatever the machine's
// is; a settings file may name another ("time_zone", an IANA name).

#include <string>

#include "core/settings.h"

namespace pelvar {

inline constexpr const char* kServicesTimeZone = "Asia/Shanghai";

// Sets the device's zone from `settings` (null, or no "time_zone": the
// services' zone). Empty, or why the named zone cannot be used (nothing is
// changed then).
std::string setDeviceTimeZone(const Settings* settings);

}  // namespace pelvar

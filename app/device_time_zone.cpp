/*
 * Picks the device's time zone, the services' zone unless the settings give another, and sets it.
 * A "time_zone" that is present but is not text fails before any zone is set.
 */
#include "app/device_time_zone.h"

#include "platform/base/calendar.h"

namespace pelvar {

std::string setDeviceTimeZone(const Settings* settings) {
    std::string zone = kServicesTimeZone;
    if (settings) {
        if (settings->values.find("time_zone") != settings->values.end() && !settings->text("time_zone"))
            return "settings: time_zone is not a text (an IANA zone name, as \"" + zone + "\")";
        zone = settings->text("time_zone").value_or(zone);
    }
    if (!platform::Calendar::setTimeZone(zone))
        return "settings: time_zone \"" + zone + "\" is no zone of the time-zone database (as \"" +
               kServicesTimeZone + "\")";
    return {};
}

}  // namespace pelvar

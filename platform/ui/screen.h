#pragma once
// The device's main screen in points, and the kind of device it belongs to.
// (The system version and the vendor identifier are the foundation's Device.)

#include "platform/ui/geometry.h"

namespace platform {

enum class DeviceKind { Phone, Pad, Unspecified };

class Screen {
public:
    static Screen& main();

    // 320x480, 320x568 (default), 375x667 or 414x736.
    Size size() const { return size_; }
    Rect bounds() const { return {0, 0, size_.width, size_.height}; }
    // False (and no change) for any other size.
    bool setSize(Size size);
    double scale() const { return size_.width >= 414 ? 3.0 : 2.0; }

    DeviceKind deviceKind() const { return kind_; }
    void setDeviceKind(DeviceKind k) { kind_ = k; }

    void reset();

private:
    Size size_{320, 568};
    DeviceKind kind_ = DeviceKind::Phone;
};

}  // namespace platform

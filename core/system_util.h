#pragma once
// Start-up services of the application.

namespace pelvar {

class SystemUtil {
public:
    static SystemUtil& getInstance();

    // Puts the device identifier into the device record of the global state
    // (no value when there is none). A start-up step, right after the
    // persisted records are loaded.
    void initialUUID();

private:
    SystemUtil() = default;
};

}  // namespace pelvar

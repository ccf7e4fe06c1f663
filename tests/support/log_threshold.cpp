// Every test program starts with the log quiet: lines show only when
// PELVAR_LOG asks for them ("debug", "info", "warning", "error"). A test that
// checks what is logged sets its own threshold and sink.

#include "platform/base/log.h"

namespace {

const bool quietUnlessAsked = [] {
    platform::log::setThreshold(platform::log::thresholdFromEnvironment(platform::log::Level::off));
    return true;
}();

}  // namespace

/*
 * Gives the running application's delegate, or null when it is not an AppDelegate.
 */
#include "core/app_delegate.h"

namespace pelvar {

std::shared_ptr<AppDelegate> AppDelegate::current() {
    return std::dynamic_pointer_cast<AppDelegate>(platform::Application::shared().delegate());
}

}  // namespace pelvar

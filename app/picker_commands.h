#pragma once
// The user choosing in the image picker on screen: a picture of the photo
// album, or a photograph taken with the camera.

#include "app/shell_command.h"
#include "app/shell_device.h"

namespace platform {
class Window;
}

namespace pelvar::shell {

Outcome pickPicture(platform::Window& window, const PickCommand& command);

}  // namespace pelvar::shell

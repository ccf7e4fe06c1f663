#pragma once
// The empty left bar item every screen gets: no content, takes no touches.

#include <string>

#include "platform/ui/control.h"

namespace pelvar {

class NTESCustomLeftBarView : public platform::Control {
public:
    NTESCustomLeftBarView();
};

}  // namespace pelvar

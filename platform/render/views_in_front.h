#pragma once
// Whether something is drawn in front of a view: one of its own subviews,
// or a view drawn after it (a later sibling of it or of a view that holds
// it) over its frame. Views that draw nothing there (clear, empty, hidden)
// do not count. A picture's stand-in box leaves its name out then, so the
// name never runs under the text or pictures that stand on the box.

#include "platform/ui/view.h"

namespace platform::render {

bool hasViewInFront(const View& view);

}  // namespace platform::render

#pragma once
// Open alerts and action sheets, drawn over the whole screen as the
// platform shows them: the screen dimmed, an alert as a box in the middle
// with its title, message and buttons, an action sheet at the bottom with
// its buttons and the cancel button apart.

#include "platform/render/paint_context.h"
#include "platform/ui/alert_view.h"

namespace platform::render {

void paintAlert(const AlertView& alert, Size screen, PaintContext& paint);

}  // namespace platform::render

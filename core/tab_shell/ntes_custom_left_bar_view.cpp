/*
 * Provides the empty left bar item that the screen hook puts on every screen.
 */
#include "core/tab_shell/ntes_custom_left_bar_view.h"

namespace pelvar {

NTESCustomLeftBarView::NTESCustomLeftBarView() : platform::Control(platform::Rect{}) {
    // The item is zero-sized and ignores touches, so it never blocks the back button beside it.
    setUserInteractionEnabled(false);
}

}  // namespace pelvar

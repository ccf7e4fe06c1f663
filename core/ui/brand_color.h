#pragma once
// The application's brand colour: the navigation bar's tint, the accent of
// buttons and of the figures that stand out.

#include "platform/ui/color.h"

namespace pelvar {

inline const platform::Color kBrandColor = platform::Color::rgb(223, 31, 68);

}  // namespace pelvar

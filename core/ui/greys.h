#pragma once
// The application's three greys: dark for the text that is read, middle for
// captions and secondary figures, light for what recedes (hints, past days,
// underlines and frames).

#include "platform/ui/color.h"

namespace pelvar {

inline const platform::Color kDarkGrey = platform::Color::rgb(51, 51, 51);
inline const platform::Color kMiddleGrey = platform::Color::rgb(102, 102, 102);
inline const platform::Color kLightGrey = platform::Color::rgb(170, 170, 170);

}  // namespace pelvar

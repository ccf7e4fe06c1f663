#pragma once
// What a name typed after `tap` or `longpress` means on the screen: the
// visible title or text first, then a unique part of one, then an action,
// outlet or image name; among equals, what answers a touch (a button, a row,
// a link) goes before a plain label with the same text.

#include <optional>
#include <string>
#include <vector>

#include "app/screen_items.h"
#include "app/shell_command.h"

namespace pelvar::shell {

struct Resolved {
    // The index into the items, when the name picks one.
    std::optional<size_t> index;
    // Why not: a miss or an ambiguous name, with the candidates.
    std::string error;
};

Resolved resolveTarget(const std::vector<ScreenItem>& items, const Target& target);

// The shortest way to tap item `index` (a name in double quotes, with the
// match number after it when one is needed), as it is typed after `tap`,
// when its text alone does not name it; nothing when the text does or it
// cannot be tapped.
std::optional<std::string> tapHint(const std::vector<ScreenItem>& items, size_t index);

}  // namespace pelvar::shell

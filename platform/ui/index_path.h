#pragma once
// A row of a table (or an item of a collection) by section and row.

#include <compare>

namespace platform {

struct IndexPath {
    long section = 0;
    long row = 0;
    friend bool operator==(const IndexPath&, const IndexPath&) = default;
    friend auto operator<=>(const IndexPath&, const IndexPath&) = default;
};

}  // namespace platform

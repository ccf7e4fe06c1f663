#pragma once
// Finding views of a kind on the glass.

#include <memory>
#include <vector>

#include "platform/ui/view.h"

namespace pelvar::shell {

// The visible views of type T under `root`, back to front (the frontmost last).
template <class T>
std::vector<std::shared_ptr<T>> visibleViewsOfType(platform::View& root) {
    std::vector<std::shared_ptr<T>> found;
    root.walk([&found](platform::View& view) {
        if (auto* typed = dynamic_cast<T*>(&view); typed && view.isVisible())
            found.push_back(std::static_pointer_cast<T>(view.shared_from_this()));
    });
    return found;
}

template <class T>
std::shared_ptr<T> frontmostVisible(platform::View& root) {
    auto found = visibleViewsOfType<T>(root);
    return found.empty() ? nullptr : found.back();
}

}  // namespace pelvar::shell

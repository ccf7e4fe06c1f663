/*
 * Implements a vertical flow grid in two passes: computeLayout asks the data source and delegate
 * for counts, sizes, insets and spacing and stores one frame per item in frames_, then placeCells
 * returns every current cell to the reuse pool and asks the data source for a cell per item.
 * reloadData runs both passes; it first happens on the first layoutSubviews or when the view gets
 * a window. A later size change only recomputes frames and moves the cells it already has. Taps
 * are matched to an item by searching frames_ and then forwarded to the delegate.
 */
#include "platform/ui/collection_view.h"

#include <algorithm>
#include <cstdio>

#include "platform/base/log_areas.h"
#include "platform/ui/animation.h"

namespace platform {

CollectionViewCell::CollectionViewCell(std::string reuseIdentifier)
    : View(Rect{0, 0, 50, 50}), reuseIdentifier_(std::move(reuseIdentifier)),
      contentView_(std::make_shared<View>(Rect{0, 0, 50, 50})) {
    contentView_->setName("contentView");
}

void CollectionViewCell::setFrame(Rect frame) {
    View::setFrame(frame);
    // The content view is inserted at index 0 on the first frame set after the cell is owned by a
    // shared_ptr, so it stays behind other subviews; every frame set resizes it to fill the cell.
    if (!contentView_->superview() && !weak_from_this().expired()) insertSubview(contentView_, 0);
    contentView_->setFrame({0, 0, frame.width(), frame.height()});
}

CollectionView::CollectionView(Rect frame) : ScrollView(frame) {}

void CollectionView::setDelegate(const std::weak_ptr<CollectionViewDelegate>& d) {
    collectionDelegate_ = d;
    // The same delegate is handed to the scroll view; if it has already expired, the scroll view
    // gets an empty pointer.
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(d.lock()));
}

void CollectionView::registerCell(const std::string& identifier,
                                  std::function<std::shared_ptr<CollectionViewCell>()> factory) {
    factories_[identifier] = std::move(factory);
}

// The index path is not used. A pooled cell is deselected and prepared for reuse before it is
// returned, whereas a factory's new cell is returned as made.
std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCell(const std::string& identifier, IndexPath) {
    auto& pool = pool_[identifier];
    if (!pool.empty()) {
        auto cell = pool.back();
        pool.pop_back();
        cell->setSelected(false);
        cell->prepareForReuse();
        return cell;
    }
    if (auto it = factories_.find(identifier); it != factories_.end() && it->second) return it->second();
    return nullptr;
}

long CollectionView::numberOfItems(long section) const {
    // Counts come from frames_, so they reflect the last layout and not what the data source
    // reports now.
    if (section < 0 || section >= numberOfSections()) return 0;
    return static_cast<long>(frames_[static_cast<std::size_t>(section)].size());
}

bool CollectionView::validItem(IndexPath p) const { return p.row >= 0 && p.row < numberOfItems(p.section); }

void CollectionView::computeLayout() {
    frames_.clear();
    auto ds = dataSource();
    auto d = collectionDelegate();
    const double width = bounds().width();
    double y = 0;
    // A negative count from the data source counts as zero, and no data source means no sections.
    const long sections = ds ? std::max(0L, ds->numberOfSections(*this)) : 0;
    for (long s = 0; s < sections; ++s) {
        // Delegate values win per section; a missing delegate or a nullopt answer falls back to
        // the view's own setting.
        const EdgeInsets inset = (d ? d->insetForSection(*this, s) : std::nullopt).value_or(sectionInset_);
        const double lineSpacing = (d ? d->minimumLineSpacing(*this, s) : std::nullopt).value_or(lineSpacing_);
        const double itemSpacing = (d ? d->minimumInteritemSpacing(*this, s) : std::nullopt).value_or(interitemSpacing_);
        const double right = width - inset.right;
        std::vector<Rect> section;
        y += inset.top;
        double x = inset.left;
        double lineHeight = 0;
        const long items = std::max(0L, ds->numberOfItems(*this, s));
        for (long i = 0; i < items; ++i) {
            const Size size = (d ? d->sizeForItem(*this, {s, i}) : std::nullopt).value_or(itemSize_);
            const double w = std::max(0.0, size.width);
            const double h = std::max(0.0, size.height);
            // An item that does not fit wraps, unless it is the first of its line.
            if (x > inset.left && x + w > right + 1e-9) {
                // The next line starts below the tallest item of this one.
                y += lineHeight + lineSpacing;
                x = inset.left;
                lineHeight = 0;
            }
            section.push_back({x, y, w, h});
            x += w + itemSpacing;
            lineHeight = std::max(lineHeight, h);
        }
        y += lineHeight + inset.bottom;
        frames_.push_back(std::move(section));
    }
    // Content width follows the view, and height covers every section with its insets.
    setContentSize({width, y});
}

void CollectionView::placeCells() {
    // Keeps the view alive while the data source is called.
    auto keep = shared_from_this();
    for (auto& [p, cell] : cells_) {
        cell->removeFromSuperview();
        // Cells without a reuse identifier are dropped instead of pooled.
        if (!cell->reuseIdentifier().empty()) pool_[cell->reuseIdentifier()].push_back(cell);
    }
    cells_.clear();
    auto ds = dataSource();
    for (long s = 0; ds && s < numberOfSections(); ++s) {
        for (long i = 0; i < numberOfItems(s); ++i) {
            const IndexPath p{s, i};
            auto cell = ds->cellForItem(*this, p);
            // An item without a cell keeps its frame and can still be tapped, but shows nothing.
            if (!cell) {
                log::warning(log_areas::ui, std::string("Collection data source gave no cell for item ") +
                                                std::to_string(i) + " of section " + std::to_string(s));
                continue;
            }
            Animator::performWithoutAnimation([&] { cell->setFrame(frameForItem(p)); });
            addSubview(cell);
            cells_[p] = cell;
        }
    }
}

void CollectionView::reloadData() {
    loaded_ = true;
    computeLayout();
    placeCells();
}

Rect CollectionView::frameForItem(IndexPath p) const {
    if (!validItem(p)) return {};
    return frames_[static_cast<std::size_t>(p.section)][static_cast<std::size_t>(p.row)];
}

// Linear search in section and item order; with overlapping frames the earlier item wins.
std::optional<IndexPath> CollectionView::indexPathForItem(Point point) const {
    for (std::size_t s = 0; s < frames_.size(); ++s) {
        for (std::size_t i = 0; i < frames_[s].size(); ++i) {
            if (frames_[s][i].contains(point))
                return IndexPath{static_cast<long>(s), static_cast<long>(i)};
        }
    }
    return std::nullopt;
}

std::shared_ptr<CollectionViewCell> CollectionView::cellForItem(IndexPath p) const {
    auto it = cells_.find(p);
    return it == cells_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells() const {
    std::vector<std::shared_ptr<CollectionViewCell>> out;
    for (const auto& [p, cell] : cells_) out.push_back(cell);
    return out;
}

bool CollectionView::tapItem(IndexPath p) {
    if (!validItem(p)) return false;
    // Keeps the view alive while the delegate runs.
    auto keep = shared_from_this();
    if (auto d = collectionDelegate()) d->didSelectItem(*this, p);
    return true;
}

void CollectionView::touchesEnded(const Touch& touch) {
    if (auto p = indexPathForItem(touch.locationIn(*this))) tapItem(*p);
}

void CollectionView::layoutSubviews() {
    if (!loaded_) reloadData();
}

void CollectionView::setFrame(Rect frame) {
    // Only a change of size lays the items out again; a pure move keeps the frames.
    const bool resized = frame.size != this->frame().size;
    ScrollView::setFrame(frame);
    if (loaded_ && resized) {
        computeLayout();
        // Cells are moved without asking the data source again; a cell whose item no longer exists
        // after the new layout gets an empty frame.
        for (auto& [p, cell] : cells_) {
            const Rect r = frameForItem(p);
            Animator::performWithoutAnimation([&] { cell->setFrame(r); });
        }
    }
}

void CollectionView::didMoveToWindow() {
    // Loads once, the first time the view has a window, unless a layout pass has loaded it
    // already.
    if (!loaded_ && window()) reloadData();
}

}  // namespace platform

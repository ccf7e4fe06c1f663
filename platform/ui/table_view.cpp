/*
 * A scrolling list of sections and rows that asks a data source for counts, titles and cells, and
 * asks a delegate for heights, header and footer views and selection events. computeGeometry lays
 * every section out into cached tops and heights and sets the content size. updateVisible then
 * uses those caches to keep only the cells, headers and footers that meet the visible bounds,
 * returning offscreen cells to per-identifier reuse pools. reloadData, reloadRows, frame changes
 * and scrolling drive that pair. Nothing is laid out until the first reload, which layoutSubviews
 * and didMoveToWindow trigger.
 */
#include "platform/ui/table_view.h"

#include <algorithm>
#include <cstdio>

#include "platform/base/log_areas.h"
#include "platform/ui/animation.h"

namespace platform {

TableView::TableView(Rect frame, TableViewStyle style) : ScrollView(frame), style_(style) {
    setAlwaysBounceVertical(true);
    setBackgroundColor(style == TableViewStyle::Grouped ? Color::rgb(239, 239, 244) : Color::whiteColor());
}

void TableView::setDelegate(const std::weak_ptr<TableViewDelegate>& d) {
    tableDelegate_ = d;
    // The same object also serves as the scroll delegate; the scroll view gets a weak pointer made
    // from a lock, which is empty if the delegate is already gone.
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(d.lock()));
}

void TableView::setTableHeaderView(std::shared_ptr<View> v) {
    // The old header leaves the view tree at once. Geometry is redone here only after the first
    // load; before that, the first reload places the new header.
    if (tableHeader_) tableHeader_->removeFromSuperview();
    tableHeader_ = std::move(v);
    if (loaded_) {
        computeGeometry();
        updateVisible(false);
    }
}

void TableView::setTableFooterView(std::shared_ptr<View> v) {
    if (tableFooter_) tableFooter_->removeFromSuperview();
    tableFooter_ = std::move(v);
    if (loaded_) {
        computeGeometry();
        updateVisible(false);
    }
}

void TableView::registerCell(const std::string& identifier, std::function<std::shared_ptr<TableViewCell>()> factory) {
    factories_[identifier] = std::move(factory);
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier) {
    // operator[] makes an empty pool for an identifier not seen before.
    auto& pool = pool_[identifier];
    if (!pool.empty()) {
        auto cell = pool.back();
        pool.pop_back();
        // Reused cells are cleared of selection and highlight before prepareForReuse, so
        // updateVisible can set the selection afresh.
        cell->setSelected(false, false);
        cell->setHighlighted(false, false);
        cell->prepareForReuse();
        return cell;
    }
    // With nothing pooled, a registered factory makes a new cell; an unregistered identifier gives
    // none.
    if (auto it = factories_.find(identifier); it != factories_.end() && it->second) return it->second();
    return nullptr;
}

long TableView::numberOfRows(long section) const {
    // Counts come from the cached geometry, not the data source, so they trail data changes until
    // the next computeGeometry.
    if (section < 0 || section >= numberOfSections()) return 0;
    return static_cast<long>(sections_[static_cast<std::size_t>(section)].rowHeights.size());
}

bool TableView::validRow(IndexPath p) const { return p.row >= 0 && p.row < numberOfRows(p.section); }

void TableView::computeGeometry() {
    // The whole layout is rebuilt from scratch each time, so its cost grows with the total number
    // of rows, not with the visible rows.
    sections_.clear();
    auto ds = dataSource();
    auto d = tableDelegate();
    double width = bounds().width();
    double y = 0;
    if (tableHeader_) {
        double h = tableHeader_->frame().height();
        Animator::performWithoutAnimation([&] { tableHeader_->setFrame({0, 0, width, h}); });
        if (tableHeader_->superview().get() != this) addSubview(tableHeader_);
        y = h;
    }
    // A negative section or row count from the data source is treated as zero.
    long n = ds ? std::max(0L, ds->numberOfSections(*this)) : 0;
    for (long s = 0; s < n; ++s) {
        Section sec;
        std::string title = ds->titleForHeader(*this, s);
        // Automatic heights: plain style uses a 22-point header with a title, none without, and no
        // footer; grouped style uses a 38-point header with a title, 18 without, and an 18-point
        // footer.
        double automaticHeader = style_ == TableViewStyle::Plain ? (title.empty() ? 0 : 22) : (title.empty() ? 18 : 38);
        double automaticFooter = style_ == TableViewStyle::Plain ? 0 : 18;
        sec.headerTop = y;
        // Priority runs delegate height, then the table-wide header height if it is not negative,
        // then the automatic height. Example: grouped style, no delegate, headerHeight_ of -1 and
        // an empty title give 18.
        sec.headerHeight = (d ? d->heightForHeader(*this, s) : std::nullopt).value_or(headerHeight_ >= 0 ? headerHeight_ : automaticHeader);
        y += sec.headerHeight;
        long rows = std::max(0L, ds->numberOfRows(*this, s));
        for (long r = 0; r < rows; ++r) {
            double h = (d ? d->heightForRow(*this, {s, r}) : std::nullopt).value_or(rowHeight_);
            sec.rowTops.push_back(y);
            // Negative row heights are stored as zero, which keeps rowTops non-decreasing as the
            // binary search in updateVisible needs.
            sec.rowHeights.push_back(std::max(0.0, h));
            y += std::max(0.0, h);
        }
        sec.footerTop = y;
        sec.footerHeight = (d ? d->heightForFooter(*this, s) : std::nullopt).value_or(footerHeight_ >= 0 ? footerHeight_ : automaticFooter);
        y += sec.footerHeight;
        sections_.push_back(std::move(sec));
    }
    if (tableFooter_) {
        double h = tableFooter_->frame().height();
        Animator::performWithoutAnimation([&] { tableFooter_->setFrame({0, y, width, h}); });
        if (tableFooter_->superview().get() != this) addSubview(tableFooter_);
        y += h;
    }
    // Example: a 44-high table header plus one untitled plain section of three 44-point rows ends
    // at 176.
    setContentSize({width, y});
}

Rect TableView::rectForRow(IndexPath p) const {
    if (!validRow(p)) return {};
    const auto& sec = sections_[static_cast<std::size_t>(p.section)];
    auto r = static_cast<std::size_t>(p.row);
    return {0, sec.rowTops[r], bounds().width(), sec.rowHeights[r]};
}

Rect TableView::rectForHeader(long section) const {
    if (section < 0 || section >= numberOfSections()) return {};
    const auto& sec = sections_[static_cast<std::size_t>(section)];
    return {0, sec.headerTop, bounds().width(), sec.headerHeight};
}

Rect TableView::rectForFooter(long section) const {
    if (section < 0 || section >= numberOfSections()) return {};
    const auto& sec = sections_[static_cast<std::size_t>(section)];
    return {0, sec.footerTop, bounds().width(), sec.footerHeight};
}

Rect TableView::shownHeaderRect(long section) const {
    Rect r = rectForHeader(section);
    // Grouped headers and zero-height headers never float.
    if (style_ != TableViewStyle::Plain || r.height() <= 0) return r;
    // A plain list keeps the header of the section at its top in view, until
    // the next section's header pushes it up.
    const auto& sec = sections_[static_cast<std::size_t>(section)];
    const double top = bounds().minY() + contentInset().top;
    const double lowest = sec.footerTop + sec.footerHeight - sec.headerHeight;
    // The header follows the visible top, but never above its own place and never past the point
    // where its bottom meets the end of its section. Example: header at 100, 22 high, section
    // ending at 400: a visible top of 250 gives 250, 390 gives 378, and 50 gives 100.
    return {r.x(), std::max(sec.headerTop, std::min(top, lowest)), r.width(), r.height()};
}

std::optional<IndexPath> TableView::indexPathForRow(Point p) const {
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        const auto& sec = sections_[s];
        // Linear search over every row; a point in a header or footer gap finds none.
        for (std::size_t r = 0; r < sec.rowTops.size(); ++r)
            if (p.y >= sec.rowTops[r] && p.y < sec.rowTops[r] + sec.rowHeights[r])
                return IndexPath{static_cast<long>(s), static_cast<long>(r)};
    }
    return std::nullopt;
}

void TableView::enqueue(const std::shared_ptr<TableViewCell>& cell) {
    cell->removeFromSuperview();
    // Cells with an empty reuse identifier are dropped rather than pooled.
    if (!cell->reuseIdentifier().empty()) pool_[cell->reuseIdentifier()].push_back(cell);
}

void TableView::updateVisible(bool refreshAll, const std::vector<IndexPath>& refresh) {
    // Calls made while an update is already running return at once instead of nesting.
    if (updating_) return;
    updating_ = true;
    // Keeps the table alive while data source and delegate callbacks run.
    auto keep = shared_from_this();
    Rect view = bounds();
    // A zero-height rect never counts as visible, so empty rows, headers and footers get no views.
    auto inView = [&](Rect r) { return r.height() > 0 && r.maxY() > view.minY() && r.minY() < view.maxY(); };

    for (auto it = visible_.begin(); it != visible_.end();) {
        // A cell is recycled on a full refresh, when its row no longer exists, when it has left
        // view, or when it is among the rows to refresh; the other cells only have their frames
        // moved.
        bool stale = refreshAll || !validRow(it->first) || !inView(rectForRow(it->first)) ||
                     std::find(refresh.begin(), refresh.end(), it->first) != refresh.end();
        if (stale) {
            enqueue(it->second);
            it = visible_.erase(it);
        } else {
            Animator::performWithoutAnimation([&] { it->second->setFrame(rectForRow(it->first)); });
            ++it;
        }
    }
    auto ds = dataSource();
    auto d = tableDelegate();
    for (long s = 0; ds && s < numberOfSections(); ++s) {
        const auto& sec = sections_[static_cast<std::size_t>(s)];
        // Skips sections with no rows and sections lying wholly above or below the view.
        if (sec.rowTops.empty() || sec.footerTop <= view.minY() || sec.rowTops.front() >= view.maxY()) continue;
        // The first row that may reach into view, found by halving.
        auto first = std::upper_bound(sec.rowTops.begin(), sec.rowTops.end(), view.minY());
        // upper_bound finds the first row that starts below the view's top; stepping back one
        // includes a row that starts above the top and reaches into view. Example: tops 0, 44 and
        // 88 with a view top of 50 give index 2, so start is 1.
        long start = std::max(0L, static_cast<long>(first - sec.rowTops.begin()) - 1);
        for (long r = start; r < numberOfRows(s); ++r) {
            // Rows are in order, so the first row starting at or below the view's bottom ends the
            // section.
            if (sec.rowTops[static_cast<std::size_t>(r)] >= view.maxY()) break;
            IndexPath p{s, r};
            Rect rect = rectForRow(p);
            // Rows that already have a kept cell are not requested again.
            if (!inView(rect) || visible_.count(p)) continue;
            auto cell = ds->cellForRow(*this, p);
            if (!cell) {
                log::warning(log_areas::ui, std::string("Table data source gave no cell for row ") + std::to_string(r) +
                                                " of section " + std::to_string(s));
                continue;
            }
            Animator::performWithoutAnimation([&] { cell->setFrame(rect); });
            // Selection is restored from selected_, because cells from the pool come back
            // deselected.
            cell->setSelected(selected_ == p, false);
            // Inserted at the back so cells stay beneath the headers, footers and table header and
            // footer views.
            insertSubview(cell, 0);
            visible_[p] = cell;
            if (d) d->willDisplayCell(*this, *cell, p);
        }
    }
    // Shared by headers and footers: it drops views that are out of view (or all of them on a full
    // refresh), moves the rest, then adds views for any section now in view.
    auto place = [&](std::map<long, std::shared_ptr<View>>& views, bool header) {
        for (auto it = views.begin(); it != views.end();) {
            Rect r = header ? shownHeaderRect(it->first) : rectForFooter(it->first);
            if (refreshAll || !inView(r)) {
                it->second->removeFromSuperview();
                it = views.erase(it);
            } else {
                Animator::performWithoutAnimation([&] { it->second->setFrame(r); });
                ++it;
            }
        }
        for (long s = 0; s < numberOfSections(); ++s) {
            Rect r = header ? shownHeaderRect(s) : rectForFooter(s);
            if (!inView(r) || views.count(s)) continue;
            std::shared_ptr<View> v = d ? (header ? d->viewForHeader(*this, s) : d->viewForFooter(*this, s)) : nullptr;
            // Without a delegate view, a header falls back to a bold label of its title; footers
            // have no fallback.
            if (!v && header && ds) {
                std::string title = ds->titleForHeader(*this, s);
                if (!title.empty()) {
                    auto label = std::make_shared<Label>();
                    label->setText(title);
                    label->setFont(Font::boldSystem(14));
                    v = label;
                }
            }
            if (!v) continue;
            Animator::performWithoutAnimation([&] { v->setFrame(r); });
            addSubview(v);
            views[s] = v;
        }
    };
    place(headers_, true);
    place(footers_, false);
    updating_ = false;
}

void TableView::reloadData() {
    loaded_ = true;
    selected_.reset();
    computeGeometry();
    Point o = contentOffset();
    Point hi = maximumOffset();
    // Pulls the offset back within range when the content got shorter, unless the user is
    // dragging.
    if (!isDragging() && o.y > hi.y) setContentOffset({o.x, hi.y});
    updateVisible(true);
}

void TableView::reloadRows(const std::vector<IndexPath>& rows, TableViewRowAnimation animation) {
    (void)animation;
    if (!loaded_) {
        // Before the first load, a partial reload becomes a full one.
        reloadData();
        return;
    }
    computeGeometry();
    updateVisible(false, rows);
}

std::shared_ptr<TableViewCell> TableView::cellForRow(IndexPath p) const {
    auto it = visible_.find(p);
    return it == visible_.end() ? nullptr : it->second;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const {
    for (const auto& [p, c] : visible_)
        if (c.get() == &cell) return p;
    return std::nullopt;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() const {
    std::vector<std::shared_ptr<TableViewCell>> out;
    for (const auto& [p, c] : visible_) out.push_back(c);
    return out;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const {
    std::vector<IndexPath> out;
    for (const auto& [p, c] : visible_) out.push_back(p);
    return out;
}

std::shared_ptr<View> TableView::headerView(long section) const {
    auto it = headers_.find(section);
    return it == headers_.end() ? nullptr : it->second;
}

std::shared_ptr<View> TableView::footerView(long section) const {
    auto it = footers_.find(section);
    return it == footers_.end() ? nullptr : it->second;
}

void TableView::scrollToRow(IndexPath p, TableViewScrollPosition position, bool animated) {
    // Scrolling before any load forces one, so that row rects exist.
    if (!loaded_) reloadData();
    if (!validRow(p)) return;
    Rect r = rectForRow(p);
    double h = bounds().height();
    Point o = contentOffset();
    switch (position) {
        case TableViewScrollPosition::Top: o.y = r.minY(); break;
        case TableViewScrollPosition::Middle: o.y = r.midY() - h / 2; break;
        case TableViewScrollPosition::Bottom: o.y = r.maxY() - h; break;
        case TableViewScrollPosition::None:
            // None scrolls only as far as needed to show the row, and does not scroll at all if
            // the row is already fully shown.
            if (r.minY() < o.y) o.y = r.minY();
            else if (r.maxY() > o.y + h) o.y = r.maxY() - h;
            break;
    }
    Point lo = minimumOffset(), hi = maximumOffset();
    // Example for Middle: a row from 440 to 484 in a 300-high view gives 462 - 150 = 312, which is
    // then clamped to the allowed offset range.
    o.y = std::clamp(o.y, lo.y, hi.y);
    if (o != contentOffset()) setContentOffset(o, animated);
}

void TableView::selectRow(std::optional<IndexPath> p, bool animated, TableViewScrollPosition position) {
    if (selected_) {
        if (auto c = cellForRow(*selected_)) c->setSelected(false, animated);
    }
    selected_.reset();
    // The old selection has already been cleared, so an empty or invalid index leaves nothing
    // selected.
    if (!p || !validRow(*p)) return;
    selected_ = p;
    if (auto c = cellForRow(*p)) c->setSelected(true, animated);
    if (position != TableViewScrollPosition::None) scrollToRow(*p, position, animated);
}

void TableView::deselectRow(IndexPath p, bool animated) {
    // Only the row that is currently selected can be deselected here; any other row is ignored.
    if (selected_ != p) return;
    selected_.reset();
    if (auto c = cellForRow(p)) c->setSelected(false, animated);
}

bool TableView::tapRow(IndexPath p) {
    if (!allowsSelection_ || !validRow(p)) return false;
    auto keep = shared_from_this();
    auto d = tableDelegate();
    // Tapping the selected row again reports only didSelect, not didDeselect.
    if (selected_ && *selected_ != p) {
        IndexPath old = *selected_;
        deselectRow(old, false);
        if (d) d->didDeselectRow(*this, old);
    }
    selected_ = p;
    if (auto c = cellForRow(p)) c->setSelected(true, false);
    if (d) d->didSelectRow(*this, p);
    return true;
}

void TableView::touchesEnded(const Touch& touch) {
    // A touch that lands on no row, such as one on a header, selects nothing.
    if (auto p = indexPathForRow(touch.locationIn(*this))) tapRow(*p);
}

void TableView::layoutSubviews() {
    if (!loaded_) reloadData();
}

void TableView::setFrame(Rect frame) {
    // Only a size change redoes the geometry; a move keeps the cached layout.
    bool resized = frame.size != this->frame().size;
    ScrollView::setFrame(frame);
    if (loaded_ && resized) {
        computeGeometry();
        updateVisible(false);
    }
}

void TableView::contentOffsetChanged() {
    if (loaded_) updateVisible(false);
}

void TableView::didMoveToWindow() {
    if (!loaded_ && window()) reloadData();
}

}  // namespace platform

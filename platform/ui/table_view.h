#pragma once
// A vertical list of rows in sections, fed by a data source and a delegate.
// Only the rows in view have cells; cells that leave the view go to a reuse
// pool by their identifier. A tap on a row selects it and tells the delegate.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/index_path.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/table_view_cell.h"

namespace platform {

class TableView;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual long numberOfSections(TableView& table) { (void)table; return 1; }
    virtual long numberOfRows(TableView& table, long section) = 0;
    virtual std::shared_ptr<TableViewCell> cellForRow(TableView& table, IndexPath indexPath) = 0;
    virtual std::string titleForHeader(TableView& table, long section) { (void)table, (void)section; return {}; }
};

// Heights a delegate leaves out (no value) come from the table's own settings.
class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual std::optional<double> heightForRow(TableView& table, IndexPath indexPath) {
        (void)table, (void)indexPath;
        return std::nullopt;
    }
    virtual std::optional<double> heightForHeader(TableView& table, long section) {
        (void)table, (void)section;
        return std::nullopt;
    }
    virtual std::optional<double> heightForFooter(TableView& table, long section) {
        (void)table, (void)section;
        return std::nullopt;
    }
    virtual std::shared_ptr<View> viewForHeader(TableView& table, long section) {
        (void)table, (void)section;
        return nullptr;
    }
    virtual std::shared_ptr<View> viewForFooter(TableView& table, long section) {
        (void)table, (void)section;
        return nullptr;
    }
    virtual void willDisplayCell(TableView& table, TableViewCell& cell, IndexPath indexPath) {
        (void)table, (void)cell, (void)indexPath;
    }
    virtual void didSelectRow(TableView& table, IndexPath indexPath) { (void)table, (void)indexPath; }
    virtual void didDeselectRow(TableView& table, IndexPath indexPath) { (void)table, (void)indexPath; }
};

enum class TableViewStyle { Plain, Grouped };
enum class TableViewScrollPosition { None, Top, Middle, Bottom };
enum class TableViewRowAnimation { None, Fade, Automatic };
enum class TableViewSeparatorStyle { None, SingleLine };

class TableView : public ScrollView {
public:
    explicit TableView(Rect frame = {}, TableViewStyle style = TableViewStyle::Plain);
    TableViewStyle style() const { return style_; }

    std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<TableViewDataSource> d) { dataSource_ = std::move(d); }
    std::shared_ptr<TableViewDelegate> tableDelegate() const { return tableDelegate_.lock(); }
    // Also the scroll view's delegate.
    void setDelegate(const std::weak_ptr<TableViewDelegate>& d);

    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double h) { rowHeight_ = h; }
    // Negative: automatic (by style and whether the section has a header).
    double sectionHeaderHeight() const { return headerHeight_; }
    void setSectionHeaderHeight(double h) { headerHeight_ = h; }
    double sectionFooterHeight() const { return footerHeight_; }
    void setSectionFooterHeight(double h) { footerHeight_ = h; }
    std::shared_ptr<View> tableHeaderView() const { return tableHeader_; }
    void setTableHeaderView(std::shared_ptr<View> v);
    std::shared_ptr<View> tableFooterView() const { return tableFooter_; }
    void setTableFooterView(std::shared_ptr<View> v);
    TableViewSeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(TableViewSeparatorStyle s) { separatorStyle_ = s; }
    Color separatorColor() const { return separatorColor_; }
    void setSeparatorColor(Color c) { separatorColor_ = c; }
    EdgeInsets separatorInset() const { return separatorInset_; }
    void setSeparatorInset(EdgeInsets in) { separatorInset_ = in; }
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool a) { allowsSelection_ = a; }

    // Cells.
    void registerCell(const std::string& identifier, std::function<std::shared_ptr<TableViewCell>()> factory);
    // A cell from the reuse pool (or a new one of a registered kind); none otherwise.
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier);

    void reloadData();
    void reloadRows(const std::vector<IndexPath>& rows, TableViewRowAnimation animation = TableViewRowAnimation::None);

    long numberOfSections() const { return static_cast<long>(sections_.size()); }
    long numberOfRows(long section) const;
    Rect rectForRow(IndexPath indexPath) const;
    // Where a section's header lies in the content; shownHeaderRect is where
    // it shows now (a plain list holds the header of its top section in view).
    Rect rectForHeader(long section) const;
    Rect shownHeaderRect(long section) const;
    Rect rectForFooter(long section) const;
    std::optional<IndexPath> indexPathForRow(Point pointInContent) const;
    // The cell of a row in view (none when the row is not in view).
    std::shared_ptr<TableViewCell> cellForRow(IndexPath indexPath) const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell& cell) const;
    std::vector<std::shared_ptr<TableViewCell>> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleRows() const;
    std::shared_ptr<View> headerView(long section) const;
    std::shared_ptr<View> footerView(long section) const;

    void scrollToRow(IndexPath indexPath, TableViewScrollPosition position, bool animated);

    // Selection.
    std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }
    void selectRow(std::optional<IndexPath> indexPath, bool animated, TableViewScrollPosition position);
    void deselectRow(IndexPath indexPath, bool animated);
    // A finger on a row: selects it and tells the delegate.
    bool tapRow(IndexPath indexPath);

    void touchesEnded(const Touch& touch) override;
    void layoutSubviews() override;
    void setFrame(Rect frame) override;

protected:
    void contentOffsetChanged() override;
    void didMoveToWindow() override;

private:
    struct Section {
        double headerTop = 0;
        double headerHeight = 0;
        std::vector<double> rowTops;
        std::vector<double> rowHeights;
        double footerTop = 0;
        double footerHeight = 0;
    };
    void computeGeometry();
    void updateVisible(bool refreshAll, const std::vector<IndexPath>& refresh = {});
    void enqueue(const std::shared_ptr<TableViewCell>& cell);
    bool validRow(IndexPath p) const;

    TableViewStyle style_;
    std::weak_ptr<TableViewDataSource> dataSource_;
    std::weak_ptr<TableViewDelegate> tableDelegate_;
    double rowHeight_ = 44;
    double headerHeight_ = -1;
    double footerHeight_ = -1;
    std::shared_ptr<View> tableHeader_;
    std::shared_ptr<View> tableFooter_;
    TableViewSeparatorStyle separatorStyle_ = TableViewSeparatorStyle::SingleLine;
    Color separatorColor_ = Color::white(0.8);
    EdgeInsets separatorInset_{0, 15, 0, 0};
    bool allowsSelection_ = true;
    bool loaded_ = false;
    bool updating_ = false;
    std::vector<Section> sections_;
    std::map<IndexPath, std::shared_ptr<TableViewCell>> visible_;
    std::map<long, std::shared_ptr<View>> headers_;
    std::map<long, std::shared_ptr<View>> footers_;
    std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> pool_;
    std::map<std::string, std::function<std::shared_ptr<TableViewCell>()>> factories_;
    std::optional<IndexPath> selected_;
};

}  // namespace platform

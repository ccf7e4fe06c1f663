#pragma once
// A grid of items in sections laid out as a vertical flow: items of the
// delegate's size (or the view's itemSize) fill a line left to right and
// wrap to the next line, with the section's insets and the line and item
// spacing in between. Fed by a data source and a delegate, as a table view.
// Every item has a cell while the data is loaded (the grids of this
// application are small), so cells are reached by index path at any time;
// cells of an earlier load go to a reuse pool by their identifier.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/index_path.h"
#include "platform/ui/scroll_view.h"

namespace platform {

class CollectionView;

class CollectionViewCell : public View {
public:
    explicit CollectionViewCell(std::string reuseIdentifier = {});

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    View& contentView() { return *contentView_; }
    std::shared_ptr<View> contentViewPtr() const { return contentView_; }

    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected) { selected_ = selected; }
    // Before the collection view hands the cell out again.
    virtual void prepareForReuse() {}

    void setFrame(Rect frame) override;

private:
    std::string reuseIdentifier_;
    std::shared_ptr<View> contentView_;
    bool selected_ = false;
};

class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;
    virtual long numberOfSections(CollectionView& collectionView) { (void)collectionView; return 1; }
    virtual long numberOfItems(CollectionView& collectionView, long section) = 0;
    virtual std::shared_ptr<CollectionViewCell> cellForItem(CollectionView& collectionView, IndexPath indexPath) = 0;
};

// Values a delegate leaves out (no value) come from the view's own settings.
class CollectionViewDelegate : public ScrollViewDelegate {
public:
    virtual std::optional<Size> sizeForItem(CollectionView& collectionView, IndexPath indexPath) {
        (void)collectionView, (void)indexPath;
        return std::nullopt;
    }
    virtual std::optional<EdgeInsets> insetForSection(CollectionView& collectionView, long section) {
        (void)collectionView, (void)section;
        return std::nullopt;
    }
    virtual std::optional<double> minimumLineSpacing(CollectionView& collectionView, long section) {
        (void)collectionView, (void)section;
        return std::nullopt;
    }
    virtual std::optional<double> minimumInteritemSpacing(CollectionView& collectionView, long section) {
        (void)collectionView, (void)section;
        return std::nullopt;
    }
    virtual void didSelectItem(CollectionView& collectionView, IndexPath indexPath) {
        (void)collectionView, (void)indexPath;
    }
};

class CollectionView : public ScrollView {
public:
    explicit CollectionView(Rect frame = {});

    std::shared_ptr<CollectionViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<CollectionViewDataSource> d) { dataSource_ = std::move(d); }
    std::shared_ptr<CollectionViewDelegate> collectionDelegate() const { return collectionDelegate_.lock(); }
    // Also the scroll view's delegate.
    void setDelegate(const std::weak_ptr<CollectionViewDelegate>& d);

    // The flow layout's settings.
    Size itemSize() const { return itemSize_; }
    void setItemSize(Size s) { itemSize_ = s; }
    EdgeInsets sectionInset() const { return sectionInset_; }
    void setSectionInset(EdgeInsets in) { sectionInset_ = in; }
    double minimumLineSpacing() const { return lineSpacing_; }
    void setMinimumLineSpacing(double s) { lineSpacing_ = s; }
    double minimumInteritemSpacing() const { return interitemSpacing_; }
    void setMinimumInteritemSpacing(double s) { interitemSpacing_ = s; }

    void registerCell(const std::string& identifier, std::function<std::shared_ptr<CollectionViewCell>()> factory);
    // A cell from the reuse pool (or a new one of a registered kind); none otherwise.
    std::shared_ptr<CollectionViewCell> dequeueReusableCell(const std::string& identifier, IndexPath indexPath);

    // Asks the data source again for every section, item and cell.
    void reloadData();
    // Whether the data has been loaded since the view was made.
    bool isLoaded() const { return loaded_; }

    long numberOfSections() const { return static_cast<long>(frames_.size()); }
    long numberOfItems(long section) const;
    // The item's frame in the content; empty for an unknown item.
    Rect frameForItem(IndexPath indexPath) const;
    std::optional<IndexPath> indexPathForItem(Point pointInContent) const;
    std::shared_ptr<CollectionViewCell> cellForItem(IndexPath indexPath) const;
    // Every cell, in index path order.
    std::vector<std::shared_ptr<CollectionViewCell>> visibleCells() const;

    // A finger on an item: tells the delegate.
    bool tapItem(IndexPath indexPath);

    void touchesEnded(const Touch& touch) override;
    void layoutSubviews() override;
    void setFrame(Rect frame) override;

protected:
    void didMoveToWindow() override;

private:
    void computeLayout();
    void placeCells();
    bool validItem(IndexPath p) const;

    std::weak_ptr<CollectionViewDataSource> dataSource_;
    std::weak_ptr<CollectionViewDelegate> collectionDelegate_;
    Size itemSize_{50, 50};
    EdgeInsets sectionInset_;
    double lineSpacing_ = 10;
    double interitemSpacing_ = 10;
    bool loaded_ = false;
    std::vector<std::vector<Rect>> frames_;
    std::map<IndexPath, std::shared_ptr<CollectionViewCell>> cells_;
    std::map<std::string, std::vector<std::shared_ptr<CollectionViewCell>>> pool_;
    std::map<std::string, std::function<std::shared_ptr<CollectionViewCell>()>> factories_;
};

}  // namespace platform

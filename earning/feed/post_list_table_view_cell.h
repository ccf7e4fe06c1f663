#pragma once
// One row of an article list: thumbnail on the left; title, age and read
// count, and the strip with the pay per share and per read on the right;
// the share button at the strip's right end. Rows are 120 points high.
// The subviews are made on the first fill and only laid out again later.

#include <memory>

#include "core/models/article_model.h"
#include "platform/ui/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view_cell.h"

namespace pelvar {

class PostListTableViewCellDelegate {
public:
    virtual ~PostListTableViewCellDelegate() = default;
    virtual void clickShareBtnWithArticleModel(const std::shared_ptr<ArticleModel>& article) = 0;
};

class PostListTableViewCell : public platform::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "cell";
    static constexpr double kRowHeight = 120;

    explicit PostListTableViewCell(platform::TableViewCellStyle style = platform::TableViewCellStyle::Default,
                                   std::string reuseIdentifier = kReuseIdentifier);

    // Fills and lays out the cell for the article.
    void fixCellWithModel(const std::shared_ptr<ArticleModel>& article);
    // The share button's action: hands the article to the delegate.
    void clickShareBtn(platform::Button& sender);

    std::shared_ptr<PostListTableViewCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<PostListTableViewCellDelegate> d) { delegate_ = std::move(d); }

    std::shared_ptr<platform::ImageView> headView() const { return headView_; }
    std::shared_ptr<platform::View> infoContentView() const { return infoContentView_; }
    std::shared_ptr<ArticleModel> dataModel() const { return dataModel_; }
    std::shared_ptr<platform::Label> title() const { return title_; }
    std::shared_ptr<platform::Label> timeAndReadedCount() const { return timeAndReadedCount_; }
    std::shared_ptr<platform::ImageView> shareAndReadedCountBG() const { return shareAndReadedCountBG_; }
    std::shared_ptr<platform::Button> shareButton() const { return shareButton_; }
    std::shared_ptr<platform::Label> shareAndReadedCountLabel() const { return shareAndReadedCountLabel_; }

private:
    void makeSubviewsOnce();

    std::weak_ptr<PostListTableViewCellDelegate> delegate_;
    std::shared_ptr<platform::ImageView> headView_;
    std::shared_ptr<platform::View> infoContentView_;
    std::shared_ptr<ArticleModel> dataModel_;
    std::shared_ptr<platform::Label> title_;
    std::shared_ptr<platform::Label> timeAndReadedCount_;
    std::shared_ptr<platform::ImageView> shareAndReadedCountBG_;
    std::shared_ptr<platform::Button> shareButton_;
    std::shared_ptr<platform::Label> shareAndReadedCountLabel_;
};

}  // namespace pelvar

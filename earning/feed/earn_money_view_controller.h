#pragma once
// The article feed, root of the "赚钱" tab: a bar of column names that
// follows the swipe, a button opening the column picker, and one article
// list per column on a horizontally paged scroll view. Everything is drawn
// from the feed cache of the global state, so a restarted application shows
// the last columns and lists before any request returns.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/models/article_model.h"
#include "core/reply_rules.h"
#include "core/models/earn_money_article_list_view_model.h"
#include "core/share/share_manager.h"
#include "core/models/article_type_model.h"
#include "earning/feed/post_list_table_view_cell.h"
#include "earning/feed/tag_button.h"
#include "platform/ui/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"

namespace pelvar {

class ArticleTableView;
class ShareToEarnFlow;

// The column bar: a drag that starts on one of its buttons scrolls it, also
// after the finger has rested on the button.
class TouchPropagatedScrollView : public platform::ScrollView {
public:
    using platform::ScrollView::ScrollView;
    bool touchesShouldCancelInContentView(const platform::View&) const override { return true; }
};

class EarnMoneyViewController : public platform::ViewController,
                                public platform::TableViewDataSource,
                                public platform::TableViewDelegate,
                                public PostListTableViewCellDelegate,
                                public ShareManagerDelegate,
                                public TagButtonDelegate {
public:
    EarnMoneyViewController();

    void loadView() override;
    void viewDidLoad() override;
    platform::StatusBarStyle preferredStatusBarStyle() const override { return platform::StatusBarStyle::LightContent; }

    // Construction and rebuilding.
    void setupUI();
    void setupTopScrollView();
    void refreshTopScrollView();
    void setupSelectTagView();
    void refreshTagView();

    // Column bar.
    void actionbtn(platform::Button& button);
    void changeView(double x);
    void fixOtherBtnFontWithPageCount(long page);
    void changeColorForButton(platform::Button& button, float t);

    // Column picker.
    void clickTopScrollViewEditButton(platform::Button& sender);
    void closeAllTagView();
    void tapAllTagsViewBlackBG();
    void clickTagBtn(TagButton& button) override;
    void checkSelectTag();

    // Columns and lists.
    void getArticleTypeList();
    void addView2Page(platform::ScrollView& scrollView, long count, platform::Rect frame);
    void getArticleListWithTag(int tag);
    void getMoreArticleListWithTag(int tag);
    void showErrorLabelAndReloadBtn();
    void hideErrorLabelAndReloadBtn();
    void clickReloadBtn();

    // Share button of a row: starts the share-to-earn sequence.
    void clickShareBtnWithArticleModel(const std::shared_ptr<ArticleModel>& article) override;
    // A share the sharing service confirmed: reported by the sequence.
    void shareSuccessMethod() override;

    // Table data source and delegate of every list.
    long numberOfRows(platform::TableView& table, long section) override;
    std::shared_ptr<platform::TableViewCell> cellForRow(platform::TableView& table, platform::IndexPath indexPath) override;
    std::optional<double> heightForRow(platform::TableView& table, platform::IndexPath indexPath) override;
    void willDisplayCell(platform::TableView& table, platform::TableViewCell& cell, platform::IndexPath indexPath) override;
    void didSelectRow(platform::TableView& table, platform::IndexPath indexPath) override;

    // Scroll delegate of the lists' scroll view.
    void scrollViewDidScroll(platform::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(platform::ScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(platform::ScrollView& scrollView) override;

    // Fields.
    std::shared_ptr<TouchPropagatedScrollView> topScrollView() const { return topScrollView_; }
    std::shared_ptr<platform::Button> topScrollViewEditButton() const { return topScrollViewEditButton_; }
    std::shared_ptr<platform::ScrollView> contentScrollView() const { return contentScrollView_; }
    const std::vector<std::shared_ptr<ArticleTypeModel>>& tags() const { return tags_; }
    std::shared_ptr<platform::View> allTagsView() const { return allTagsView_; }
    std::shared_ptr<platform::Button> allTagsViewCloseBtn() const { return allTagsViewCloseBtn_; }
    std::shared_ptr<platform::View> allTagsViewBlackBG() const { return allTagsViewBlackBG_; }
    const std::map<std::string, std::string>& alreadyRefreshTableViewTags() const { return alreadyRefreshTableViewTags_; }
    std::shared_ptr<platform::Label> errorLabel() const { return errorLabel_; }
    std::shared_ptr<platform::Button> reloadBtn() const { return reloadBtn_; }

    // The list of column `tag` - 1; none when there is no such list.
    std::shared_ptr<ArticleTableView> listWithTag(int tag) const;
    // Width of one column bar button: integer part of (W - 30) / 5.
    static double barButtonWidth();

    // Seconds the picker's open and close animations take.
    static constexpr double kPanelAnimationDuration = 0.25;

private:
    std::shared_ptr<EarnMoneyViewController> self();
    void pageCameToRest(platform::ScrollView& scrollView);
    void startFirstLoadOfPage(long page);
    void giveLoadMoreFooter(ArticleTableView& list, int tag);
    // The column shown by list `tag`, with its key; none when out of range.
    std::shared_ptr<ArticleTypeModel> columnOfTag(int tag) const;
    const ArticleList* articlesOfList(platform::TableView& table) const;

    std::shared_ptr<TouchPropagatedScrollView> topScrollView_;
    std::shared_ptr<platform::Button> topScrollViewEditButton_;
    std::shared_ptr<platform::ScrollView> contentScrollView_;
    std::vector<std::shared_ptr<ArticleTypeModel>> tags_;
    std::shared_ptr<platform::ImageView> mainBackgroundIV_;
    std::shared_ptr<platform::View> allTagsView_;
    std::shared_ptr<platform::Button> allTagsViewCloseBtn_;
    std::shared_ptr<platform::View> allTagsViewBlackBG_;
    std::map<std::string, std::string> alreadyRefreshTableViewTags_;
    // Each column's page requests, by column key (a pull makes earlier
    // page replies stale).
    std::map<std::string, ListPageReplies> pageReplies_;
    std::shared_ptr<platform::Label> errorLabel_;
    std::shared_ptr<platform::Button> reloadBtn_;
    std::shared_ptr<ShareToEarnFlow> shareFlow_;
};

}  // namespace pelvar

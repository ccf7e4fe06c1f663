/*
 * Builds the view controller a feed row pushes for an article's link, with its title set and the
 * bottom bar hidden.
 */
#include "earning/feed/article_page.h"

#include "earning/article_page/earn_money_web_view.h"

namespace pelvar {

std::shared_ptr<platform::ViewController> makeArticlePage(const std::string& link) {
    auto page = EarnMoneyWebView::withURL(link);
    page->setHidesBottomBarWhenPushed(true);
    page->setTitle("文章详情");
    return page;
}

}  // namespace pelvar

#include "earning/feed/article_page.h"

#include "core/web/common_web_view_controller_template.h"

namespace pelvar {

std::shared_ptr<platform::ViewController> makeArticlePage(const std::string& link) {
    auto page = std::make_shared<CommonWebViewControllerTemplate>();
    page->url = link;
    page->setHidesBottomBarWhenPushed(true);
    page->setTitle("文章详情");
    return page;
}

}  // namespace pelvar

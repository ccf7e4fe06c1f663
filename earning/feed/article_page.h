#pragma once
// The article page a row of the feed opens: the article web page on the
// article's address, titled "文章详情", without the tab bar.

#include <memory>
#include <string>

#include "platform/ui/view_controller.h"

namespace pelvar {

std::shared_ptr<platform::ViewController> makeArticlePage(const std::string& link);

}  // namespace pelvar

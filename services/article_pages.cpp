// The article pages the application's article web page shows, with the
// links it acts on: "wemprotocol://share?{json}" (share to earn), the
// account service's ".../user/login" (log in), "wemprotocol://img_to_big?<image
// address>" (enlarge) and "wemprotocol://kefu" (customer service). No address
// a page loads may contain those words, since the application tests links
// for them anywhere. Also the page friends read a shared article on, and the
// plain login page behind the login link.

#include "services/articles.h"
#include "services/control.h"
#include "services/html.h"
#include "services/page_login.h"
#include "services/router.h"
#include "services/share_ledger.h"

namespace services {
namespace {

// The share command's object: what the page asks the application to share.
nlohmann::json shareCommand(const ServiceContext& ctx, const ArticleRecord& article,
                            const std::optional<UserRecord>& viewer) {
    return {
        {"title", article.title},
        {"intro", article.intro},
        {"image", thumbnailAddress(ctx, article.imageSeed)},
        {"link", ctx.contentBase + "/read/" + std::to_string(article.id) + "?from="},
        {"token", viewer ? std::to_string(viewer->id) : ""},
        {"id", std::to_string(article.id)},
        {"share", "1:1:1:1:1"},
    };
}

std::string paragraphs(const std::string& body) {
    std::string out;
    std::size_t start = 0;
    while (start <= body.size()) {
        std::size_t end = body.find('\n', start);
        if (end == std::string::npos) end = body.size();
        if (end > start) out += "<p>" + html::escape(body.substr(start, end - start)) + "</p>\n";
        start = end + 1;
    }
    return out;
}

std::optional<ArticleRecord> articleOfPath(ServiceContext& ctx, const std::string& path, const std::string& prefix,
                                           const std::string& suffix) {
    if (path.size() <= prefix.size() + suffix.size()) return std::nullopt;
    if (path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0) return std::nullopt;
    auto id = parseId(path.substr(prefix.size(), path.size() - prefix.size() - suffix.size()));
    return id ? findArticle(ctx.db, *id) : std::nullopt;
}

Reply articleWebPage(const ApiRequest& request, ServiceContext& ctx) {
    auto article = articleOfPath(ctx, request.path, "/article/", ".html");
    if (!article) return htmlReply(html::page("文章不存在", "<p>这篇文章不存在或已下线。</p>"), 404);
    const auto viewer = pageViewer(request, ctx);
    const std::string image = thumbnailAddress(ctx, article->imageSeed);
    const std::string shareLink =
        "wemprotocol://share?" + html::urlEncode(shareCommand(ctx, *article, viewer.user).dump());

    std::string body;
    body += "<p class=\"meta\">阅读 " + std::to_string(article->readNum) + " · 分享奖励 " +
            formatYuan(article->priceShareCents) + " 元 · 阅读奖励 " + formatYuan(article->priceReadCents) +
            " 元</p>\n";
    body += "<p><a id=\"image\" href=\"wemprotocol://img_to_big?" + html::escape(image) + "\"><img src=\"" +
            html::escape(image) + "\" alt=\"查看大图\"></a></p>\n";
    body += paragraphs(article->body);
    body += "<p><a id=\"share\" href=\"" + html::escape(shareLink) + "\">分享给朋友赚钱</a></p>\n";
    if (viewer.login != PageLogin::Known) {
        body += "<p><a id=\"login\" href=\"" + html::escape(ctx.accountBase) +
                "/user/login\">登录后分享可获得奖励</a></p>\n";
    }
    body += "<p><a id=\"kefu\" href=\"wemprotocol://kefu\">联系客服</a></p>\n";
    return htmlReply(html::page(article->title, body));
}

// A friend opens a shared article: the read counts and pays the sharer.
Reply readPage(const ApiRequest& request, ServiceContext& ctx) {
    auto article = articleOfPath(ctx, request.path, "/read/", "");
    if (!article) return htmlReply(html::page("文章不存在", "<p>这篇文章不存在或已下线。</p>"), 404);
    recordRead(ctx, *article, parseId(request.param("from")));
    const std::string image = thumbnailAddress(ctx, article->imageSeed);
    return htmlReply(html::page(article->title, "<p><img src=\"" + html::escape(image) + "\" alt=\"\"></p>\n" +
                                                    paragraphs(article->body)));
}

Reply loginPage(const ApiRequest&, ServiceContext&) {
    return htmlReply(html::page("登录", "<p>请在应用中登录后继续。</p>"));
}

}  // namespace

void addArticlePages(Router& router) {
    router.pagePrefix(ServiceKind::Content, "/article/", articleWebPage);
    router.pagePrefix(ServiceKind::Content, "/read/", readPage);
    router.page(ServiceKind::Account, "/user/login", loginPage);
}

}  // namespace services

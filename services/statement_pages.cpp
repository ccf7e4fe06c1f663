// The statement pages: about (also the Weibo authorisation redirect),
// terms of service, the money guide and the invitation rules.

#include "services/html.h"
#include "services/router.h"

namespace services {
namespace {

// Served by both services; the body is fixed except for the two Weibo paragraphs.
Reply about(const ApiRequest& request, ServiceContext&) {
    std::string body =
        "<p>分享赚钱：把好文章转发给朋友，朋友每阅读一次，你就获得一份收益。</p>\n"
        "<p>客服时间：每天 9:00 至 21:00。</p>\n";
    // The Weibo authorisation comes back here with its result in the query.
    if (request.has("code")) body += "<p id=\"weibo-authorised\">微博授权已完成，请返回应用。</p>\n";
    // With both code and error in the query, both paragraphs appear; their ids tell which outcome
    // came back.
    if (request.has("error")) body += "<p id=\"weibo-refused\">微博授权未完成。</p>\n";
    return htmlReply(html::page("关于我们", body));
}

// The request is ignored, so every caller gets the same page.
Reply agreement(const ApiRequest&, ServiceContext&) {
    return htmlReply(html::page("服务条款",
                                "<h2>一、总则</h2>\n<p>使用本应用即表示您同意本条款。</p>\n"
                                "<h2>二、账号</h2>\n<p>请妥善保管您的账号和密码，不要转借他人。</p>\n"
                                "<h2>三、收益</h2>\n<p>分享和阅读收益以平台结算为准，作弊所得将被扣除。</p>\n"
                                "<h2>四、隐私</h2>\n<p>我们只为提供服务使用您的手机号码，不会出售给第三方。</p>"));
}

// Static guide text, as with the agreement page.
Reply makeMoney(const ApiRequest&, ServiceContext&) {
    return htmlReply(html::page("赚钱攻略",
                                "<ol>\n<li>每天签到领红包，连续签到奖励更多。</li>\n"
                                "<li>把文章分享到微信、QQ 或微博，每篇文章每天第一次分享有奖励。</li>\n"
                                "<li>朋友阅读你分享的文章，每次阅读都有收益。</li>\n"
                                "<li>邀请好友注册，好友的收益你也有一份。</li>\n</ol>"));
}

Reply invitationRules(const ApiRequest&, ServiceContext&) {
    // The 33% is page text only; nothing in this function computes a dividend.
    return htmlReply(html::page("邀请规则",
                                "<ol>\n<li>好友注册时填写你的邀请码，即成为你邀请的好友。</li>\n"
                                "<li>好友每获得一笔收益，你永久额外获得其中的 33% 作为分红。</li>\n"
                                "<li>恶意注册的账号不计入邀请。</li>\n</ol>"));
}

}  // namespace

// Only about is registered on the account service as well; the same path on either service reaches
// the same function.
void addStatementPages(Router& router) {
    router.page(ServiceKind::Account, "/statement/about", about);
    router.page(ServiceKind::Content, "/statement/about", about);
    router.page(ServiceKind::Content, "/statement/agreement", agreement);
    router.page(ServiceKind::Content, "/statement/make_money", makeMoney);
    router.page(ServiceKind::Content, "/statement/make_money_invitation", invitationRules);
}

}  // namespace services

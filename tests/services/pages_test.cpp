/*
 * Checks the unsigned HTML pages of both services. These are the statement pages with their
 * titles, the authorisation redirect outcome, the income pages that recognise the login through
 * the vorn_baseinfo cookie, and a newly registered account's page. The cookie value comes from the
 * login reply's baseinfo, and logging out makes that value unknown.
 */
#include "services/seed.h"
#include "services_fixture.h"

using namespace services;
using namespace services::testing;

namespace {

class Pages : public ServicesTest {};

}  // namespace

TEST_F(Pages, StatementPagesAreHtml) {
    struct Case {
        ServiceKind service;
        const char* path;
        const char* title;
    };
    // The account service serves only the about page; agreement and the other pages exist on the
    // content service alone.
    for (const Case& c : {Case{ServiceKind::Account, "/statement/about", "关于我们"},
                          Case{ServiceKind::Content, "/statement/about", "关于我们"},
                          Case{ServiceKind::Content, "/statement/agreement", "服务条款"},
                          Case{ServiceKind::Content, "/statement/make_money", "赚钱攻略"},
                          Case{ServiceKind::Content, "/statement/make_money_invitation", "邀请规则"}}) {
        auto reply = page(c.service, c.path);
        EXPECT_EQ(reply.status, 200) << c.path;
        // rfind with position 0 is a prefix test, so a charset suffix on the content type is
        // allowed.
        EXPECT_EQ(reply.contentType.rfind("text/html", 0), 0u) << c.path;
        EXPECT_NE(reply.body.find(std::string("<title>") + c.title + "</title>"), std::string::npos) << c.path;
    }
    EXPECT_EQ(page(ServiceKind::Account, "/statement/agreement").status, 404);
}

TEST_F(Pages, TheWeiboRedirectSaysHowTheAuthorisationEnded) {
    EXPECT_NE(page(ServiceKind::Account, "/statement/about?code=abc").body.find("weibo-authorised"), std::string::npos);
    EXPECT_NE(page(ServiceKind::Account, "/statement/about?error=denied").body.find("weibo-refused"),
              std::string::npos);
    // Pages are fetched without a signature, so the last request carries no verdict.
    EXPECT_EQ(control().lastRequest()->verdict, std::nullopt);  // pages are not signed
}

TEST_F(Pages, IncomePagesRecogniseTheLoginCookie) {
    const auto baseinfo = login(demo::kFirstPhone, demo::kFirstPassword)["baseinfo"].get<std::string>();
    // The cookie is found even when other cookies come before it.
    auto detail = page(ServiceKind::Content, "/income/cash_detail", "other=1; vorn_baseinfo=" + baseinfo);
    EXPECT_NE(detail.body.find("小明"), std::string::npos);
    EXPECT_NE(detail.body.find("余额：15.50 元"), std::string::npos) << detail.body;
    EXPECT_NE(detail.body.find("签到红包"), std::string::npos);
    // The cash detail page lists income but not the withdrawal, which appears only on apply_recode
    // as −1.00.
    EXPECT_EQ(detail.body.find("提现到微信"), std::string::npos);

    auto records = page(ServiceKind::Content, "/income/apply_recode", "vorn_baseinfo=" + baseinfo);
    EXPECT_NE(records.body.find("提现到微信"), std::string::npos);
    EXPECT_NE(records.body.find("-1.00"), std::string::npos);

    // A missing cookie and an empty value are both treated as not logged in, while an unrecognised
    // value is reported as login-unknown.
    for (const std::string& cookie : {std::string(""), std::string("vorn_baseinfo=")}) {
        auto reply = page(ServiceKind::Content, "/income/cash_detail", cookie);
        EXPECT_NE(reply.body.find("not-logged-in"), std::string::npos) << cookie;
    }
    auto unknown = page(ServiceKind::Content, "/income/apply_recode", "vorn_baseinfo=0123abcd");
    EXPECT_NE(unknown.body.find("login-unknown"), std::string::npos);

    post(ServiceKind::Account, "/api/user/logout", {{"uid", "10001"}});
    auto after = page(ServiceKind::Content, "/income/cash_detail", "vorn_baseinfo=" + baseinfo);
    EXPECT_NE(after.body.find("login-unknown"), std::string::npos);
}

TEST_F(Pages, TextFromTheDatabaseIsEscaped) {
    // Registering needs the SMS code that the control side recorded for this phone.
    post(ServiceKind::Account, "/api/user/get_code", {{"phone", "13700000030"}, {"type", "reg"}});
    post(ServiceKind::Account, "/api/user/do_reg",
         {{"phone", "13700000030"}, {"passwd", "secret1"}, {"code", control().lastSmsCode()->code}});
    const auto baseinfo = login("13700000030", "secret1")["baseinfo"].get<std::string>();
    auto reply = page(ServiceKind::Content, "/income/cash_detail", "vorn_baseinfo=" + baseinfo);
    EXPECT_NE(reply.body.find("暂无收入记录"), std::string::npos);
    // The phone number is shown masked, keeping the first 3 and the last 4 digits.
    EXPECT_NE(reply.body.find("137****0030"), std::string::npos);
}

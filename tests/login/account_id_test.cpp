/*
 * Checks which ids in a login reply count as account ids. Each case is parsed as JSON, and both
 * isAccountId on the value and carriesAccount on a dictionary holding it under "id" must give the
 * expected answer. Texts read back from storage go through isAccountIdText.
 */
#include "core/login/account_id.h"

#include <gtest/gtest.h>

#include "core/login/logged_in_account.h"
#include "platform/base/json.h"

namespace pelvar {
namespace {

// The login reply's "id" as the service sends it (JSON), and whether it names an account.
struct IdCase {
    // The id written as JSON source text.
    std::string json;
    bool account;
};

TEST(AccountId, OnlyWhatAnAccountIdCanBeLogsIn) {
    const IdCase cases[] = {
        {"1001", true},
        {"1", true},
        {"1001.0", true},
        {"9007199254740992", true},
        {R"("1001")", true},
        {R"("u7x")", true},
        {"\"" + std::string(32, '9') + "\"", true},
        {"-1", false},
        {"0", false},
        {"1.5", false},
        {"2e15", false},  // kept as "2e+15"
        {"1e308", false},
        {"9007199254740994", false},
        {"true", false},
        {"null", false},
        {"[1]", false},
        {R"({"id":1})", false},
        {R"("")", false},
        {R"("0")", false},
        {R"("000")", false},
        {R"("-1")", false},
        {R"("12 34")", false},
        {R"("1' OR '1'='1")", false},
        {R"("1; DROP TABLE message_1001;--")", false},
        {R"("１２３")", false},  // full-width digits
        {R"("12\u00003")", false},
        {"\"" + std::string(33, '9') + "\"", false},
        {"\"" + std::string(200'000, '7') + "\"", false},
    };
    for (const IdCase& c : cases) {
        auto id = platform::json::parse(c.json);
        // Only the first 40 characters go into failure messages, since one case is 200000
        // characters long.
        ASSERT_TRUE(id) << c.json.substr(0, 40);
        EXPECT_EQ(isAccountId(*id), c.account) << c.json.substr(0, 40);
        // A reply dictionary with the id and a nickname, so carriesAccount sees the id as it would
        // arrive.
        platform::Dictionary data{{"id", *id}, {"nickname", "x"}};
        EXPECT_EQ(carriesAccount(platform::Value(data)), c.account) << c.json.substr(0, 40);
    }
}

TEST(AccountId, StoredTextsAreCheckedTheSameWay) {
    EXPECT_TRUE(isAccountIdText("10001"));
    EXPECT_TRUE(isAccountIdText("AbC9"));
    // Empty, zero, a negative number, a trailing space, an embedded newline, a slash and a
    // non-ASCII letter are all refused.
    for (const char* text : {"", "0", "-5", "10001 ", "100\n01", "a/b", "é1"}) EXPECT_FALSE(isAccountIdText(text)) << text;
}

}  // namespace
}  // namespace pelvar

// What a view or a screen is called where it is printed or compared by
// name: its own class's name, taken from the type, so a new or renamed
// class can never answer to another class's name.
#include "platform/base/type_name.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "earning/feed/article_table_view.h"
#include "earning/withdrawal/verificated_wechat_controller.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/label.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/table_view_cell.h"
#include "tests/ui/ui_test_fixture.h"

namespace platform {
namespace {

using TypeNameTest = testing::UiTest;

// Kinds of this test alone, which declare no name of their own.
class PriceTag : public Label {};
class ReceiptScreen : public ViewController {};
template <class Inner>
struct Boxed {};

struct Outer {
    struct Inner {};
};

TEST_F(TypeNameTest, AViewIsNamedByItsOwnClass) {
    struct Case {
        std::function<std::shared_ptr<View>()> make;
        const char* name;
    };
    const std::vector<Case> cases = {
        {[] { return std::make_shared<View>(); }, "View"},
        {[] { return std::make_shared<Label>(); }, "Label"},
        {[] { return std::make_shared<TableViewCell>(); }, "TableViewCell"},
        // A subclass that says nothing about its name is still itself, not its base.
        {[] { return std::make_shared<PriceTag>(); }, "PriceTag"},
        {[] { return std::make_shared<pelvar::ArticleTableView>(Rect{0, 0, 320, 480}); }, "ArticleTableView"},
        {[] { return std::make_shared<AlertView>("t", "m", std::weak_ptr<AlertViewDelegate>{}, "OK",
                                                 std::vector<std::string>{}); },
         "AlertView"},
        {[] { return std::make_shared<ActionSheet>("t", std::weak_ptr<ActionSheetDelegate>{}, "取消", std::nullopt,
                                                   std::vector<std::string>{}); },
         "ActionSheet"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.make()->typeName(), c.name);
    EXPECT_EQ(window->typeName(), "Window");
}

TEST_F(TypeNameTest, AScreenIsNamedByItsOwnClass) {
    EXPECT_EQ(std::make_shared<ViewController>()->typeName(), "ViewController");
    EXPECT_EQ(std::make_shared<ReceiptScreen>()->typeName(), "ReceiptScreen");
    EXPECT_EQ(std::make_shared<pelvar::VerificatedWechatController>()->typeName(), "VerificatedWechatController");
    const std::shared_ptr<ViewController> stack = NavigationController::withRoot(std::make_shared<ReceiptScreen>());
    EXPECT_EQ(stack->typeName(), "NavigationController");
}

TEST(TypeNameOf, ScopesAreLeftOutAndTemplateArgumentsKept) {
    EXPECT_EQ(unqualifiedTypeName(typeid(Label)), "Label");
    EXPECT_EQ(unqualifiedTypeName(typeid(PriceTag)), "PriceTag");
    EXPECT_EQ(unqualifiedTypeName(typeid(Outer::Inner)), "Inner");
    EXPECT_EQ(unqualifiedTypeName(typeid(Boxed<Outer::Inner>)), "Boxed<platform::(anonymous namespace)::Outer::Inner>");
    EXPECT_EQ(unqualifiedTypeName(typeid(int)), "int");
    struct Local {};
    EXPECT_EQ(unqualifiedTypeName(typeid(Local)), "Local");
}

}  // namespace
}  // namespace platform

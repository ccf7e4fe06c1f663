/*
 * Builds the about page in code: a centred logo, a name label that gets the version once the view
 * has loaded, and a fixed two-row table. One row opens the store page and the other pushes the
 * terms page. loadView must run before viewDidLoad, because viewDidLoad reaches the label only
 * through the weak pointer that loadView stores. The controller acts as the table's data source
 * and delegate.
 */
#include "personal/me/about_us_view_controller.h"

#include "core/settings.h"
#include "core/system_util.h"
#include "core/ui/greys.h"
#include "core/web/common_web_view_controller_template.h"
#include "platform/ui/application.h"
#include "platform/ui/image_view.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen.h"

namespace pelvar {
namespace {

constexpr const char* kRowTexts[] = {"去评分", "服务条款"};

}  // namespace

AboutUsViewController::AboutUsViewController() {
    setExtendsUnderTopBar(false);
    setTitle("关于我们");
}

void AboutUsViewController::loadView() {
    platform::ViewController::loadView();
    const double width = platform::Screen::main().size().width;
    auto root = view();
    root->setBackgroundColor(platform::Color::rgb(240, 240, 240));

    // Centred horizontally: on a 375-wide screen the 80-point logo starts at x = (375 - 80) / 2 =
    // 147.5.
    auto logo = std::make_shared<platform::ImageView>(platform::Rect((width - 80) / 2, 40, 80, 80));
    logo->setImage(platform::Image::named("AboutUsLogo"));
    root->addSubview(logo);

    auto name = std::make_shared<platform::Label>(platform::Rect(0, 130, width, 24));
    name->setName("theNameLabel");
    name->setFont(platform::Font::system(16));
    name->setTextColor(kDarkGrey);
    name->setTextAlignment(platform::TextAlignment::Center);
    root->addSubview(name);
    theNameLabel = name;

    // Two 45-point rows exactly fill the 90-point height, so scrolling is turned off.
    auto table = std::make_shared<platform::TableView>(platform::Rect(0, 174, width, 90));
    table->setName("tableView");
    table->setScrollEnabled(false);
    table->registerCell(kAboutUsIdentifier, [] {
        return std::make_shared<platform::TableViewCell>(platform::TableViewCellStyle::Default, kAboutUsIdentifier);
    });
    // shared_from_this requires the controller to be owned by a shared_ptr already when loadView
    // runs.
    auto self = std::static_pointer_cast<AboutUsViewController>(shared_from_this());
    table->setDataSource(self);
    table->setDelegate(std::static_pointer_cast<platform::TableViewDelegate>(self));
    root->addSubview(table);
    tableView = table;
}

void AboutUsViewController::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    // The weak pointer is empty if loadView has not built the label, and then no text is set.
    if (auto label = theNameLabel.lock()) label->setText("PelvarV" + SystemUtil::getInstance().getOriginalVersionStr());
}

long AboutUsViewController::numberOfRows(platform::TableView&, long) { return 2; }

std::shared_ptr<platform::TableViewCell> AboutUsViewController::cellForRow(platform::TableView& table,
                                                                           platform::IndexPath indexPath) {
    auto cell = table.dequeueReusableCell(kAboutUsIdentifier);
    // If the table hands back no cell, nothing is configured and the empty pointer is returned.
    if (!cell) return cell;
    // Any row other than 0 takes the second text, so an unexpected row index never reads past
    // kRowTexts.
    cell->textLabel().setText(kRowTexts[indexPath.row == 0 ? 0 : 1]);
    cell->textLabel().setFont(platform::Font::system(16));
    cell->textLabel().setTextColor(kDarkGrey);
    cell->setAccessoryType(platform::TableViewCellAccessory::DisclosureIndicator);
    return cell;
}

std::optional<double> AboutUsViewController::heightForRow(platform::TableView&, platform::IndexPath) { return 45; }

void AboutUsViewController::didSelectRow(platform::TableView& table, platform::IndexPath indexPath) {
    // The row is deselected at once, so the highlight is gone before the store or terms page
    // opens.
    table.deselectRow(indexPath, false);
    if (indexPath.row == 0) {
        platform::Application::shared().openURL(kStoreRatingAddress);
    } else if (indexPath.row == 1) {
        auto terms = std::make_shared<CommonWebViewControllerTemplate>();
        terms->setHidesBottomBarWhenPushed(true);
        terms->url = Settings::current().contentAddress("/statement/agreement");
        terms->setTitle("服务条款");
        if (auto navigation = navigationController()) navigation->pushViewController(terms, true);
    }
}

}  // namespace pelvar

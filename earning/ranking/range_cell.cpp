/*
 * Builds one ranking row: a medal image, the phone, the invited-friend count and the money, placed
 * left to right from four gap constants. fromStoryboard makes the cell and then adds per-screen
 * amounts to the gaps. creatContentOfCellWithModel resets and fills the content for a row, and
 * layoutSubviews turns the gaps into frames whenever the cell is laid out.
 */
#include "earning/ranking/range_cell.h"

#include <algorithm>
#include <cstdio>

#include "core/ui/brand_color.h"
#include "platform/ui/screen.h"

namespace pelvar {
namespace {

constexpr double kMedalSize = 30;
constexpr double kNameWidth = 110;
constexpr double kMoneyWidth = 70;
constexpr double kCountWidth = 60;

std::shared_ptr<platform::Label> makeLabel(const std::string& name, platform::TextAlignment alignment) {
    auto label = std::make_shared<platform::Label>();
    label->setName(name);
    label->setFont(platform::Font::system(14));
    label->setTextAlignment(alignment);
    return label;
}

}  // namespace

// Sets the base gaps for 320 wide; the constructor alone does not adjust them to the screen.
RangeCell::RangeCell() : platform::TableViewCell(platform::TableViewCellStyle::Default, kIdentifier) {
    rankImage = std::make_shared<platform::ImageView>();
    rankImage->setName("rankImage");
    nickName = makeLabel("nickName", platform::TextAlignment::Left);
    frienfCount = makeLabel("frienfCount", platform::TextAlignment::Center);
    income = makeLabel("income", platform::TextAlignment::Right);
    income->setTextColor(kBrandColor);
    for (const std::shared_ptr<platform::View>& view :
         std::initializer_list<std::shared_ptr<platform::View>>{rankImage, nickName, frienfCount, income}) {
        contentView().addSubview(view);
    }
    imageLeft.constant = 15;
    NumberleftToIcon.constant = 15;
    moneyRight.constant = 15;
    viewRightToMoney.constant = 20;
}

std::shared_ptr<RangeCell> RangeCell::fromStoryboard() {
    auto cell = std::make_shared<RangeCell>();
    cell->adjustToScreenSize();
    return cell;
}

void RangeCell::adjustToScreenSize() {
    const auto& screen = platform::Screen::main();
    if (screen.deviceKind() != platform::DeviceKind::Phone) return;
    // Only 667 and 736 change the gaps; shorter phones and every other length keep the base ones.
    const double L = std::max(screen.size().width, screen.size().height);
    if (L == 667) {
        NumberleftToIcon.constant += 10;
        moneyRight.constant += 10;
        viewRightToMoney.constant += 10;
    } else if (L == 736) {
        imageLeft.constant += 5;
        NumberleftToIcon.constant += 10;
        moneyRight.constant += 20;
        viewRightToMoney.constant += 15;
    }
}

std::string RangeCell::medalImageName(long row) {
    char name[32];
    // Rows 0–4 get medals 1–5, and any other row, negative ones included, gets 6: row 2 gives
    // "收入-排名3" and row 9 gives "收入-排名6".
    std::snprintf(name, sizeof name, "收入-排名%ld", row >= 0 && row < 5 ? row + 1 : 6L);
    return name;
}

void RangeCell::creatContentOfCellWithModel(const std::shared_ptr<rankModel>& entry, long shownRow) {
    row = shownRow;
    // Clears whatever a reused cell's image view may still carry before setting this row's medal.
    rankImage->setImage(std::nullopt);
    rankImage->layer().setCornerRadius(0);
    rankImage->setClipsToBounds(false);
    rankImage->setBackgroundColor(platform::Color::clear());
    rankImage->setImage(platform::Image::named(medalImageName(row)));
    const rankModel empty;
    // A null entry shows the fields of an empty model instead.
    const rankModel& shown = entry ? *entry : empty;
    nickName->setText(shown.phone.textOr());
    frienfCount->setText(shown.inviter_num.textOr());
    income->setText(shown.money.textOr());
}

void RangeCell::layoutSubviews() {
    platform::TableViewCell::layoutSubviews();
    const double W = bounds().width(), H = bounds().height();
    // The medal is vertically centred: in a 60-high row, y = 15.
    rankImage->setFrame({imageLeft.constant, (H - kMedalSize) / 2, kMedalSize, kMedalSize});
    // The name starts after the medal: with the base gaps, x = 15 + 30 + 15 = 60.
    nickName->setFrame({rankImage->frame().maxX() + NumberleftToIcon.constant, 0, kNameWidth, H});
    income->setFrame({W - moneyRight.constant - kMoneyWidth, 0, kMoneyWidth, H});
    // The count sits left of the money: at 320 wide the money is at x = 235 and the count at x =
    // 235 − 20 − 60 = 155.
    frienfCount->setFrame({income->frame().x() - viewRightToMoney.constant - kCountWidth, 0, kCountWidth, H});
}

}  // namespace pelvar

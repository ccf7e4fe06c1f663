// The income overview's scene (the scroll view with the balance, the four
// figures, the withdrawal button and the two page buttons), its colours and
// bar buttons, and its layout on larger phones.
#include "core/ui/brand_color.h"
#include "core/ui_util.h"
#include "earning/income/income_index_controller.h"
#include "platform/ui/bar_button_item.h"
#include "platform/ui/image_view.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen.h"

namespace pelvar {
namespace {

// Equal red, green and blue components, so 221 gives the light divider grey and 51 the dark title
// grey of the page buttons.
platform::Color grey(int level) { return platform::Color::rgb(level, level, level); }

// Makes a centred system-font label with its name and text; the value labels are made here with
// empty text.
std::shared_ptr<platform::Label> makeLabel(const std::string& name, const std::string& text, double fontSize) {
    auto label = std::make_shared<platform::Label>();
    label->setName(name);
    label->setText(text);
    label->setFont(platform::Font::system(fontSize));
    label->setTextAlignment(platform::TextAlignment::Center);
    return label;
}

// Makes a custom-type button; the tag is what sets apart the three scene buttons that share one
// action.
std::shared_ptr<platform::Button> makeButton(const std::string& name, const std::string& title, int tag) {
    auto button = platform::Button::make(platform::ButtonType::Custom);
    button->setName(name);
    button->setTitle(title);
    button->setTag(tag);
    return button;
}

// A 25 x 25 bar button showing `image`, its content on the left.
std::shared_ptr<platform::Button> barButton(const std::string& image) {
    auto button = platform::Button::make(platform::ButtonType::Custom, {0, 0, 25, 25});
    button->setBackgroundImage(platform::Image::named(image));
    button->setContentHorizontalAlignment(platform::ContentHorizontalAlignment::Left);
    return button;
}

// Sets a frame centred on `centerX` with its top at `top`, taking the size only from the two
// constraints' constants; e.g. a 120-wide view centred at 80 gets x = 20.
void place(platform::View& view, double centerX, double top, const platform::LayoutConstraint& width,
           const platform::LayoutConstraint& height) {
    view.setFrame({centerX - width.constant / 2, top, width.constant, height.constant});
}

}  // namespace

// Builds the view tree and seeds every size constant with the 320 x 568 values. judgeSizeOfDevice
// and layoutContent both read these constants, so this must run before them, and running it again
// wipes any scaling already applied.
void IncomeIndexController::loadView() {
    platform::ViewController::loadView();
    auto root = view();
    root->setBackgroundColor(platform::Color::whiteColor());
    screllView = std::make_shared<platform::ScrollView>();
    screllView->setName("screllView");
    root->addSubview(screllView);

    restCountTitle = makeLabel("restCountTitle", "账户余额(元)", 15);
    restCountLabel = makeLabel("restCountLabel", "", 40);
    incomeTitleOne = makeLabel("incomeTitleOne", "今日收入(元)", 14);
    todayIncomeLabel = makeLabel("todayIncomeLabel", "", 22);
    incomeTitleTwo = makeLabel("incomeTitleTwo", "今日分成(元)", 14);
    todayBonusLabel = makeLabel("todayBonusLabel", "", 22);
    incomeTitleThree = makeLabel("incomeTitleThree", "昨日收入(元)", 14);
    yesterdayIncomeLabel = makeLabel("yesterdayIncomeLabel", "", 22);
    incomeTitleFour = makeLabel("incomeTitleFour", "昨日分成(元)", 14);
    yesterdayBonusLabel = makeLabel("yesterdayBonusLabel", "", 22);
    remindTitle = makeLabel("remindTitle", "余额满10元即可提现，1-3个工作日到账", 12);
    horizontalLine = std::make_shared<platform::View>();
    horizontalLine->setBackgroundColor(grey(221));
    verticalLine = std::make_shared<platform::View>();
    verticalLine->setBackgroundColor(grey(221));
    depositButton = makeButton("depositButton", "我要提现", kDepositTag);
    incomeDetail = makeButton("incomeDetail", "收入明细", kIncomeDetailTag);
    incomeRecord = makeButton("incomeRecord", "提现记录", kIncomeRecordTag);
    // All three buttons go to the same action and differ only by the tags set above.
    for (const auto& button : {incomeDetail, incomeRecord, depositButton}) {
        button->addTarget(self(), &IncomeIndexController::clickDepositButton, "clickDepositButton:");
    }
    // Everything goes into the scroll view, not the root, so the whole scene scrolls as one within
    // the content height.
    for (const std::shared_ptr<platform::View>& content :
         std::initializer_list<std::shared_ptr<platform::View>>{
             restCountTitle, restCountLabel, horizontalLine, verticalLine, incomeTitleOne, todayIncomeLabel,
             incomeTitleTwo, todayBonusLabel, incomeTitleThree, yesterdayIncomeLabel, incomeTitleFour,
             yesterdayBonusLabel, depositButton, incomeDetail, incomeRecord, remindTitle}) {
        screllView->addSubview(content);
    }

    // The scene's constants, for the 320 x 568 phone.
    ContentSizeOfScrollView.constant = 450;
    detailWidth.constant = 135, detailHeight.constant = 36;
    recordWidth.constant = 135, recordHeight.constant = 36;
    todayHeight.constant = 120, todayWidth.constant = 20;  // caption width and height, named so
    todayMoneyW.constant = 120, todayMoneyH.constant = 30;
    todayBounsW.constant = 120, todayBonus.constant = 20;
    todayBonusW.constant = 120, todayMoneyBonusH.constant = 30;
    yesDayW.constant = 120, yesDayH.constant = 20;
    yesDayMoneyW.constant = 120, yesDayMoneyH.constant = 30;
    yesDayBonusW.constant = 120, yesDayBonusH.constant = 20;
    yesDayBonusMoneyW.constant = 120, yesDayBonusMoneyH.constant = 30;
    depositButtonW.constant = 280, depositButtonH.constant = 40;
    HorViewW.constant = 290, VeriH.constant = 130;
    // horiTop places the divider, todayTop and yesdayTop are the gaps above each caption row, and
    // vriTop is the vertical line's offset below the divider; only updateTop changes these later.
    horiTop.constant = 110, todayTop.constant = 15, yesdayTop.constant = 15, vriTop.constant = 10;
    depositTop.constant = 25;
}

// Frames every subview from the constants, top to bottom, and each row's top comes from frames
// just set, so statement order matters. At 320 wide the captions are at 125–145, today's figures
// at 150–180, yesterday's captions at 195–215 and its figures at 220–250, the deposit button at
// 275–315 and the page buttons at 330–366.
void IncomeIndexController::layoutContent() {
    const platform::Size screen = platform::Screen::main().size();
    const double W = screen.width;
    // The scroll view is the screen height less 113 points (64 + 49); e.g. 568 gives 455 for the
    // 450 of content.
    screllView->setFrame({0, 0, W, screen.height - 64 - 49});
    screllView->setContentSize({W, ContentSizeOfScrollView.constant});
    // The column centres are at a quarter and three quarters of the width: 80 and 240 on a 320
    // screen.
    const double left = W / 4, right = W * 3 / 4;
    restCountTitle->setFrame({0, 20, W, 20});
    restCountLabel->setFrame({0, 45, W, 50});
    horizontalLine->setFrame({(W - HorViewW.constant) / 2, horiTop.constant, HorViewW.constant, 0.5});
    // The vertical divider sits at the exact centre between the two columns and starts vriTop
    // below the horizontal one.
    verticalLine->setFrame({W / 2, horiTop.constant + vriTop.constant, 0.5, VeriH.constant});

    double top = horiTop.constant + todayTop.constant;
    // The left column takes the income figures and the right column the bonus figures; each figure
    // label hangs 5 below its caption.
    place(*incomeTitleOne, left, top, todayHeight, todayWidth);
    place(*incomeTitleTwo, right, top, todayBounsW, todayBonus);
    place(*todayIncomeLabel, left, incomeTitleOne->frame().maxY() + 5, todayMoneyW, todayMoneyH);
    place(*todayBonusLabel, right, incomeTitleTwo->frame().maxY() + 5, todayBonusW, todayMoneyBonusH);
    // The next row starts below the taller of the two columns, so columns that scale to unequal
    // heights cannot overlap.
    top = std::max(todayIncomeLabel->frame().maxY(), todayBonusLabel->frame().maxY()) + yesdayTop.constant;
    place(*incomeTitleThree, left, top, yesDayW, yesDayH);
    place(*incomeTitleFour, right, top, yesDayBonusW, yesDayBonusH);
    place(*yesterdayIncomeLabel, left, incomeTitleThree->frame().maxY() + 5, yesDayMoneyW, yesDayMoneyH);
    place(*yesterdayBonusLabel, right, incomeTitleFour->frame().maxY() + 5, yesDayBonusMoneyW, yesDayBonusMoneyH);
    top = std::max(yesterdayIncomeLabel->frame().maxY(), yesterdayBonusLabel->frame().maxY()) + depositTop.constant;
    // The deposit button is centred; at 320 wide its 280 width gives x = 20.
    place(*depositButton, W / 2, top, depositButtonW, depositButtonH);
    top = depositButton->frame().maxY() + 15;
    // The page buttons sit 5 either side of the centre: at 320 wide they span 20–155 and 165–300.
    incomeDetail->setFrame({W / 2 - 5 - detailWidth.constant, top, detailWidth.constant, detailHeight.constant});
    incomeRecord->setFrame({W / 2 + 5, top, recordWidth.constant, recordHeight.constant});
    // The reminder spans the full width 12 below the lower page button; at 320 wide that is y =
    // 378 to 398, inside the 450 content height.
    remindTitle->setFrame({0, std::max(incomeDetail->frame().maxY(), incomeRecord->frame().maxY()) + 12, W, 20});
}

// Reads the labels and buttons that loadView made, so it must come after loadView.
void IncomeIndexController::setUpUI() {
    // The balance and today's figures use the brand colour, yesterday's figures a mid grey, and
    // the captions a lighter grey.
    for (const auto& label : {restCountTitle, restCountLabel, todayIncomeLabel, todayBonusLabel}) {
        label->setTextColor(kBrandColor);
    }
    for (const auto& label : {yesterdayIncomeLabel, yesterdayBonusLabel}) label->setTextColor(grey(102));
    for (const auto& label : {incomeTitleOne, incomeTitleTwo, incomeTitleThree, incomeTitleFour}) {
        label->setTextColor(grey(170));
    }
    remindTitle->setTextColor(grey(178));
    depositButton->setBackgroundColor(kBrandColor);
    depositButton->setTitleColor(platform::Color::whiteColor());
    for (const auto& button : {incomeDetail, incomeRecord}) {
        // The page buttons are outlined with a half-point grey border rather than filled like the
        // deposit button.
        button->layer().setBorderWidth(0.5);
        button->layer().setBorderColor(grey(187));
        button->setTitleColor(grey(51));
    }
    auto left = barButton("如何赚钱");
    left->setName("clickLeftBarButton");
    // Each bar button gets its own action, unlike the three scene buttons.
    left->addTarget(self(), &IncomeIndexController::clickLeftBarButton, "clickLeftBarButton");
    navigationItem().setLeftBarButtonItem(platform::BarButtonItem::withCustomView(left));
    auto right = barButton("收入排行12");
    right->setName("clickRightBarButton");
    right->addTarget(self(), &IncomeIndexController::clickRightBarButton, "clickRightBarButton");
    navigationItem().setRightBarButtonItem(platform::BarButtonItem::withCustomView(right));
    setTitle("收入");
    // Without a navigation controller only the title is set.
    if (auto navigation = navigationController()) {
        navigation->navigationBar().setTitleFont(platform::Font::system(19));
        navigation->navigationBar().setTitleColor(platform::Color::whiteColor());
    }
}

// Scales the constants by the phone's longer screen side. Only 667 and 736 change them; every
// other length, and every non-phone, keeps loadView's values.
void IncomeIndexController::judgeSizeOfDevice() {
    const auto& screen = platform::Screen::main();
    if (screen.deviceKind() != platform::DeviceKind::Phone) return;
    const double L = std::max(screen.size().width, screen.size().height);
    // Width constants are multiplied by 375/320 (1.171875) and height constants by 667/568 (about
    // 1.174): a 120-wide caption becomes 140.625 and a 30-high figure about 35.2.
    constexpr float kWidthFactor = 375.0f / 320.0f;
    constexpr float kHeightFactor = 667.0f / 568.0f;
    if (L <= 568) {
        ContentSizeOfScrollView.constant = 450;
    } else if (L == 667) {
        ContentSizeOfScrollView.constant = 450;
        setScaleWidth(kWidthFactor, kHeightFactor);
    } else if (L == 736) {
        setScaleWidth(kWidthFactor, kHeightFactor);
        ContentSizeOfScrollView.constant = 450;
        updateTop();
    }
}

// Multiplies each listed constraint's constant by `height` if it is a height, else by `width`.
// Constraints left off the list, such as the gaps and the content height, stay as they are. Each
// call compounds on the current values.
void IncomeIndexController::setScaleWidth(float width, float height) {
    struct Scaled {
        platform::LayoutConstraint* constraint;
        bool byHeight;
    };
    // todayWidth is scaled as a height and todayHeight as a width, matching how layoutContent uses
    // them.
    const Scaled order[] = {
        {&detailHeight, true},      {&detailWidth, false},     {&recordHeight, true},       {&recordWidth, false},
        {&todayWidth, true},        {&todayHeight, false},     {&todayMoneyH, true},        {&todayMoneyW, false},
        {&todayBonus, true},        {&todayBounsW, false},     {&todayMoneyBonusH, true},   {&todayBonusW, false},
        {&yesDayH, true},           {&yesDayW, false},         {&yesDayMoneyH, true},       {&yesDayMoneyW, false},
        {&yesDayBonusH, true},      {&yesDayBonusW, false},    {&yesDayBonusMoneyH, true},  {&yesDayBonusMoneyW, false},
        {&depositButtonH, true},    {&depositButtonW, false},  {&HorViewW, false},          {&VeriH, true},
    };
    for (const auto& item : order) item.constraint->constant *= item.byHeight ? height : width;
}

// Widens the vertical gaps for the 736 phone: divider top 110 → 165, caption gaps 15 → 30,
// vertical-line offset 10 → 15, deposit gap 25 → 37.5. Because it multiplies, a second call
// compounds.
void IncomeIndexController::updateTop() {
    horiTop.constant *= 1.5;
    todayTop.constant *= 2;
    yesdayTop.constant *= 2;
    vriTop.constant *= 1.5;
    depositTop.constant *= 1.5;
}

}  // namespace pelvar

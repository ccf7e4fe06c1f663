/*
 * Fills one article row and lays it out from an ArticleModel. fixCellWithModel builds each subview
 * on its first call; later calls on a reused cell only set new text, image and frames. Layout runs
 * top-down: the thumbnail frame fixes the info block's x, the title's measured height places the
 * time line, the time line places the price strip, and the strip's bottom sets the block's height
 * and the share button's position. Taps on the share button go through clickShareBtn to the weak
 * delegate, with whatever article the last fill stored.
 */
#include "earning/feed/post_list_table_view_cell.h"

#include "core/qh_common_util.h"
#include "core/ui/greys.h"
#include "core/ui_util.h"
#include "earning/feed/article_texts.h"
#include "platform/kit/image_loader.h"
#include "platform/ui/screen.h"

namespace pelvar {
namespace {

// Used both as the thumbnail's first image and as the loader's fallback for each fill.
constexpr const char* kPlaceholderImage = "headImage";
// The right edge, 10 + 108 = 118, is where the info block's x is measured from.
const platform::Rect kThumbnailFrame{10, 15, 108, 90};

std::string timeLineText(const ArticleModel& article) {
    return QHCommonUtil::showTime(numberOf(article.addtime)) + "      阅读:" + shownText(article.read_num);
}

std::string priceText(const ArticleModel& article) {
    return "分享: ￥" + shownText(article.price_share) + "/次  |  被浏览: ￥" + shownText(article.price_read) + "/次";
}

}  // namespace

PostListTableViewCell::PostListTableViewCell(platform::TableViewCellStyle style, std::string reuseIdentifier)
    : platform::TableViewCell(style, std::move(reuseIdentifier)) {}

// The screen width W is read again on every fill, so frames follow the current main screen.
void PostListTableViewCell::fixCellWithModel(const std::shared_ptr<ArticleModel>& article) {
    const double W = platform::Screen::main().size().width;
    dataModel_ = article;
    // A null article is drawn from this default-constructed model so nothing below dereferences
    // null, while dataModel_ still stores the null.
    const ArticleModel empty;
    const ArticleModel& shown = article ? *article : empty;

    // Thumbnail.
    if (!headView_) {
        headView_ = std::make_shared<platform::ImageView>(platform::Image::named(kPlaceholderImage));
        headView_->setFrame(kThumbnailFrame);
        headView_->setName("headView");
        contentView().addSubview(headView_);
    }
    // Without an img_url text, an empty address is passed, with the placeholder as fallback.
    const std::string* address = shown.img_url.text();
    platform::ImageLoader::shared().loadImage(*headView_, address ? *address : std::string(),
                                              platform::Image::named(kPlaceholderImage));
    const platform::Rect head = headView_->frame();

    // Information block.
    if (!infoContentView_) {
        // Height 75 is provisional; the frame is replaced at the end. Width is W - 128 - 16, so
        // 231 for W = 375, but only on the first fill: later fills read the width set at the end,
        // W - 150 (225 for 375).
        infoContentView_ = std::make_shared<platform::View>(platform::Rect(0, 0, W - (head.x() + head.width() + 10) - 16, 75));
        infoContentView_->setClipsToBounds(false);
        infoContentView_->setUserInteractionEnabled(true);
        infoContentView_->setName("infoContentView");
        contentView().addSubview(infoContentView_);
    }
    const double blockWidth = infoContentView_->frame().width();

    // Title.
    if (!title_) {
        title_ = std::make_shared<platform::Label>();
        title_->setFont(platform::Font::system(16.5));
        title_->setTextColor(platform::Color::black());
        title_->setNumberOfLines(2);
        title_->setName("title");
        infoContentView_->addSubview(title_);
    }
    title_->setText(shownText(shown.title));
    // Measured within the block width and 40 points of height, then the frame shrinks to the
    // measured size.
    const platform::Size titleSize = UIUtil::getTextCGSize(title_->text(), title_->font(), {blockWidth, 40});
    title_->setFrame({0, 0, titleSize.width, titleSize.height});

    // Age and read count.
    if (!timeAndReadedCount_) {
        timeAndReadedCount_ = std::make_shared<platform::Label>();
        timeAndReadedCount_->setFont(platform::Font::system(12));
        timeAndReadedCount_->setTextColor(kLightGrey);
        timeAndReadedCount_->setAdjustsFontSizeToFitWidth(true);
        timeAndReadedCount_->setMinimumScaleFactor(0.5);
        timeAndReadedCount_->setName("timeAndReadedCount");
        infoContentView_->addSubview(timeAndReadedCount_);
    }
    timeAndReadedCount_->setText(timeLineText(shown));
    const platform::Rect titleFrame = title_->frame();
    // Sits right under the title, so a one-line title pulls everything below it upward.
    timeAndReadedCount_->setFrame({titleFrame.x(), titleFrame.y() + titleFrame.height(), blockWidth, 20});

    // The strip behind the prices.
    if (!shareAndReadedCountBG_) {
        shareAndReadedCountBG_ = std::make_shared<platform::ImageView>(
            platform::Image::named("ShareAndReadedCountBg").resizable({6, 13, 6, 13}, platform::ImageResizingMode::Stretch));
        shareAndReadedCountBG_->setName("shareAndReadedCountBG");
        infoContentView_->addSubview(shareAndReadedCountBG_);
    }
    const platform::Rect timeFrame = timeAndReadedCount_->frame();
    // With a 40-point title the time line spans 40 to 60 and the strip 76 to 92.
    shareAndReadedCountBG_->setFrame({titleFrame.x(), timeFrame.y() + timeFrame.height() + 16, blockWidth, 16});

    // Share button.
    if (!shareButton_) {
        shareButton_ = platform::Button::make(platform::ButtonType::Custom);
        shareButton_->setImage(platform::Image::named("ShareBtn"));
        shareButton_->setName("shareButton");
        // Registering here, inside the one-time creation, attaches the target only once; the cell
        // must already be held by a shared_ptr for shared_from_this.
        auto self = std::static_pointer_cast<PostListTableViewCell>(shared_from_this());
        shareButton_->addTarget(self, &PostListTableViewCell::clickShareBtn, "clickShareBtn:");
        contentView().addSubview(shareButton_);
    }

    // Prices, inside the strip.
    const platform::Rect strip = shareAndReadedCountBG_->frame();
    if (!shareAndReadedCountLabel_) {
        // Leaves 4 points on the left and 39.6 + 4 on the right, where the share button covers the
        // strip. The width comes from the first fill's strip only.
        shareAndReadedCountLabel_ = std::make_shared<platform::Label>(platform::Rect(4, 0, strip.width() - 39.6 - 4, strip.height()));
        shareAndReadedCountLabel_->setFont(platform::Font::system(10));
        shareAndReadedCountLabel_->setTextColor(kMiddleGrey);
        shareAndReadedCountLabel_->setTextAlignment(platform::TextAlignment::Center);
        shareAndReadedCountLabel_->setAdjustsFontSizeToFitWidth(true);
        shareAndReadedCountLabel_->setMinimumScaleFactor(0.5);
        shareAndReadedCountLabel_->setName("shareAndReadedCountLabel");
        shareAndReadedCountBG_->addSubview(shareAndReadedCountLabel_);
    }
    shareAndReadedCountLabel_->setText(priceText(shown));

    // The block about centred in the row, and the button over the strip's right end.
    infoContentView_->setFrame({head.x() + head.width() + 8, (kRowHeight - (strip.y() + strip.height())) * 0.5,
                                W - (head.x() + head.width() + 16) - 16, strip.y() + strip.height() + 4});
    // With the strip ending at 92, the block sits at x 126 and y (120 - 92) / 2 = 14, 96 high.
    const platform::Rect block = infoContentView_->frame();
    // The button belongs to contentView, so these are row coordinates: in the example above it
    // spans y 81 to 115, over the strip's right end at 90 to 106.
    shareButton_->setFrame({block.x() + block.width() - 54, block.y() + block.height() - 29, 80, 34});
}

void PostListTableViewCell::clickShareBtn(platform::Button&) {
    // Does nothing once the delegate is gone; the stored article may be null.
    if (auto d = delegate_.lock()) d->clickShareBtnWithArticleModel(dataModel_);
}

}  // namespace pelvar

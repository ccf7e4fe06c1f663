#include "earning/feed/article_table_view.h"

#include "platform/runloop/run_loop.h"

namespace pelvar {
namespace {

constexpr double kResultTextDuration = 0.5;

std::shared_ptr<platform::Label> makeStateLabel(const std::string& name) {
    auto label = std::make_shared<platform::Label>();
    label->setFont(platform::Font::system(13));
    label->setTextColor(platform::Color::rgb(136, 136, 136));
    label->setTextAlignment(platform::TextAlignment::Center);
    label->setName(name);
    return label;
}

}  // namespace

ArticleTableView::ArticleTableView(platform::Rect frame) : platform::TableView(frame, platform::TableViewStyle::Plain) {
    setClipsToBounds(true);
    setAlwaysBounceVertical(true);
    observer_ = addObserver([this](platform::ScrollView&, platform::ScrollEvent event) { scrolled(event); });
}

ArticleTableView::~ArticleTableView() {
    if (headerReset_) headerReset_->invalidate();
}

void ArticleTableView::setRefreshAction(std::function<void()> action) {
    refreshAction_ = std::move(action);
    if (!headerLabel_) {
        headerLabel_ = makeStateLabel("refreshHeader");
        addSubview(headerLabel_);
    }
    headerLabel_->setText(idleHeaderText_);
    placeHeaderAndFooter();
}

void ArticleTableView::beginRefreshing() {
    if (headerState_ == HeaderState::Refreshing) return;
    headerState_ = HeaderState::Refreshing;
    if (headerLabel_) headerLabel_->setText(kRefreshingHeaderText);
    platform::EdgeInsets inset = contentInset();
    inset.top = kHeaderHeight;
    setContentInset(inset);
    setContentOffset({contentOffset().x, -kHeaderHeight});
    if (refreshAction_) refreshAction_();
}

void ArticleTableView::endRefreshing(bool success) {
    idleHeaderText_ = success ? "刷新成功" : "刷新失败";
    headerState_ = HeaderState::Idle;
    if (headerLabel_) headerLabel_->setText(idleHeaderText_);
    platform::EdgeInsets inset = contentInset();
    inset.top = 0;
    setContentInset(inset);
    if (contentOffset().y < 0 && !isDragging()) setContentOffset({contentOffset().x, 0});
    // Each end brings the idle text back 0.5 s later.
    std::weak_ptr<ArticleTableView> weak = std::static_pointer_cast<ArticleTableView>(shared_from_this());
    headerReset_ = platform::RunLoop::main().postAfter(kResultTextDuration, [weak] {
        auto self = weak.lock();
        if (!self) return;
        self->idleHeaderText_ = kIdleHeaderText;
        if (self->headerLabel_ && self->headerState_ == HeaderState::Idle) self->headerLabel_->setText(kIdleHeaderText);
    });
}

std::string ArticleTableView::headerText() const { return headerLabel_ ? headerLabel_->text() : std::string(); }

void ArticleTableView::setLoadMoreFooter(std::function<void()> action, std::string idleText, std::string loadingText) {
    removeFooter();
    loadMoreAction_ = std::move(action);
    footerIdleText_ = std::move(idleText);
    footerLoadingText_ = std::move(loadingText);
    footerState_ = FooterState::Idle;
    footerLabel_ = makeStateLabel("loadMoreFooter");
    addSubview(footerLabel_);
    platform::EdgeInsets inset = contentInset();
    inset.bottom = kFooterHeight;
    setContentInset(inset);
    showFooterState();
    placeHeaderAndFooter();
}

void ArticleTableView::removeFooter() {
    if (!footerLabel_) return;
    footerLabel_->removeFromSuperview();
    footerLabel_.reset();
    loadMoreAction_ = nullptr;
    platform::EdgeInsets inset = contentInset();
    inset.bottom = 0;
    setContentInset(inset);
}

void ArticleTableView::endLoading() {
    if (!footerLabel_ || footerState_ != FooterState::Loading) return;
    footerState_ = FooterState::Idle;
    showFooterState();
}

void ArticleTableView::noticeNoMoreData() {
    if (!footerLabel_) return;
    footerState_ = FooterState::NoMoreData;
    showFooterState();
}

std::optional<ArticleTableView::FooterState> ArticleTableView::footerState() const {
    if (!footerLabel_) return std::nullopt;
    return footerState_;
}

std::string ArticleTableView::footerText() const { return footerLabel_ ? footerLabel_->text() : std::string(); }

void ArticleTableView::showFooterState() {
    if (!footerLabel_) return;
    switch (footerState_) {
    case FooterState::Idle: footerLabel_->setText(footerIdleText_); break;
    case FooterState::Loading: footerLabel_->setText(footerLoadingText_); break;
    case FooterState::NoMoreData: footerLabel_->setText(kNoMoreDataText); break;
    }
}

void ArticleTableView::layoutSubviews() {
    platform::TableView::layoutSubviews();
    placeHeaderAndFooter();
}

void ArticleTableView::placeHeaderAndFooter() {
    const double width = bounds().width();
    if (headerLabel_) headerLabel_->setFrame({0, -kHeaderHeight, width, kHeaderHeight});
    if (footerLabel_) footerLabel_->setFrame({0, contentSize().height, width, kFooterHeight});
}

void ArticleTableView::scrolled(platform::ScrollEvent event) {
    switch (event) {
    case platform::ScrollEvent::ContentSizeChanged: placeHeaderAndFooter(); break;
    case platform::ScrollEvent::DidScroll:
        if (headerLabel_ && headerState_ == HeaderState::Idle && isDragging())
            headerLabel_->setText(contentOffset().y <= -kHeaderHeight ? kPullingHeaderText : idleHeaderText_);
        break;
    case platform::ScrollEvent::DidEndDragging: {
        const double y = contentOffset().y;
        if (headerLabel_ && headerState_ == HeaderState::Idle && y <= -kHeaderHeight) {
            beginRefreshing();
            break;
        }
        if (!footerLabel_ || footerState_ != FooterState::Idle || headerState_ == HeaderState::Refreshing) break;
        const bool tallerThanView = contentSize().height > bounds().height();
        const bool atEnd = tallerThanView ? y >= maximumOffset().y - 0.5 : y > 0;
        if (atEnd) {
            footerState_ = FooterState::Loading;
            showFooterState();
            if (loadMoreAction_) {
                auto action = loadMoreAction_;
                action();
            }
        }
        break;
    }
    default: break;
    }
}

}  // namespace pelvar

/*
 * Keeps one process-wide list of open alerts and action sheets, frontmost last, which show appends
 * to and dismiss removes from, and which isShown, frontmost and visibleAlerts read. The
 * constructors lay out the button titles with their cancel and destructive indexes, and addButton
 * keeps a sheet's cancel button last. A tap first reports the click to the delegate, then
 * dismisses the alert, which reports the dismissal.
 */
#include "platform/ui/alert_view.h"

#include <algorithm>

#include "platform/base/instance_registry.h"
#include "platform/ui/screen.h"

namespace platform {
namespace {

// Created on first use and never destroyed; that first use also registers a hook with
// InstanceRegistry that calls closeAll, so a registry reset empties the list.
std::vector<std::shared_ptr<AlertView>>& openAlerts() {
    static auto* alerts = [] {
        auto* list = new std::vector<std::shared_ptr<AlertView>>();
        InstanceRegistry::add([] { AlertView::closeAll(); });
        return list;
    }();
    return *alerts;
}

}  // namespace

AlertView::AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate,
                     std::optional<std::string> cancelButtonTitle, std::vector<std::string> otherButtonTitles)
    : View(Rect{0, 0, 270, 140}), style_(Style::Alert), title_(std::move(title)), message_(std::move(message)),
      delegate_(std::move(delegate)) {
    std::vector<std::string> buttons;
    // Without a cancel title cancelIndex stays -1 and the other buttons are numbered from 0; with
    // one, cancel is 0 and the others follow, e.g. Cancel, OK, Retry give 0, 1, 2.
    long cancel = -1;
    if (cancelButtonTitle) {
        cancel = 0;
        buttons.push_back(*cancelButtonTitle);
    }
    for (auto& t : otherButtonTitles) buttons.push_back(std::move(t));
    setButtons(std::move(buttons), cancel, -1);
    setBackgroundColor(Color::white(0.97));
    layer().setCornerRadius(7);
}

// Leaves the buttons, message and frame to the subclass; ActionSheet, the only caller shown,
// passes no AlertView delegate, so its clicks go to the sheet delegate.
AlertView::AlertView(Style style, std::string title, std::weak_ptr<AlertViewDelegate> delegate)
    : style_(style), title_(std::move(title)), delegate_(std::move(delegate)) {}

void AlertView::setButtons(std::vector<std::string> titles, long cancelIndex, long destructiveIndex) {
    buttons_ = std::move(titles);
    cancelIndex_ = cancelIndex;
    destructiveIndex_ = destructiveIndex;
}

long AlertView::addButton(std::string title) {
    // For a sheet with cancel at 3, a new title is inserted at 3, 3 is returned and cancel moves
    // to 4; otherwise the title is appended and its index returned.
    if (style_ == Style::ActionSheet && cancelIndex_ >= 0) {
        // Keep the cancel button last.
        buttons_.insert(buttons_.begin() + cancelIndex_, std::move(title));
        return cancelIndex_++;
    }
    buttons_.push_back(std::move(title));
    return static_cast<long>(buttons_.size()) - 1;
}

void AlertView::show() {
    auto& alerts = openAlerts();
    auto self = std::static_pointer_cast<AlertView>(shared_from_this());
    // Showing an already open alert does nothing, so it keeps its place in the order.
    if (std::find(alerts.begin(), alerts.end(), self) != alerts.end()) return;
    Size screen = Screen::main().size();
    // An alert is centred on the main screen at its current height; a sheet keeps the frame
    // showInView gave it.
    if (style_ == Style::Alert)
        setFrame({(screen.width - 270) / 2, (screen.height - frame().height()) / 2, 270, frame().height()});
    alerts.push_back(self);
}

bool AlertView::isShown() const {
    auto& alerts = openAlerts();
    return std::any_of(alerts.begin(), alerts.end(), [&](const auto& a) { return a.get() == this; });
}

void AlertView::dismiss(long buttonIndex) {
    auto& alerts = openAlerts();
    auto it = std::find_if(alerts.begin(), alerts.end(), [&](const auto& a) { return a.get() == this; });
    if (it == alerts.end()) return;
    // Holds the alert alive once it leaves the list, since the list may have held the last
    // reference and the delegate still receives *this.
    auto keep = *it;
    alerts.erase(it);
    if (auto d = delegate()) d->alertViewDidDismiss(*this, buttonIndex);
}

bool AlertView::tapButton(long index) {
    if (!isShown() || index < 0 || index >= static_cast<long>(buttons_.size())) return false;
    // Keeps the alert alive through both callbacks and the dismissal.
    auto keep = shared_from_this();
    // The static_cast relies on Style::ActionSheet being passed only by ActionSheet's constructor.
    // The click is reported before dismiss, so alertViewClickedButton comes before
    // alertViewDidDismiss.
    if (style_ == Style::ActionSheet) {
        auto* sheet = static_cast<ActionSheet*>(this);
        if (auto d = sheet->sheetDelegate()) d->actionSheetClickedButton(*sheet, index);
    } else if (auto d = delegate()) {
        d->alertViewClickedButton(*this, index);
    }
    dismiss(index);
    return true;
}

bool AlertView::tapButton(const std::string& title) {
    // With duplicate titles the first matching button is tapped.
    auto it = std::find(buttons_.begin(), buttons_.end(), title);
    if (it == buttons_.end()) return false;
    return tapButton(static_cast<long>(it - buttons_.begin()));
}

std::vector<std::shared_ptr<AlertView>> AlertView::visibleAlerts() { return openAlerts(); }

std::shared_ptr<AlertView> AlertView::frontmost() {
    auto& alerts = openAlerts();
    return alerts.empty() ? nullptr : alerts.back();
}

void AlertView::closeAll() { openAlerts().clear(); }

ActionSheet::ActionSheet(std::string title, std::weak_ptr<ActionSheetDelegate> delegate,
                         std::optional<std::string> cancelButtonTitle, std::optional<std::string> destructiveButtonTitle,
                         std::vector<std::string> otherButtonTitles)
    : AlertView(Style::ActionSheet, std::move(title), {}), sheetDelegate_(std::move(delegate)) {
    std::vector<std::string> buttons;
    // Destructive first, then the others, cancel last: Delete, A, B, Cancel give destructive 0 and
    // cancel 3; without a destructive title the others start at 0.
    long destructive = -1, cancel = -1;
    if (destructiveButtonTitle) {
        destructive = 0;
        buttons.push_back(*destructiveButtonTitle);
    }
    for (auto& t : otherButtonTitles) buttons.push_back(std::move(t));
    if (cancelButtonTitle) {
        cancel = static_cast<long>(buttons.size());
        buttons.push_back(*cancelButtonTitle);
    }
    setButtons(std::move(buttons), cancel, destructive);
    setBackgroundColor(Color::white(0.97));
}

void ActionSheet::showInView(const std::shared_ptr<View>& view) {
    inView_ = view;
    Size screen = Screen::main().size();
    // One 44-point row per button, one more for a non-empty title, plus 8: three buttons and a
    // title give 44*4+8 = 184, placed against the screen's bottom edge.
    double height = 44.0 * static_cast<double>(buttonTitles().size() + (title().empty() ? 0 : 1)) + 8;
    setFrame({0, screen.height - height, screen.width, height});
    show();
}

}  // namespace platform

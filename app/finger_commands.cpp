/*
 * Acts as a person's finger on the window: tapping, long-pressing, typing, tabs, the back button,
 * alert buttons, pulling, scrolling and swiping. Each action first refuses when an alert is open,
 * except answering the alert itself. It then finds its target among the screen items or the
 * visible views, moves a finger, and lets `touched` explain where the touch went when it missed.
 * Scrolling picks the largest vertical scroller and drags it step by step, letting the application
 * settle after each drag so its offsets are current.
 */
#include "app/finger_commands.h"

#include <algorithm>

#include "app/screen_items.h"
#include "app/settle.h"
#include "app/tap_target.h"
#include "app/view_search.h"
#include "core/tab_shell/screen_hook.h"
#include "platform/kit/busy_indicator.h"
#include "platform/kit/popup_presenter.h"
#include "platform/ui/control.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/finger.h"
#include "platform/ui/navigation_bar.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/tab_bar.h"
#include "platform/ui/text_field.h"
#include "platform/ui/window.h"

namespace pelvar::shell {
namespace {

std::string quote(const std::string& text) { return "\"" + text + "\""; }

// Refuses a finger while an alert takes every touch.
std::optional<Outcome> blockedByAlert() {
    // The alert is named by its title, or by its message when the title is empty.
    auto alert = platform::AlertView::frontmost();
    if (!alert) return std::nullopt;
    std::string name = alert->title().empty() ? alert->message() : alert->title();
    return Outcome::failed("an alert is open (" + quote(name) + "): answer it with alert BUTTON");
}

struct Found {
    std::optional<ScreenItem> item;
    std::string error;
};

// The target is resolved against one listing of the screen items, so the index it returns points
// into that same listing.
Found findTarget(platform::Window& window, const Target& target) {
    auto items = screenItems(window);
    Resolved resolved = resolveTarget(items, target);
    if (!resolved.index) return {std::nullopt, resolved.error};
    return {std::move(items[*resolved.index]), {}};
}

// The window's own subview that `view` lies in: the screens, or something
// laid over them (a popup and its background).
const platform::View* layerOf(const platform::View& view) {
    // Climbs until the parent has no superview, so the result is the window's direct subview; a
    // view without a superview is returned as itself.
    const platform::View* layer = &view;
    for (auto parent = layer->superview(); parent && parent->superview(); parent = parent->superview()) layer = parent.get();
    return layer;
}

// Whether the touched view, or one it lies in, answers a touch.
bool answersTouch(const platform::View* hit) {
    // A control, or any view with a gesture recognizer, on the path from the touched view up to
    // the top counts as answering.
    for (const platform::View* v = hit; v; v = v->superview().get()) {
        if (dynamic_cast<const platform::Control*>(v) || !v->gestureRecognizers().empty()) return true;
    }
    return false;
}

// What lies over the screens, named as a person would.
std::string coverName(const platform::View& layer) {
    if (layer.name() == "popupBackground") return "a popup's background";
    return layer.name().empty() ? layer.typeName() : layer.name();
}

// What a finger that touched `target` reached: done, or why nothing happened.
Outcome touched(platform::Window& window, bool reached, const std::string& what, const platform::View& target) {
    // When the finger reached its target, nothing more is checked.
    if (reached) return Outcome::done();
    auto hit = window.touchedView();
    if (!hit) return Outcome::failed("the finger on " + what + " touched nothing that takes touches");
    auto mask = platform::BusyIndicator::shared().maskView();
    // The busy indicator's mask, or anything inside it, taking the touch means the application was
    // busy.
    if (mask && (hit == mask.get() || hit->isDescendantOf(*mask)))
        return Outcome::failed("the busy indicator took the touch on " + what);
    // Something of the same screen lies over it (a transparent button over a
    // label, say): the touch went there, as it would for a person.
    const platform::View* cover = layerOf(*hit);
    // A hit in the same layer as the target counts as done: it is the screen's own cover, such as
    // a transparent button.
    if (cover == layerOf(target)) return Outcome::done();
    // Something laid over the screens took it: told, as a person would see it.
    if (!answersTouch(hit))
        return Outcome::failed(what + " lies under " + coverName(*cover) + ", which took the touch; nothing happened");
    std::string told = what + " lies under " + coverName(*cover) + ", which took the touch";
    // A popup's background that took the touch and left no popup showing has closed it, and the
    // outcome says so.
    if (cover->name() == "popupBackground" && !platform::PopupPresenter::shared().isShowing()) told += " and closed the popup";
    return Outcome::done(told);
}

// The navigation bar's own back button, or one a screen made itself (among
// the bar's left items, or in a bar of its own): it shows the back arrow.
bool isBackButton(const platform::Button& button) {
    // The bar's own back button is known by identity; any other button counts only by showing the
    // back image.
    if (auto* bar = dynamic_cast<const platform::NavigationBar*>(button.superview().get());
        bar && bar->backButton().get() == &button)
        return true;
    auto image = button.currentImage();
    return image && image->name() == kBackImageName;
}

// The list or scroll view a finger would drag: the largest visible one that
// scrolls vertically (the frontmost among equals).
std::shared_ptr<platform::ScrollView> verticalScroller(platform::Window& window) {
    // The test is `>=`, so among scrollers of equal area the last one visited wins. Horizontal
    // pagers, scrollers that are turned off, and views whose short content neither scrolls nor
    // bounces are skipped.
    std::shared_ptr<platform::ScrollView> best;
    double bestArea = 0;
    for (auto& scroller : visibleViewsOfType<platform::ScrollView>(window)) {
        if (scroller->isPagingEnabled() && !scroller->canScrollVertically()) continue;
        if (!scroller->isScrollEnabled()) continue;
        if (!scroller->canScrollVertically() && !scroller->alwaysBounceVertical() &&
            scroller->contentSize().height < scroller->bounds().height())
            continue;
        platform::Rect area = scroller->visibleRectInWindow();
        double size = area.width() * area.height();
        if (size >= bestArea) {
            best = scroller;
            bestArea = size;
        }
    }
    return best;
}

}  // namespace

// An item that carries its own touch, a link, takes it directly without a finger; any other item
// gets a finger tap, and the outcome also says when the item does not react.
Outcome tap(platform::Window& window, const Target& target) {
    if (auto blocked = blockedByAlert()) return *blocked;
    Found found = findTarget(window, target);
    if (!found.item) return Outcome::failed(found.error);
    if (found.item->touch) {
        if (found.item->touch()) return Outcome::done("tapped the link " + quote(target.text));
        return Outcome::failed("the link " + quote(target.text) + " did not take the touch");
    }
    return touched(window, platform::Finger::tap(*found.item->view), quote(target.text), *found.item->view)
        .saying(found.item->reacts ? "tapped " + quote(target.text)
                                   : "tapped " + quote(target.text) + ", which does not react to a touch: nothing happened");
}

// The hold lasts `kLongPressSeconds`, and that hold is one of the ways the device's time moves.
Outcome longPress(platform::Window& window, const Target& target) {
    if (auto blocked = blockedByAlert()) return *blocked;
    Found found = findTarget(window, target);
    if (!found.item) return Outcome::failed(found.error);
    return touched(window, platform::Finger::longPress(*found.item->view, kLongPressSeconds), quote(target.text),
                   *found.item->view)
        .saying("pressed " + quote(target.text) + " for " + secondsText(kLongPressSeconds));
}

// The first visible field whose name or placeholder matches is used; the names passed over are
// collected, for the failure message.
Outcome typeInto(platform::Window& window, const std::string& name, const std::string& text) {
    if (auto blocked = blockedByAlert()) return *blocked;
    std::shared_ptr<platform::TextField> field;
    std::string fields;
    for (auto& candidate : visibleViewsOfType<platform::TextField>(window)) {
        if (candidate->name() == name || candidate->placeholder() == name) {
            field = candidate;
            break;
        }
        std::string known = !candidate->name().empty() ? candidate->name() : candidate->placeholder();
        if (!known.empty()) fields += (fields.empty() ? "" : ", ") + known;
    }
    if (!field) {
        return Outcome::failed("no visible text field is named " + quote(name) +
                               (fields.empty() ? std::string("; none is on screen") : "; on screen: " + fields));
    }
    // Typing nothing only gives the field the focus; a field that refuses the focus fails before
    // any deletion.
    if (!platform::Finger::type(*field, "")) return Outcome::failed("the text field " + quote(name) + " does not take the focus");
    // What the field holds goes first, with the delete key, as a person clears it.
    for (size_t guard = field->text().size() + 1; !field->text().empty() && guard > 0; --guard) {
        if (!field->deleteBackward()) break;
    }
    if (!field->text().empty()) return Outcome::failed("the text field " + quote(name) + " refuses to be cleared");
    platform::Finger::type(*field, text);
    return Outcome::done(text.empty() ? "cleared " + quote(name) : "typed into " + quote(name));
}

// Tabs are numbered from 0 in the order of the bar's item buttons; an index outside them fails and
// says how many there are.
Outcome tapTab(platform::Window& window, int index) {
    if (auto blocked = blockedByAlert()) return *blocked;
    auto bar = frontmostVisible<platform::TabBar>(window);
    if (!bar) return Outcome::failed("no tab bar on screen");
    const auto& buttons = bar->itemButtons();
    if (index < 0 || static_cast<size_t>(index) >= buttons.size())
        return Outcome::failed("the tab bar has " + std::to_string(buttons.size()) + " tabs, numbered from 0");
    // Held, and its title read, before the tap: a tap may rebuild the bar's buttons.
    const auto button = buttons[static_cast<size_t>(index)];
    const std::string title = button->currentTitle();
    const std::string tab = "tab " + std::to_string(index);
    return touched(window, platform::Finger::tap(*button), tab, *button)
        .saying("tapped " + tab + (title.empty() ? "" : " (" + title + ")"));
}

// The first touchable back button, in screen-item order, is tapped.
Outcome tapBack(platform::Window& window) {
    if (auto blocked = blockedByAlert()) return *blocked;
    for (const auto& item : screenItems(window)) {
        auto* button = dynamic_cast<platform::Button*>(item.view.get());
        if (!item.touchable || !button || !isBackButton(*button)) continue;
        return touched(window, platform::Finger::tap(*button), "the back button", *button).saying("tapped the back button");
    }
    return Outcome::failed("this screen has no back button; nothing was tapped");
}

// The frontmost alert or action sheet is answered by a button title; an unknown title fails and
// lists the titles it has.
Outcome tapAlertButton(const std::string& title) {
    auto alert = platform::AlertView::frontmost();
    if (!alert) return Outcome::failed("no alert or action sheet is open");
    const bool sheet = alert->style() == platform::AlertView::Style::ActionSheet;
    const std::string name = alert->title().empty() ? alert->message() : alert->title();
    const std::string what = std::string(sheet ? "the action sheet" : "the alert") + (name.empty() ? "" : " " + quote(name));
    if (alert->tapButton(title)) return Outcome::done("tapped " + quote(title) + " of " + what);
    std::string buttons;
    for (const auto& button : alert->buttonTitles()) buttons += (buttons.empty() ? "" : ", ") + quote(button);
    return Outcome::failed("the alert has no button " + quote(title) + " (its buttons: " + buttons + ")");
}

// A positive y drag moves the content down, toward the top. Each drag covers what is left above,
// kept between 30 points and 60% of the height, for at most 500 drags. The pull itself is max(160,
// 40% of the height): 240 for a list 600 high.
Outcome pullToRefresh(platform::Window& window) {
    if (auto blocked = blockedByAlert()) return *blocked;
    auto scroller = verticalScroller(window);
    if (!scroller) return Outcome::failed("no list on screen to pull");
    double height = scroller->visibleRectInWindow().height();
    // Back to the top first, as a person scrolls up before pulling.
    for (int attempt = 0; attempt < 500 && scroller->contentOffset().y > scroller->minimumOffset().y + 0.5; ++attempt) {
        double above = scroller->contentOffset().y - scroller->minimumOffset().y;
        platform::Finger::drag(*scroller, {0, std::max(30.0, std::min(above, height * 0.6))}, 8);
        settleApplication();
    }
    double reach = std::max(160.0, height * 0.4);
    return touched(window, platform::Finger::drag(*scroller, {0, reach}, 8), "the list", *scroller)
        .saying("pulled the list down to refresh it");
}

// A negative y drag moves the content up. Until the end is reached each drag is max(40, 60% of the
// height), then one last drag of min(120, half the height) goes past the end. For a height of 500
// that is 300 per drag, then 120.
Outcome scrollToEnd(platform::Window& window) {
    if (auto blocked = blockedByAlert()) return *blocked;
    auto scroller = verticalScroller(window);
    if (!scroller) return Outcome::failed("no list on screen to scroll");
    double height = scroller->visibleRectInWindow().height();
    // Drag the content up until its end is in view, then a little past it.
    for (int attempt = 0; attempt < 500; ++attempt) {
        bool atEnd = scroller->contentOffset().y >= scroller->maximumOffset().y - 0.5;
        double reach = atEnd ? std::min(120.0, height / 2) : std::max(40.0, height * 0.6);
        platform::Finger::drag(*scroller, {0, -reach}, 8);
        settleApplication();
        if (atEnd) return Outcome::done("scrolled the list to its end");
    }
    return Outcome::done("scrolled the list a long way down; its end is still further");
}

// Each step is 80% of the visible height, cut to the room that is left. With a height of 500 and
// 150 left below, `scroll down 3` moves 150, then finds no room and reports 1 of 3 screens, to the
// end.
Outcome scrollBy(platform::Window& window, ScrollDirection direction, int steps) {
    if (auto blocked = blockedByAlert()) return *blocked;
    auto scroller = verticalScroller(window);
    if (!scroller) return Outcome::failed("no list on screen to scroll");
    const double step = scroller->visibleRectInWindow().height() * 0.8;
    const bool down = direction == ScrollDirection::Down;
    const std::string way = down ? "down" : "up";
    for (int i = 0; i < steps; ++i) {
        const double before = scroller->contentOffset().y;
        const double room = down ? scroller->maximumOffset().y - before : before - scroller->minimumOffset().y;
        if (room <= 0.5) {
            // No room before the first step fails; no room later ends the scroll as done, with the
            // count of steps taken.
            if (i == 0) return Outcome::failed(down ? "the list is at its end" : "the list is at its top");
            return Outcome::done("scrolled the list " + way + " " + std::to_string(i) + " of " +
                                 std::to_string(steps) + " screens, to its " + (down ? "end" : "top"));
        }
        // The finger moves the content the other way; a slow drag does not fling.
        const double reach = std::min(step, room);
        platform::Finger::drag(*scroller, {0, down ? -reach : reach}, 16);
        settleApplication();
    }
    return Outcome::done("scrolled the list " + way + " " + std::to_string(steps) + (steps == 1 ? " screen" : " screens"));
}

// Among the visible scrollers that are turned on and can scroll or bounce sideways, the last one
// visited is swiped.
Outcome swipe(platform::Window& window, SwipeDirection direction) {
    if (auto blocked = blockedByAlert()) return *blocked;
    std::shared_ptr<platform::ScrollView> pager;
    for (auto& scroller : visibleViewsOfType<platform::ScrollView>(window)) {
        if (scroller->isScrollEnabled() && (scroller->canScrollHorizontally() || scroller->alwaysBounceHorizontal()))
            pager = scroller;
    }
    if (!pager) return Outcome::failed("nothing on screen pages sideways");
    const bool left = direction == SwipeDirection::Left;
    auto way = left ? platform::SwipeDirection::Left : platform::SwipeDirection::Right;
    return touched(window, platform::Finger::swipe(*pager, way), "the pager", *pager)
        .saying(std::string("swiped the pager ") + (left ? "left" : "right"));
}

}  // namespace pelvar::shell

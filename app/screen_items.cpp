#include "app/screen_items.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string_view>

#include "app/calendar_grid.h"
#include "app/view_cover.h"
#include "personal/me/personal_view_controller.h"
#include "platform/kit/busy_indicator.h"
#include "platform/kit/refresh_header.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/button.h"
#include "platform/ui/collection_view.h"
#include "platform/ui/control.h"
#include "platform/ui/finger.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/navigation_bar.h"
#include "platform/ui/tab_bar.h"
#include "platform/ui/table_view.h"
#include "platform/ui/table_view_cell.h"
#include "platform/ui/text_field.h"
#include "platform/ui/web_view.h"
#include "platform/ui/window.h"

namespace pelvar::shell {
namespace {

using platform::View;

// A text on one printed line.
std::string oneLine(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\r') continue;
        if (c == '\n') out += " / ";
        else out += c;
    }
    return out;
}

// A long address keeps its start and its end, with "…" between: the host
// and the page's own part stay readable. What is matched keeps it whole.
std::string shortAddress(const std::string& address) {
    constexpr size_t kLongest = 64;
    constexpr size_t kHead = 40;
    constexpr size_t kTail = 20;
    if (address.size() <= kLongest) return address;
    auto boundary = [&](size_t at) {  // not inside a UTF-8 character
        while (at > 0 && at < address.size() && (static_cast<unsigned char>(address[at]) & 0xC0) == 0x80) --at;
        return at;
    };
    size_t head = boundary(kHead);
    size_t tail = boundary(address.size() - kTail);
    return address.substr(0, head) + "…" + address.substr(tail);
}

void addName(std::vector<std::string>& names, const std::string& name) {
    if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

// Brief texts are printed over everything, not where their box lies.
bool isBriefText(const View& view) { return view.name() == "briefText"; }

bool isBusyIndicator(const View& view) {
    auto& busy = platform::BusyIndicator::shared();
    auto box = busy.boxView();
    auto mask = busy.maskView();
    return (box && &view == box.get()) || (mask && &view == mask.get());
}

// Alerts, the busy indicator and brief texts are printed on lines of their
// own, over everything, not where they lie.
bool printedApart(const View& view) {
    return dynamic_cast<const platform::AlertView*>(&view) || isBusyIndicator(view) || isBriefText(view);
}

// An item and the short form it takes inside a composite line.
struct Piece {
    ScreenItem item;
    std::string shortForm;
};

// Buttons whose actions do not tell them apart from another on the screen
// (the guide's skip and enter buttons, both "enter:"): each prints the name
// it carries before what it shows, as a field does.
using NamedApart = std::set<const platform::Button*>;

Piece buttonPiece(platform::Button& button, const NamedApart& namedApart) {
    Piece piece;
    ScreenItem& item = piece.item;
    std::string title = oneLine(button.currentTitle());
    std::string image;
    if (auto picture = button.currentImage()) image = picture->name();
    else if (auto background = button.currentBackgroundImage()) image = background->name();
    addName(item.names, title);
    addName(item.names, image);
    addName(item.names, button.name());
    for (const auto& action : button.actionNames()) addName(item.names, action);
    if (!title.empty()) item.texts.push_back(title);
    if (!image.empty()) item.texts.push_back(image);

    std::string shown = !title.empty() ? title : image.empty() ? std::string("(no title)") : image + " image";
    piece.shortForm = "[" + shown + "]";
    if (namedApart.count(&button)) piece.shortForm = button.name() + " " + piece.shortForm;
    item.line = "button: " + piece.shortForm;
    for (const auto& action : button.actionNames()) item.line += " " + action;
    if (!button.isEnabled()) {
        item.line += " (disabled)";
        piece.shortForm += " (disabled)";
    }
    if (button.isSelected()) {
        item.line += " (selected)";
        piece.shortForm += " (selected)";
    }
    item.view = button.shared_from_this();
    item.touchable = true;
    return piece;
}

Piece fieldPiece(platform::TextField& field) {
    Piece piece;
    ScreenItem& item = piece.item;
    std::string shown = field.text().empty() ? std::string() : oneLine(field.displayedText());
    std::string description;
    if (!field.name().empty()) description += " " + field.name();
    if (!field.placeholder().empty()) description += " [" + oneLine(field.placeholder()) + "]";
    description += " \"" + shown + "\"";
    if (field.isEditing()) description += " (editing)";
    if (!field.isEnabled()) description += " (disabled)";
    item.line = "field:" + description;
    piece.shortForm = "field" + description;
    addName(item.names, field.name());
    addName(item.names, field.placeholder());
    if (!shown.empty()) item.texts.push_back(shown);
    else if (!field.placeholder().empty()) item.texts.push_back(field.placeholder());
    item.view = field.shared_from_this();
    item.touchable = true;
    return piece;
}

std::optional<Piece> labelPiece(platform::Label& label) {
    std::string text = oneLine(label.attributedText() ? label.attributedText()->text : label.text());
    if (text.empty()) return std::nullopt;
    Piece piece;
    piece.item.line = "label: " + text;
    piece.shortForm = text;
    piece.item.texts.push_back(text);
    addName(piece.item.names, text);
    addName(piece.item.names, label.name());
    piece.item.view = label.shared_from_this();
    piece.item.touchable = true;
    return piece;
}

// A picture without a name (one loaded from the network, say) by its size.
std::string pictureText(const platform::Image& picture) {
    if (!picture.name().empty()) return picture.name();
    const platform::Size size = picture.size();
    if (size.width <= 0 || size.height <= 0) return {};
    return "picture " + std::to_string(static_cast<long>(std::lround(size.width))) + "x" +
           std::to_string(static_cast<long>(std::lround(size.height)));
}

std::optional<Piece> imagePiece(platform::ImageView& image) {
    auto picture = image.displayedImage();
    if (!picture) return std::nullopt;
    const std::string shown = pictureText(*picture);
    if (shown.empty()) return std::nullopt;
    Piece piece;
    piece.item.line = "image: " + shown;
    piece.shortForm = "(" + shown + ")";
    piece.item.texts.push_back(shown);
    addName(piece.item.names, shown);
    addName(piece.item.names, image.name());
    piece.item.view = image.shared_from_this();
    piece.item.touchable = true;
    return piece;
}

// The calendar's weeks under a heading, each on a line of its own.
Piece calendarPiece(const CalendarGrid& grid, View& view) {
    Piece piece;
    piece.shortForm = "calendar ([N]: signed)";
    for (const auto& line : grid.lines) piece.shortForm += "\n      " + line;
    piece.item.line = piece.shortForm;
    piece.item.texts = grid.texts;
    piece.item.view = view.shared_from_this();
    return piece;
}

class Walk {
public:
    explicit Walk(const NamedApart& namedApart) : namedApart_(namedApart) {}

    struct Entry {
        Piece piece;
        double y = 0;
        double x = 0;
        size_t order = 0;
        // Parts of a composite line follow it, in their own order.
        size_t part = 0;
        platform::Rect area;
    };

    void visit(View& view) {
        if (view.isHidden() || view.alpha() <= 0.01) return;
        if (printedApart(view)) return;
        // What lies wholly behind a solid view drawn over it (a closed panel
        // under its bar) is not on the glass; what it holds beyond its own
        // bounds may still be.
        const bool shown = view.isVisible() && !isHiddenBehind(view, printedApart);
        if (!shown && view.clipsToBounds()) return;
        if (auto* bar = dynamic_cast<platform::NavigationBar*>(&view)) {
            if (shown) navigationBar(*bar);
            return;
        }
        if (auto* bar = dynamic_cast<platform::TabBar*>(&view)) {
            if (shown) tabBar(*bar);
            return;
        }
        if (auto* cell = dynamic_cast<platform::TableViewCell*>(&view)) {
            if (shown) tableRow(*cell);
            return;
        }
        if (auto* field = dynamic_cast<platform::TextField*>(&view)) {
            if (shown) add(fieldPiece(*field), view);
            return;
        }
        if (auto* web = dynamic_cast<platform::WebView*>(&view)) {
            if (shown) webPage(*web);
            return;
        }
        if (auto* button = dynamic_cast<platform::Button*>(&view)) {
            if (shown) add(buttonPiece(*button, namedApart_), view);
            return;
        }
        if (auto* header = dynamic_cast<platform::RefreshStateHeader*>(&view); header && !header->isVisible()) {
            hiddenRefreshHeader(*header);
            return;
        }
        if (auto* days = dynamic_cast<platform::CollectionView*>(&view)) {
            if (auto grid = calendarGrid(*days); grid && shown) {
                add(calendarPiece(*grid, *days), view);
                return;
            }
        }
        if (auto* label = dynamic_cast<platform::Label*>(&view)) {
            if (auto piece = labelPiece(*label); piece && shown) add(std::move(*piece), view);
        } else if (auto* image = dynamic_cast<platform::ImageView*>(&view)) {
            if (auto piece = imagePiece(*image); piece && shown) add(std::move(*piece), view);
        }
        for (const auto& child : std::vector<std::shared_ptr<View>>(view.subviews())) visit(*child);
    }

    std::vector<ScreenItem> items() {
        sortEntries(entries_);
        pairCaptionsWithFigures(entries_);
        std::vector<ScreenItem> out;
        out.reserve(entries_.size());
        for (auto& entry : entries_) out.push_back(std::move(entry.piece.item));
        return out;
    }

private:
    static void sortEntries(std::vector<Entry>& entries) {
        std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            if (a.y != b.y) return a.y < b.y;
            if (a.x != b.x) return a.x < b.x;
            if (a.order != b.order) return a.order < b.order;
            return a.part < b.part;
        });
    }

    // A figure ("0.70", "￥15.50") right under its caption ("今日收入(元)")
    // prints on the caption's line, as the screen pairs them.
    static void pairCaptionsWithFigures(std::vector<Entry>& entries) {
        const std::string kLabel = "label: ";
        auto labelText = [&](const Entry& e) -> std::optional<std::string> {
            if (e.part != 0 || !e.piece.item.line.starts_with(kLabel)) return std::nullopt;
            return e.piece.item.line.substr(kLabel.size());
        };
        std::vector<bool> captionTaken(entries.size(), false);
        for (size_t v = 0; v < entries.size(); ++v) {
            auto value = labelText(entries[v]);
            if (!value || !isFigure(*value)) continue;
            const platform::Rect& figure = entries[v].area;
            std::optional<size_t> best;
            double bestGap = 40;
            for (size_t c = 0; c < entries.size(); ++c) {
                auto caption = labelText(entries[c]);
                if (c == v || captionTaken[c] || !caption || isFigure(*caption)) continue;
                const platform::Rect& above = entries[c].area;
                double gap = figure.minY() - above.maxY();
                bool sameColumn = (above.minX() <= figure.center().x && figure.center().x <= above.maxX()) ||
                                  (figure.minX() <= above.center().x && above.center().x <= figure.maxX());
                if (!sameColumn || gap < -1 || gap >= bestGap) continue;
                best = c;
                bestGap = gap;
            }
            if (!best) continue;
            captionTaken[*best] = true;
            entries[*best].piece.item.line += "  " + *value;
            entries[v].piece.item.line.clear();
        }
    }

    static bool isFigure(const std::string& text) {
        std::string_view rest = text;
        for (std::string_view prefix : {"+", "-", "￥", "¥"}) {
            if (rest.starts_with(prefix)) rest.remove_prefix(prefix.size());
        }
        if (rest.empty() || !std::isdigit(static_cast<unsigned char>(rest.front()))) return false;
        return rest.find_first_not_of("0123456789.,") == std::string_view::npos;
    }

    Entry& add(Piece piece, const View& view) {
        Entry entry;
        platform::Rect area = view.visibleRectInWindow();
        entry.y = std::round(area.minY());
        entry.x = std::round(area.minX());
        entry.area = area;
        entry.order = entries_.size();
        entry.piece = std::move(piece);
        entries_.push_back(std::move(entry));
        return entries_.back();
    }

    // A composite line and its parts, which are touched but not printed alone.
    void addComposite(ScreenItem header, const View& view, std::vector<Piece> parts) {
        Entry& first = add(Piece{std::move(header), {}}, view);
        Entry parent = first;
        for (size_t i = 0; i < parts.size(); ++i) {
            Entry entry;
            entry.piece = std::move(parts[i]);
            entry.piece.item.line.clear();
            entry.y = parent.y;
            entry.x = parent.x;
            entry.order = parent.order;
            entry.part = i + 1;
            entries_.push_back(std::move(entry));
        }
    }

    void navigationBar(platform::NavigationBar& bar) {
        ScreenItem header;
        std::vector<Piece> parts;
        auto barItems = [this, &parts](const std::vector<std::shared_ptr<View>>& views) {
            std::string shown;
            for (const auto& view : views) {
                if (!view->isVisible()) continue;
                if (auto* button = dynamic_cast<platform::Button*>(view.get())) {
                    Piece piece = buttonPiece(*button, namedApart_);
                    shown += " " + piece.shortForm;
                    parts.push_back(std::move(piece));
                } else {
                    shown += " [" + view->typeName() + "]";
                }
            }
            return shown;
        };
        std::string line = "nav:" + barItems(bar.leftItemViews());
        if (auto back = bar.backButton(); back && back->isVisible()) {
            std::string title = oneLine(back->currentTitle());
            line += title.empty() ? " <" : " < " + title;
            Piece piece = buttonPiece(*back, namedApart_);
            addName(piece.item.names, "<");
            parts.insert(parts.begin(), std::move(piece));
        }
        std::string title = oneLine(bar.titleText());
        line += " | " + title + " |" + barItems(bar.rightItemViews());
        if (!title.empty()) header.texts.push_back(title);
        header.line = line;
        addComposite(std::move(header), bar, std::move(parts));
    }

    void tabBar(platform::TabBar& bar) {
        ScreenItem header;
        header.line = "tabs:";
        std::vector<Piece> parts;
        const auto& buttons = bar.itemButtons();
        for (size_t i = 0; i < buttons.size(); ++i) {
            auto& button = *buttons[i];
            std::string title = oneLine(button.currentTitle());
            std::string shown = button.isSelected() ? "*" + title + "*" : title;
            if (bar.isDotShown(i)) shown += " (red dot)";
            header.line += (i == 0 ? " " : " | ") + shown;
            // As printed, so a script can check the selected tab ("*赚钱*") and the dots.
            header.texts.push_back(shown);
            parts.push_back(buttonPiece(button, namedApart_));
        }
        addComposite(std::move(header), bar, std::move(parts));
    }

    // A web page: its title and address, its text blocks and its links, each
    // link touched through the page by its text.
    void webPage(platform::WebView& web) {
        ScreenItem header;
        std::string title = oneLine(web.pageTitle());
        header.line = "web: " + (title.empty() ? std::string("(no title)") : title);
        if (!web.currentUrl().empty()) header.line += " <" + shortAddress(web.currentUrl()) + ">";
        if (web.isLoading()) header.line += " (loading)";
        if (!title.empty()) header.texts.push_back(title);
        for (const auto& block : web.textBlocks()) {
            header.line += "\n    " + oneLine(block);
            header.texts.push_back(oneLine(block));
        }
        std::vector<Piece> parts;
        std::map<std::string, size_t> seen;
        std::weak_ptr<View> weak = web.shared_from_this();
        for (const auto& link : web.links()) {
            std::string text = oneLine(link.text);
            header.line += "\n    link: [" + text + "] " + shortAddress(link.address);
            Piece piece;
            addName(piece.item.names, text);
            addName(piece.item.names, link.address);
            if (!text.empty()) piece.item.texts.push_back(text);
            piece.item.view = web.shared_from_this();
            piece.item.touchable = true;
            size_t occurrence = seen[link.text]++;
            piece.item.touch = [weak, linkText = link.text, occurrence] {
                auto page = std::static_pointer_cast<platform::WebView>(weak.lock());
                if (!page) return false;
                // Whatever lies over the page (a share sheet, a pop-up) takes the finger instead.
                platform::Window* window = page->window();
                const platform::Point point = page->visibleRectInWindow().center();
                if (window && !platform::Finger::reached(*page, window->hitTest(point))) return platform::Finger::tapAt(*window, point);
                return page->tapLink(linkText, occurrence);
            };
            parts.push_back(std::move(piece));
        }
        addComposite(std::move(header), web, std::move(parts));
    }

    // A list's pull-to-refresh header out of view (above the list's top)
    // still tells its state text at the list's top, as "刷新成功" after a
    // refresh: a person sees it while the header slides away, which the
    // shell's settling has already ended. In view, its labels print as any.
    void hiddenRefreshHeader(platform::RefreshStateHeader& header) {
        auto list = header.scrollView();
        const std::string text = oneLine(header.stateLabel().text());
        if (!list || !list->isVisible() || text.empty()) return;
        Piece piece;
        piece.item.line = "refresh: " + text;
        piece.item.texts.push_back(text);
        Entry& entry = add(std::move(piece), *list);
        // It stands above what the list shows.
        entry.area.size.height = 0;
        entry.y -= 1;
    }

    // The "me" page marks a row with unread messages by a red dot in its content view.
    static bool hasRedDot(platform::TableViewCell& cell) {
        for (const auto& child : cell.contentView().subviews()) {
            if (child->tag() == kPersonalRedBadgeTag && !child->isHidden()) return true;
        }
        return false;
    }

    void tableRow(platform::TableViewCell& cell) {
        Walk inside(namedApart_);
        for (const auto& child : std::vector<std::shared_ptr<View>>(cell.subviews())) inside.visit(*child);
        sortEntries(inside.entries_);
        ScreenItem header;
        header.line = "row";
        for (View* v = cell.superview().get(); v; v = v->superview().get()) {
            if (auto* table = dynamic_cast<platform::TableView*>(v)) {
                if (auto path = table->indexPathForCell(cell))
                    header.line += " " + std::to_string(path->section) + "." + std::to_string(path->row);
                break;
            }
        }
        header.line += ":";
        std::vector<Piece> parts;
        bool first = true;
        for (auto& entry : inside.entries_) {
            const std::string& shortForm = entry.piece.shortForm;
            if (shortForm.empty()) continue;  // a composite inside a row: its line stands for it
            header.line += (first ? " " : " | ") + shortForm;
            first = false;
            parts.push_back(std::move(entry.piece));
        }
        if (first) header.line += " (empty)";
        if (hasRedDot(cell)) {
            // Readable as each of the row's texts followed by the dot: "消息通知 (red dot)".
            header.line += " (red dot)";
            for (const auto& part : parts) {
                for (const auto& text : part.item.texts) header.texts.push_back(text + " (red dot)");
            }
        }
        addComposite(std::move(header), cell, std::move(parts));
    }

    const NamedApart& namedApart_;
    std::vector<Entry> entries_;
};

// The buttons among `items` that share an action with another and carry
// names that tell them apart (at least two names among those sharing, no
// name counting as one).
NamedApart buttonsToNameApart(const std::vector<ScreenItem>& items) {
    std::map<std::string, std::vector<const platform::Button*>> byAction;
    for (const auto& item : items) {
        const auto* button = dynamic_cast<const platform::Button*>(item.view.get());
        if (!button) continue;
        for (const auto& action : button->actionNames()) {
            auto& sharing = byAction[action];
            if (std::find(sharing.begin(), sharing.end(), button) == sharing.end()) sharing.push_back(button);
        }
    }
    NamedApart apart;
    for (const auto& [action, sharing] : byAction) {
        std::set<std::string> names;
        for (const auto* button : sharing) names.insert(button->name());
        if (names.size() < 2) continue;
        for (const auto* button : sharing)
            if (!button->name().empty()) apart.insert(button);
    }
    return apart;
}

// Whether a finger on the middle of `view` reaches something that answers
// a touch: a control, a row, or a view with a gesture recogniser.
bool reactsToTouch(platform::Window& window, View& view) {
    View* hit = window.hitTest(view.visibleRectInWindow().center());
    for (View* v = hit; v; v = v->superview().get()) {
        if (!v->isUserInteractionEnabled()) return false;
        if (dynamic_cast<platform::Control*>(v) || dynamic_cast<platform::TableViewCell*>(v)) return true;
        if (!v->gestureRecognizers().empty()) return true;
    }
    return false;
}

}  // namespace

std::vector<ScreenItem> screenItems(platform::Window& window) {
    auto walk = [&window](const NamedApart& namedApart) {
        Walk walk(namedApart);
        for (const auto& child : std::vector<std::shared_ptr<View>>(window.subviews())) walk.visit(*child);
        return walk.items();
    };
    std::vector<ScreenItem> items = walk({});
    // What is on the glass decides which buttons print their names: a second
    // walk prints them so.
    if (const NamedApart apart = buttonsToNameApart(items); !apart.empty()) items = walk(apart);
    size_t line = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        ScreenItem& item = items[i];
        if (!item.line.empty()) line = i;
        item.lineIndex = line;
        if (!item.touchable) continue;
        item.reacts = item.touch ? true : item.view && reactsToTouch(window, *item.view);
    }
    return items;
}

}  // namespace pelvar::shell

/*
 * Shows the notification list and keeps it in step with the message store. On load it builds a
 * hidden empty-state label and a table with the three card kinds registered, fills the list from
 * the store at once and, when logged in, starts an unread-message fetch with the busy indicator
 * showing. Both fetch callbacks read the store again, so the list is only ever what the store
 * returns, never the fetch result itself. Each message is one section holding one row under a time
 * header, and cardKindOf picks its card and its height. Leaving clears the notification flag and
 * posts the reload notification so the "me" page redraws its red dots.
 */
#include "personal/notifications/message_notification_view_controller.h"

#include "core/global_info.h"
#include "core/login/login_manager.h"
#include "core/messages/message_data_base_manager.h"
#include "core/messages/unread_flags.h"
#include "core/models/notification_view_model.h"
#include "core/qh_common_util.h"
#include "core/web/common_web_view_controller_template.h"
#include "personal/notifications/notification_cards.h"
#include "personal/notifications/notification_header_view.h"
#include "platform/base/text.h"
#include "platform/foundation/notification_center.h"
#include "platform/kit/busy_indicator.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen.h"

namespace pelvar {

// Any other msgtype, including a missing or non-text one, gets the big-image card.
NotificationCardKind cardKindOf(const NotificationModel& message) {
    const std::string* kind = message.msgtype.text();
    if (kind && *kind == "txt") return NotificationCardKind::Word;
    if (kind && *kind == "thumb") return NotificationCardKind::LittleImage;
    return NotificationCardKind::BigImage;
}

MessageNotificationViewController::MessageNotificationViewController() {
    setExtendsUnderTopBar(false);
    setTitle("消息通知");
}

// shared_from_this only works once the controller is owned by a std::shared_ptr, which is why
// self() is used from loadView and viewDidLoad and not from the constructor.
std::shared_ptr<MessageNotificationViewController> MessageNotificationViewController::self() {
    return std::static_pointer_cast<MessageNotificationViewController>(shared_from_this());
}

void MessageNotificationViewController::loadView() {
    platform::ViewController::loadView();
    const platform::Size screen = platform::Screen::main().size();
    auto root = view();
    root->setBackgroundColor(platform::Color::rgb(240, 240, 240));

    // The label sits a third of the way down the screen, raised by the same 64 points the table's
    // height leaves off.
    auto empty = std::make_shared<platform::Label>(platform::Rect(0, screen.height / 3 - 64, screen.width, 20));
    empty->setName("noMessageLabel");
    empty->setText("暂无消息");
    empty->setFont(platform::Font::system(15));
    empty->setTextColor(platform::Color::gray());
    empty->setTextAlignment(platform::TextAlignment::Center);
    empty->setHidden(true);
    root->addSubview(empty);
    noMessageLabel = empty;

    auto table = std::make_shared<platform::TableView>(platform::Rect(0, 0, screen.width, screen.height - 64));
    table->setName("tableView");
    table->setBackgroundColor(platform::Color::clear());
    table->setSeparatorStyle(platform::TableViewSeparatorStyle::None);
    // Each identifier maps to a factory, so dequeueReusableCell in cellForRow returns that card
    // class; cellForRow casts back and returns null if the cast fails.
    table->registerCell(kWordOnlyCellIdentifier, [] { return std::make_shared<NotificationWordCell>(); });
    table->registerCell(kLittleImageAndWordCellIdentifier, [] { return std::make_shared<NotificationLittleImageCell>(); });
    table->registerCell(kBigImageAndWordCellIdentifier, [] { return std::make_shared<NotificationBigImageCell>(); });
    table->setDataSource(self());
    table->setDelegate(std::static_pointer_cast<platform::TableViewDelegate>(self()));
    root->addSubview(table);
    tableView = table;
}

void MessageNotificationViewController::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    initView();
    // The controller becomes the fetch's delegate before loadData runs, so getNewMessage or
    // newMessageFetchFailed reach this page.
    auto& fetch = UnReadMessageManager::shareManager();
    fetch.setDelegate(self());
    // What is stored shows at once, also without a network.
    showStoredMessages();
    // Logged out, no fetch starts and no indicator shows; the list stays what the store already
    // holds.
    if (!LoginManager::shareManager().isLogin()) return;
    fetch.loadData();
    // The indicator is taken down by getNewMessage, or by newMessageFetchFailed unless it shows an
    // error.
    platform::BusyIndicator::shared().show();
}

// Section headers are made per section from the header's layout (the table
// keeps one per section), with the header and footer heights fixed here.
void MessageNotificationViewController::initView() {
    // The table only exists after loadView; the weak lock skips the setup if it is gone.
    if (auto table = tableView.lock()) {
        table->setSectionHeaderHeight(kHeaderHeight);
        table->setSectionFooterHeight(kFooterHeight);
    }
}

void MessageNotificationViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    // The flag is cleared before the post, so a redraw answering the notification already reads it
    // as cleared.
    if (auto flags = GlobalInfo::getInstance().notificationViewModel()) flags->setMessageBadge(false);
    platform::NotificationCenter::defaultCenter().post(kReLoadPersonalViewNotification);
}

void MessageNotificationViewController::getNewMessage() {
    platform::BusyIndicator::shared().dismiss();
    showStoredMessages();
}

void MessageNotificationViewController::newMessageFetchFailed() {
    // The service's own message, when it sent one, stays its time.
    auto& indicator = platform::BusyIndicator::shared();
    // An error the indicator is already showing is left to go on its own; any other busy state is
    // dismissed.
    if (!indicator.isError()) indicator.dismiss();
    showStoredMessages();
}

void MessageNotificationViewController::showStoredMessages() {
    // A store that returns nothing becomes an empty list, which then shows the empty-state label.
    allMessage = MessageDataBaseManager::shareManager().getMessageModels().value_or(MessageDataBaseManager::MessageList{});
    updateNoMessageLabel();
    // Returning here also keeps scrollToRow below from being given section -1.
    if (allMessage.empty()) return;
    auto table = tableView.lock();
    if (!table) return;
    table->reloadData();
    // With 5 messages this scrolls, unanimated, to section 4, the newest card, at the bottom of
    // the view.
    table->scrollToRow({static_cast<long>(allMessage.size()) - 1, 0}, platform::TableViewScrollPosition::Bottom, false);
}

void MessageNotificationViewController::updateNoMessageLabel() {
    if (auto label = noMessageLabel.lock()) label->setHidden(!allMessage.empty());
}

// Bounds-checked lookup shared by the header, the cell and the selection; an out-of-range section
// gives null instead of reading past the vector.
const NotificationModel* MessageNotificationViewController::messageOf(long section) const {
    if (section < 0 || static_cast<std::size_t>(section) >= allMessage.size()) return nullptr;
    return allMessage[static_cast<std::size_t>(section)].get();
}

long MessageNotificationViewController::numberOfSections(platform::TableView&) {
    return static_cast<long>(allMessage.size());
}

// Every message is its own section, so each card gets its own time header and footer gap.
long MessageNotificationViewController::numberOfRows(platform::TableView&, long) { return 1; }

std::optional<double> MessageNotificationViewController::heightForRow(platform::TableView&, platform::IndexPath indexPath) {
    // A section past the end gets height 0 rather than an out-of-range read.
    if (indexPath.section < 0 || static_cast<std::size_t>(indexPath.section) >= allMessage.size()) return 0.0;
    NotificationModel& message = *allMessage[static_cast<std::size_t>(indexPath.section)];
    // The same kind choice drives cellForRow, so a row's height and its card kind always agree.
    switch (cardKindOf(message)) {
        case NotificationCardKind::Word: return message.getType0HeightWithModel();
        case NotificationCardKind::LittleImage: return message.getType1HeightWithModel();
        case NotificationCardKind::BigImage: return message.getType2HeightWithModel();
    }
    return 0.0;
}

std::optional<double> MessageNotificationViewController::heightForHeader(platform::TableView&, long) { return kHeaderHeight; }

std::optional<double> MessageNotificationViewController::heightForFooter(platform::TableView&, long) { return kFooterHeight; }

std::shared_ptr<platform::View> MessageNotificationViewController::viewForHeader(platform::TableView&, long section) {
    const NotificationModel* message = messageOf(section);
    if (!message) return nullptr;
    // A new header is made for every call; none is reused.
    auto header = NotificationHeaderView::fromNib();
    // Seconds since 1970, as text or as a number.
    const std::string* text = message->addtime.text();
    // A text time is read by leadingDouble, a numeric one is used as is, and anything else counts
    // as 0.
    const double seconds = text ? platform::leadingDouble(*text) : message->addtime.real().value_or(0);
    header->setTime(QHCommonUtil::showTime(seconds));
    return header;
}

std::shared_ptr<platform::TableViewCell> MessageNotificationViewController::cellForRow(platform::TableView& table,
                                                                                       platform::IndexPath indexPath) {
    const NotificationModel* message = messageOf(indexPath.section);
    if (!message) return nullptr;
    switch (cardKindOf(*message)) {
        case NotificationCardKind::Word: {
            auto cell = std::dynamic_pointer_cast<NotificationWordCell>(table.dequeueReusableCell(kWordOnlyCellIdentifier));
            if (!cell) return nullptr;
            cell->setModel(*message);
            cell->contentH = message->type0ChangeHeight;
            const std::string* footer = message->footer.text();
            // Only an empty footer text shrinks the come-from line to 1 point; a footer with no
            // text at all still gets 15.
            cell->comefromLabelContentHeight = footer && footer->empty() ? 1 : 15;
            // contentH and the come-from height are set after setModel, so layout is asked for
            // again to use them.
            cell->setNeedsLayout();
            return cell;
        }
        case NotificationCardKind::LittleImage:
        case NotificationCardKind::BigImage: {
            // The kind is taken again here to choose both the identifier and which height field
            // the card gets.
            const bool little = cardKindOf(*message) == NotificationCardKind::LittleImage;
            auto cell = std::dynamic_pointer_cast<NotificationImageCell>(
                table.dequeueReusableCell(little ? kLittleImageAndWordCellIdentifier : kBigImageAndWordCellIdentifier));
            if (!cell) return nullptr;
            // The text height is set before setModel, whose own setNeedsLayout then lays the card
            // out with it.
            cell->theTextHeightConstraint = little ? message->type1ChangeHeight : message->type2ChangeHeight;
            cell->setModel(*message);
            return cell;
        }
    }
    return nullptr;
}

void MessageNotificationViewController::didSelectRow(platform::TableView& table, platform::IndexPath indexPath) {
    table.deselectRow(indexPath, false);
    const NotificationModel* message = messageOf(indexPath.section);
    if (!message) return;
    const std::string* link = message->link_url.text();
    // Only links starting with "http" open, which takes in "https"; anything else does nothing
    // beyond the deselection.
    if (!link || !link->starts_with("http")) return;
    auto page = std::make_shared<CommonWebViewControllerTemplate>();
    page->url = *link;
    page->setHidesBottomBarWhenPushed(true);
    // Without a navigation controller the page is built but never shown.
    if (auto navigation = navigationController()) navigation->pushViewController(page, true);
}

}  // namespace pelvar

#pragma once
// The notification list: every stored message of type "message" of the
// logged-in account, oldest first, one card per section under its time,
// scrolled to the newest. Opening it shows what is stored and starts a
// new-message fetch; the list is built again when the fetch reports back. A card with a web link opens it in the
// web page template. Leaving the list clears the notification unread flag.

#include <memory>
#include <string>
#include <vector>

#include "core/messages/unread_message_manager.h"
#include "core/models/notification_model.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"

namespace pelvar {

// Which card a message gets, by its msgtype.
enum class NotificationCardKind { Word, LittleImage, BigImage };
NotificationCardKind cardKindOf(const NotificationModel& message);

class MessageNotificationViewController : public platform::ViewController,
                                          public platform::TableViewDataSource,
                                          public platform::TableViewDelegate,
                                          public UnReadMessageDelegate {
public:
    MessageNotificationViewController();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    // After a successful fetch: the list again from the store.
    void getNewMessage() override;
    // After a failed one: the busy indicator goes, the list is the store's.
    void newMessageFetchFailed() override;
    // The list from the message store, scrolled to the newest card.
    void showStoredMessages();
    void updateNoMessageLabel();
    void initView();

    long numberOfSections(platform::TableView& table) override;
    long numberOfRows(platform::TableView& table, long section) override;
    std::shared_ptr<platform::TableViewCell> cellForRow(platform::TableView& table, platform::IndexPath indexPath) override;
    std::optional<double> heightForRow(platform::TableView& table, platform::IndexPath indexPath) override;
    std::optional<double> heightForHeader(platform::TableView& table, long section) override;
    std::optional<double> heightForFooter(platform::TableView& table, long section) override;
    std::shared_ptr<platform::View> viewForHeader(platform::TableView& table, long section) override;
    void didSelectRow(platform::TableView& table, platform::IndexPath indexPath) override;

    std::weak_ptr<platform::TableView> tableView;
    std::vector<std::shared_ptr<NotificationModel>> allMessage;
    std::weak_ptr<platform::Label> noMessageLabel;

    static constexpr double kHeaderHeight = 44;
    static constexpr double kFooterHeight = 17;

private:
    std::shared_ptr<MessageNotificationViewController> self();
    const NotificationModel* messageOf(long section) const;
};

}  // namespace pelvar

#pragma once
// The sex editor: two rows, "男" and "女"; a tap marks the row and sends the
// choice at once.

#include <cstdint>
#include <memory>

#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"

namespace pelvar {

inline constexpr const char* kMotifySexIdentifier = "MotifySexIdentifier";
// The check mark in a sex row's content view.
inline constexpr int kSexCheckMarkTag = 101;

class MotifySexViewController : public platform::ViewController,
                                public platform::TableViewDataSource,
                                public platform::TableViewDelegate {
public:
    MotifySexViewController();
    void loadView() override;
    void viewDidLoad() override;

    // Sends `currentIndex` to the account service, after the choice still on
    // its way, if any (the last choice wins). When the service does not take
    // the last choice, the mark goes back to the sex the account has.
    void loadData();
    // Shows or hides the row's check mark.
    static void setCellImage(platform::TableViewCell& cell, bool isShow);

    long numberOfRows(platform::TableView& table, long section) override;
    std::shared_ptr<platform::TableViewCell> cellForRow(platform::TableView& table, platform::IndexPath indexPath) override;
    std::optional<double> heightForRow(platform::TableView& table, platform::IndexPath indexPath) override;
    void didSelectRow(platform::TableView& table, platform::IndexPath indexPath) override;

    std::weak_ptr<platform::TableView> tableView;
    // The chosen sex code: 0 not set, 1 male, 2 female.
    std::int64_t currentIndex = 0;
};

}  // namespace pelvar

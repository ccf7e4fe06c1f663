#pragma once
// The about page behind the "me" page: the product name with the version,
// a row that opens the application's page in the store and a row that
// opens the terms page.

#include <memory>
#include <string>

#include "platform/ui/label.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"

namespace pelvar {

inline constexpr const char* kAboutUsIdentifier = "AboutUsIdentifier";
// The application's page in the store.
inline constexpr const char* kStoreRatingAddress = "itms-apps://itunes.apple.com/app/id1011536618";

class AboutUsViewController : public platform::ViewController,
                              public platform::TableViewDataSource,
                              public platform::TableViewDelegate {
public:
    AboutUsViewController();

    void loadView() override;
    void viewDidLoad() override;

    long numberOfRows(platform::TableView& table, long section) override;
    std::shared_ptr<platform::TableViewCell> cellForRow(platform::TableView& table, platform::IndexPath indexPath) override;
    std::optional<double> heightForRow(platform::TableView& table, platform::IndexPath indexPath) override;
    void didSelectRow(platform::TableView& table, platform::IndexPath indexPath) override;

    std::weak_ptr<platform::TableView> tableView;
    std::weak_ptr<platform::Label> theNameLabel;
};

}  // namespace pelvar

#pragma once
// The income ranking "收入排行榜": the users with the highest income, at
// most 30 rows, asked of the content service on loading and on every pull;
// nothing is cached.

#include <memory>
#include <string>
#include <vector>

#include "earning/ranking/rank_model.h"
#include "platform/ui/label.h"
#include "platform/ui/layout_constraint.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"

namespace pelvar {

class RotateRefreshHeader;

class IncomeRangeController : public platform::ViewController,
                              public platform::TableViewDataSource,
                              public platform::TableViewDelegate {
public:
    platform::StatusBarStyle preferredStatusBarStyle() const override { return platform::StatusBarStyle::LightContent; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The request; also the refresh header's action.
    void startRankDataRequest();

    // Table.
    long numberOfRows(platform::TableView& table, long section) override;
    std::shared_ptr<platform::TableViewCell> cellForRow(platform::TableView& table, platform::IndexPath indexPath) override;
    std::optional<double> heightForRow(platform::TableView& table, platform::IndexPath indexPath) override;

    const std::vector<std::shared_ptr<rankModel>>& dataArray() const { return dataArray_; }
    std::shared_ptr<RotateRefreshHeader> refreshHeader() const { return header_; }

    // Outlets.
    std::shared_ptr<platform::TableView> table;
    std::shared_ptr<platform::Label> rankTitle, nickNameTitle, friendTitle, incomeTitle;
    platform::LayoutConstraint rightOffIncomeLabel, incomeRight, nickNameLeft;

    // The headings from the constraints.
    void layoutHeadings();

private:
    std::shared_ptr<IncomeRangeController> self();
    void adjustToScreenSize();
    void rankingArrived(const platform::List& entries);
    void rankingFailed();

    std::vector<std::shared_ptr<rankModel>> dataArray_;
    std::shared_ptr<RotateRefreshHeader> header_;
};

}  // namespace pelvar

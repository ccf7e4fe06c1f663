/*
 * Edits the account's sex through a grouped table of two rows, marking the row whose code equals
 * currentIndex. viewDidLoad reads that code from the login record. A tap sets currentIndex to the
 * row plus one, redraws the marks and calls loadData, which sends the choice through
 * LatestChoiceRequests. On success, the login and profile records take the code, the login record
 * is persisted, the personal-information reload is posted and the screen closes. On failure the
 * mark returns to the stored code.
 */
#include "personal/profile/motify_sex_view_controller.h"

#include "core/global_info.h"
#include "core/latest_choice_requests.h"
#include "core/models/dictionary_data_model.h"
#include "core/network_util.h"
#include "core/settings.h"
#include "core/ui/greys.h"
#include "personal/profile/profile_editor_support.h"
#include "personal/profile/profile_notifications.h"
#include "platform/base/text.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/image_view.h"
#include "platform/ui/screen.h"

namespace pelvar {

using namespace profile_editor;

namespace {

constexpr double kRowHeight = 45;
// Row 0 shows "男" (code 1) and row 1 shows "女" (code 2).
constexpr const char* kRowTexts[] = {"男", "女"};

// The table calls this for each new cell. Each cell gets a hidden 17-point check mark at x = width
// - 40, found later by its tag.
std::shared_ptr<platform::TableViewCell> makeSexCell() {
    auto cell = std::make_shared<platform::TableViewCell>(platform::TableViewCellStyle::Default, kMotifySexIdentifier);
    const double width = platform::Screen::main().size().width;
    auto mark = std::make_shared<platform::ImageView>(platform::Image::named("checkmark_icon"));
    mark->setFrame(platform::Rect(width - 40, 14, 17, 17));
    mark->setTag(kSexCheckMarkTag);
    mark->setName("checkmark");
    mark->setHidden(true);
    cell->contentView().addSubview(mark);
    return cell;
}

}  // namespace

MotifySexViewController::MotifySexViewController() {
    setExtendsUnderTopBar(false);
    setTitle("修改性别");
}

void MotifySexViewController::loadView() {
    auto root = makeRoot();
    setView(root);
    auto table = std::make_shared<platform::TableView>(root->bounds(), platform::TableViewStyle::Grouped);
    table->setName("tableView");
    table->registerCell(kMotifySexIdentifier, makeSexCell);
    auto self = std::static_pointer_cast<MotifySexViewController>(shared_from_this());
    table->setDataSource(self);
    table->setDelegate(std::static_pointer_cast<platform::TableViewDelegate>(self));
    root->addSubview(table);
    tableView = table;
}

void MotifySexViewController::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    // The leading number of the stored text becomes the code, e.g. "2" gives 2 and marks row 1.
    currentIndex = static_cast<std::int64_t>(platform::leadingInteger(loginRecord()->sex.textOr()));
    if (auto table = tableView.lock()) table->reloadData();
}

void MotifySexViewController::setCellImage(platform::TableViewCell& cell, bool isShow) {
    // Only the first subview with the check-mark tag is changed; a cell without one stays as it
    // is.
    for (const auto& subview : cell.contentView().subviews()) {
        if (subview->tag() != kSexCheckMarkTag) continue;
        subview->setHidden(!isShow);
        return;
    }
}

long MotifySexViewController::numberOfRows(platform::TableView&, long) { return 2; }

std::shared_ptr<platform::TableViewCell> MotifySexViewController::cellForRow(platform::TableView& table,
                                                                             platform::IndexPath indexPath) {
    auto cell = table.dequeueReusableCell(kMotifySexIdentifier);
    // If no cell can be dequeued, the empty result is returned as is.
    if (!cell) return cell;
    // Every row other than 0 shows "女".
    cell->textLabel().setText(kRowTexts[indexPath.row == 0 ? 0 : 1]);
    cell->textLabel().setFont(platform::Font::system(16));
    cell->textLabel().setTextColor(kDarkGrey);
    cell->textLabel().setBackgroundColor(platform::Color::clear());
    // Row 0 is marked for code 1 and row 1 for code 2; code 0 marks neither.
    setCellImage(*cell, currentIndex == indexPath.row + 1);
    return cell;
}

std::optional<double> MotifySexViewController::heightForRow(platform::TableView&, platform::IndexPath) {
    return kRowHeight;
}

void MotifySexViewController::didSelectRow(platform::TableView& table, platform::IndexPath indexPath) {
    // The mark moves at once, before the service answers, and a failure may move it back.
    table.deselectRow(indexPath, false);
    currentIndex = indexPath.row + 1;
    table.reloadData();
    loadData();
}

void MotifySexViewController::loadData() {
    // The choice is copied so each reply is matched against the choice it carried, not the current
    // one.
    const std::int64_t chosen = currentIndex;
    std::weak_ptr<MotifySexViewController> weak = std::static_pointer_cast<MotifySexViewController>(shared_from_this());
    // The last choice wins: one made while an earlier one is on its way is
    // sent after it, and only its answer is stored and shown.
    LatestChoiceRequests::choose(UserAction::sexSave, {
        .url = Settings::current().accountAddress("/api/user/update_userinfo"),
        .parameters = {{"uid", uid()}, {"sex", platform::Value(static_cast<long long>(chosen))}},
        .withShowLoding = false,
        .response = [weak, chosen](std::shared_ptr<DictionaryDataModel> reply) {
            // A null reply changes no record and leaves the screen open.
            if (!reply) return;
            // The code is stored as decimal text, e.g. 2 becomes "2", the form viewDidLoad reads
            // back.
            const std::string code = std::to_string(chosen);
            auto login = loginRecord();
            login->sex = code;
            GlobalInfo::getInstance().persistModel(login);
            profileRecord()->sex = code;
            platform::NotificationCenter::defaultCenter().post(kReLoadPersonalInformationViewNotification);
            // Unlike the other editors, this closes without a ticket.
            if (auto screen = weak.lock()) closeLater(screen);
        },
        .errorResponse = [weak, chosen](const NetworkFailure&) {
            auto screen = weak.lock();
            // A later choice than this one keeps its own mark.
            if (!screen || screen->currentIndex != chosen) return;
            // The login record still holds the last accepted code, since only a successful reply
            // writes it.
            screen->currentIndex = static_cast<std::int64_t>(platform::leadingInteger(loginRecord()->sex.textOr()));
            if (auto table = screen->tableView.lock()) table->reloadData();
        },
        // A later choice was made: its answer decides.
        .dropped = [] {},
    });
}

}  // namespace pelvar

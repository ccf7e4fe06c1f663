/*
 * Builds on the "me" tab test: after its own set-up, pictures are fetched over the network and the
 * demo account logs in from the top cell, and each later step is skipped once a fatal failure has
 * happened. ProfileTest opens the profile page from row (0, 0) of the "me" tab and reaches the
 * editors through tapProfileRow. Its helpers read what is on screen and what the services logged:
 * cell texts, the brief-text history, the stored profile record and request counts.
 * OpenProfileTest opens the page in set-up and keeps it in profile for the tests that start there.
 */
#pragma once
// The application against the stand-in services, the demo account logged in
// from the "me" tab, and the way to the profile page and its editors.

#include <algorithm>

#include "core/models/personal_information_model.h"
#include "core/models/user_model.h"
#include "personal/profile/personal_information_view_controller.h"
#include "core/messages/unread_flags.h"
#include "core/network_util.h"
#include "personal/profile/profile_notifications.h"
#include "platform/kit/brief_text.h"
#include "platform/kit/busy_indicator.h"
#include "platform/kit/network_image_fetcher.h"
#include "tests/me/me_fixture.h"

namespace pelvar::profile_testing {

class ProfileTest : public me_testing::MeTabTest {
protected:
    void SetUp() override {
        MeTabTest::SetUp();
        // The base set-up can fail through an ASSERT, which only leaves that function, so the
        // remaining steps are skipped here by hand.
        if (HasFatalFailure()) return;
        // Pictures load from the stand-in services, as on the device.
        platform::installNetworkImageFetcher();
        logInFromTopCell();
    }

    std::shared_ptr<PersonalInformationViewController> openProfile() {
        tapRow(0, 0);
        pass();
        // This is null when the top screen is not the profile page; callers assert on it.
        return std::dynamic_pointer_cast<PersonalInformationViewController>(topOfMe());
    }
    template <class Screen>
    std::shared_ptr<Screen> top() {
        return std::dynamic_pointer_cast<Screen>(topOfMe());
    }
    static std::string detail(PersonalInformationViewController& profile, long section, long row) {
        auto cell = profile.tableView.lock()->cellForRow({section, row});
        // The result is empty when the cell is missing or has no detail label, as for the password
        // row.
        return cell && cell->hasDetailTextLabel() ? cell->detailTextLabel().text() : std::string();
    }
    static std::string text(PersonalInformationViewController& profile, long section, long row) {
        auto cell = profile.tableView.lock()->cellForRow({section, row});
        return cell ? cell->textLabel().text() : std::string();
    }
    static void tapProfileRow(PersonalInformationViewController& profile, long section, long row) {
        profile.tableView.lock()->tapRow({section, row});
        // Settling and then passing lets the tapped screen's push finish, so topOfMe is the new
        // screen when the caller reads it.
        settle();
        pass();
    }
    static bool briefTextShown(const std::string& text) {
        const auto history = platform::BriefText::history();
        // This matches any entry in the history, not only the latest, so tests reset the history
        // before an attempt they want to check alone.
        return std::any_of(history.begin(), history.end(), [&](const auto& entry) { return entry.text == text; });
    }
    static std::shared_ptr<PersonalInformationModel> profileRecord() {
        return GlobalInfo::getInstance().personalInformationModel();
    }
    // This counts every logged request for the path, so tests compare it against a count taken
    // beforehand or against zero.
    std::size_t requestsTo(const std::string& path) { return stand.control().requests(path).size(); }
};

// The same with the profile page open.
class OpenProfileTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        if (HasFatalFailure()) return;
        profile = openProfile();
        // A fatal failure in SetUp stops Google Test from running the test body, so every test can
        // use profile without checking it.
        ASSERT_TRUE(profile);
    }

    std::shared_ptr<PersonalInformationViewController> profile;
};

}  // namespace pelvar::profile_testing

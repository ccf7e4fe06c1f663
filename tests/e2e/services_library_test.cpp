// The built-in services (cpp-httplib, libqrencode and what lies under them)
// are a library loaded from beside the program when the device shell starts
// them: the program reaches them through their interface and one entry point.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "app/services_library.h"
#include "app/stand_in_services.h"
#include "core/settings.h"
#include "platform/base/temporary_directory.h"
#include "tests/e2e/process_run.h"
#include "services/control.h"
#include "services/interface_version.h"
#include "services/running_services.h"

namespace {

using pelvar::e2e::mappedInThisProcess;

// Both the first and last tests expect this file name to be mapped into the process after loading.
const std::filesystem::path kLibrary = std::filesystem::path(PELVAR_BINARY_DIR) / "libpelvar-services.so";
// A services library that states another interface version (tests/support/other_build_services.cpp).
const std::filesystem::path kOtherBuild =
    std::filesystem::path(PELVAR_BINARY_DIR) / "test-libraries" / "libother-build-services.so";

// Loading yields a variant holding either the entry point or a refusal reason; the assertion
// prints that reason so a failed load shows why.
TEST(ServicesLibrary, ItsEntryStartsServicesReachedThroughAFace) {
    const auto library = pelvar::shell::loadServicesLibrary(kLibrary);
    // get_if returns null rather than throwing when the variant holds the reason string.
    const auto* start = std::get_if<services::StartServices>(&library);
    ASSERT_TRUE(start) << std::get<std::string>(library);
    EXPECT_TRUE(mappedInThisProcess("libpelvar-services.so"));

    services::ServicesOptions options;
    options.fixedSmsCode = "424242";
    std::unique_ptr<services::RunningServices> running;
    std::string error;
    // The entry point works through pointers: it reads the options and fills the running services,
    // or puts a reason in error when it returns false.
    ASSERT_TRUE((*start)(&options, &running, &error)) << error;
    ASSERT_TRUE(running);
    EXPECT_GT(running->accountPort(), 0);
    // The account and content services must each listen on their own port.
    EXPECT_NE(running->accountPort(), running->contentPort());

    const auto settings = pelvar::Settings::parse(running->settingsText());
    ASSERT_TRUE(settings.settings) << settings.error;
    // The settings text the library writes must parse with the program's own parser and name the
    // loopback port actually opened.
    EXPECT_EQ(settings.settings->accountService, "http://127.0.0.1:" + std::to_string(running->accountPort()));

    const auto paths = running->servedPaths();
    // On a sorted list any repeat sits next to its twin, so adjacent_find together with is_sorted
    // proves each path appears once.
    EXPECT_TRUE(std::is_sorted(paths.begin(), paths.end()));
    EXPECT_EQ(std::adjacent_find(paths.begin(), paths.end()), paths.end()) << "each path once";
    EXPECT_NE(std::find(paths.begin(), paths.end(), "/api/user/login"), paths.end());
    EXPECT_TRUE(std::any_of(paths.begin(), paths.end(), [](const std::string& path) { return path.ends_with("/"); }));

    // The control side works on the library's own state.
    auto& control = running->control();
    control.setClock(1'700'000'000);
    EXPECT_DOUBLE_EQ(control.now(), 1'700'000'000);
    // A fault set with a count of 2 must show under its path with that code and count. Clearing
    // must empty the map and leave nothing held.
    control.setFault("/api/user/login", services::Fault::replyCode(503, "维护中", 2));
    const auto faults = control.faults();
    ASSERT_EQ(faults.count("/api/user/login"), 1u);
    EXPECT_EQ(faults.at("/api/user/login").code, 503);
    EXPECT_EQ(faults.at("/api/user/login").times, 2);
    control.clearFaults();
    EXPECT_TRUE(control.faults().empty());
    EXPECT_EQ(control.heldCount(), 0);
}

// Each case is a path the loader must refuse, with text its reason must contain. The match uses
// find, so more detail may surround it.
TEST(ServicesLibrary, ALibraryOfAnotherBuildOrNoLibraryIsRefused) {
    platform::TemporaryDirectory folder;
    std::ofstream(folder.path() / "text.so") << "not a library";
    // Opening a FIFO for reading would wait for a writer, so the loader has to refuse it by its
    // file type.
    ASSERT_EQ(::mkfifo((folder.path() / "fifo.so").c_str(), 0600), 0);
    std::filesystem::create_directory(folder.path() / "folder.so");
    const std::string notLoaded = "the services library cannot be loaded: ";
    const std::string otherBuild = "the services library is of another build than this program (";
    struct Case {
        std::filesystem::path file;
        std::string reason;
    } cases[] = {
        {folder.path() / "missing.so", notLoaded + (folder.path() / "missing.so").string()},
        {folder.path() / "text.so", notLoaded + (folder.path() / "text.so").string()},
        // Read without waiting for a writer that never comes.
        {folder.path() / "fifo.so", notLoaded + (folder.path() / "fifo.so").string() + ": not a regular file (a FIFO)"},
        {folder.path() / "folder.so",
         notLoaded + (folder.path() / "folder.so").string() + ": not a regular file (a folder)"},
        // One more virtual in a class of another build's interface would
        // mismatch every call: nothing of it is called.
        {kOtherBuild, otherBuild + "its interface version is another build, this program's " +
                          PELVAR_SERVICES_INTERFACE_VERSION + "); build both together"},
        {"libz.so.1", otherBuild + "it states no interface version); build both together"},
    };
    for (const Case& c : cases) {
        const auto library = pelvar::shell::loadServicesLibrary(c.file);
        const auto* reason = std::get_if<std::string>(&library);
        ASSERT_TRUE(reason) << c.file;
        EXPECT_NE(reason->find(c.reason), std::string::npos) << *reason;

        // The device shell's start says why, and touches no state.
        std::string error;
        std::string notice;
        const auto state = folder.path() / "services";
        // Given a refused library, StandInServices::start must repeat the same reason behind its
        // prefix, leave the notice empty and write nothing.
        auto started = pelvar::StandInServices::start(library, state, false, error, notice);
        EXPECT_FALSE(started);
        EXPECT_EQ(error, "cannot start the stand-in services: " + *reason);
        EXPECT_EQ(notice, "");
        // The state folder must not exist afterwards, so the refusal comes before anything is
        // created.
        EXPECT_FALSE(std::filesystem::exists(state));
    }
}

// With no library passed, start finds and loads it beside the program itself and creates
// services.db under the state folder.
TEST(ServicesLibrary, TheShellStartsTheLibraryBesideTheProgram) {
    platform::TemporaryDirectory folder;
    std::string error;
    std::string notice;
    auto started = pelvar::StandInServices::start(folder.path() / "services", false, error, notice);
    ASSERT_TRUE(started) << error;
    EXPECT_TRUE(mappedInThisProcess("libpelvar-services.so"));
    const auto paths = started->servedPaths();
    EXPECT_NE(std::find(paths.begin(), paths.end(), "/api/user/login"), paths.end());
    EXPECT_TRUE(started->settings().accountService.starts_with("http://127.0.0.1:")) << started->settings().accountService;
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "services" / "services.db"));
}

}  // namespace

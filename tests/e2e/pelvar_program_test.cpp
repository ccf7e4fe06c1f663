// The pelvar program from the outside: its command line, a faulty settings
// file, the script mode's failures, and an installation kept across runs.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include <filesystem>

#include "platform/base/json.h"
#include "platform/base/log.h"
#include "tests/e2e/process_run.h"
#include "tests/support/test_settings.h"

namespace pelvar::e2e {
namespace {

// Script lines: the login screen filled with the demo account and sent, and
// a logout from the me tab.
const std::string kDemoLogin = "type 请输入手机号 13800000001\ntype 请输入密码 123456\ntap 登录\n";
// Confirms the alert that follows the logout tap; used where a run must start from a logged-out
// device.
const std::string kLogOut = "tap 我的\ntap 退出登录\nalert 确定\n";

// Each test gets its own scratch folder, so data directories carry over only between runs inside
// one test, never between tests.
class PelvarProgram : public ::testing::Test {
protected:
    // The scratch folder is always the working directory, so relative paths the program writes
    // land inside it.
    ProcessResult pelvar(std::vector<std::string> arguments) {
        return runProcess(pelvarBinary(), arguments, scratch.path());
    }
    // Runs `script` against the data directory `data` (under the scratch folder).
    ProcessResult script(const std::string& text, const std::string& data = "data",
                         std::vector<std::string> more = {}) {
        // Every call overwrites the same commands.pelvar, which is why script errors are prefixed
        // "commands.pelvar:LINE:".
        auto file = scratch.path() / "commands.pelvar";
        writeFile(file, text);
        // Extra arguments follow --script, such as a --settings file or --fresh-services.
        std::vector<std::string> arguments{"--data-dir", (scratch.path() / data).string(), "--script", file.string()};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return pelvar(arguments);
    }
    // Writes the dictionary as JSON to settings.json, replacing an earlier one, and returns the
    // path to pass after --settings.
    std::string settingsFile(const platform::Dictionary& settings) {
        auto file = scratch.path() / "settings.json";
        writeFile(file, platform::json::write(settings));
        return file.string();
    }
    // Used wherever a run needs a complete settings file in place of the built-in services.
    static platform::Dictionary unreachableServices() { return pelvar::test_support::testSettingsFile(); }

    ScratchDirectory scratch;
};

// --help exits 0 with the usage on stdout; an unknown option exits 2 with the usage on stderr; a
// script path that is missing or is a folder also exits 2, naming the system error or that it is a
// directory.
TEST_F(PelvarProgram, HelpAndMistakesOnTheCommandLine) {
    ProcessResult help = pelvar({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("usage: pelvar [--data-dir DIR] [--settings FILE] [--script FILE]"), std::string::npos);

    ProcessResult wrong = pelvar({"--colour"});
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_NE(wrong.err.find("pelvar: unknown argument \"--colour\""), std::string::npos) << wrong.err;
    EXPECT_NE(wrong.err.find("usage:"), std::string::npos) << wrong.err;

    ProcessResult noScript = pelvar({"--data-dir", (scratch.path() / "d").string(), "--script", "/nonexistent/x"});
    EXPECT_EQ(noScript.exitCode, 2);
    EXPECT_NE(noScript.err.find("cannot read the script /nonexistent/x: No such file or directory"), std::string::npos)
        << noScript.err;
    ProcessResult folder = pelvar({"--data-dir", (scratch.path() / "d").string(), "--script", scratch.path().string()});
    EXPECT_EQ(folder.exitCode, 2);
    EXPECT_NE(folder.err.find("it is a directory"), std::string::npos) << folder.err;
}

// A PELVAR_LOG that names no level is told as the program starts, before
// anything is logged, in one line naming the levels; the program goes on.
TEST_F(PelvarProgram, AnUnknownLogLevelIsToldOnceAtTheStart) {
    // "loud" is no level and must yield exactly one warning line; "Warn" must leave stderr empty,
    // so a capitalised level name is accepted.
    struct Case {
        const char* value;
        std::string err;
    } cases[] = {
        {"loud", "[log] warning: " + platform::log::unknownLevelLine("loud") + "\n"},
        {"Warn", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // env sets PELVAR_LOG for the child alone, leaving this process's environment as it was.
        ProcessResult help = runProcess(
            "/usr/bin/env", {std::string("PELVAR_LOG=") + c.value, pelvarBinary().string(), "--help"}, scratch.path());
        EXPECT_EQ(help.exitCode, 0) << help.err;
        EXPECT_NE(help.out.find("usage: pelvar"), std::string::npos) << help.out;
        // Exact equality rather than find, so the warning must appear once and nothing else may
        // reach stderr.
        EXPECT_EQ(help.err, c.err);
    }
}

// Each option must start a line indented two spaces and be followed by a space, so a name that is
// only the prefix of another option does not count.
TEST_F(PelvarProgram, TheServicesProgramExplainsEachOption) {
    const auto services = std::filesystem::path(PELVAR_BINARY_DIR) / "pelvar-services";
    ProcessResult help = runProcess(services, {"--help"}, scratch.path());
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option : {"--account-port N ", "--content-port N ", "--data-dir DIR ", "--in-memory ", "--no-seed ",
                               "--settings FILE ", "--write-settings FILE ", "--fixed-sms-code CODE ", "--quiet "}) {
        EXPECT_NE(help.out.find(std::string("\n  ") + option), std::string::npos) << option << " is explained:\n" << help.out;
    }
    ProcessResult wrong = runProcess(services, {"--colour"}, scratch.path());
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_NE(wrong.err.find("unknown option --colour"), std::string::npos) << wrong.err;
}

// Each faulty settings file makes the start exit 1 naming its fault; all four name the data
// directory "d", and the last check shows none of them created it.
TEST_F(PelvarProgram, AFaultySettingsFileStopsTheStartNamingTheFault) {
    auto missing = pelvar({"--data-dir", (scratch.path() / "d").string(), "--settings",
                           (scratch.path() / "none.json").string()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("none.json does not exist"), std::string::npos) << missing.err;

    platform::Dictionary lacking = unreachableServices();
    // A complete file with one key removed shows that a missing key is named.
    lacking.erase("push_app_key");
    auto incomplete = pelvar({"--data-dir", (scratch.path() / "d").string(), "--settings", settingsFile(lacking)});
    EXPECT_EQ(incomplete.exitCode, 1);
    EXPECT_NE(incomplete.err.find("the key \"push_app_key\" is missing"), std::string::npos) << incomplete.err;

    // Control bytes at the start keep the file from parsing as JSON.
    writeFile(scratch.path() / "garbage.json", "\x01\x02 not json");
    auto garbage = pelvar({"--data-dir", (scratch.path() / "d").string(), "--settings",
                           (scratch.path() / "garbage.json").string()});
    EXPECT_EQ(garbage.exitCode, 1);
    EXPECT_NE(garbage.err.find("settings: not JSON"), std::string::npos) << garbage.err;

    platform::Dictionary elsewhere = unreachableServices();
    elsewhere["time_zone"] = "Nowhere/City";
    auto zone = pelvar({"--data-dir", (scratch.path() / "d").string(), "--settings", settingsFile(elsewhere)});
    EXPECT_EQ(zone.exitCode, 1);
    EXPECT_NE(zone.err.find("settings: time_zone \"Nowhere/City\" is no zone of the time-zone database"),
              std::string::npos)
        << zone.err;
    EXPECT_FALSE(std::filesystem::exists(scratch.path() / "d")) << "nothing is touched before the settings are read";
}

// With a settings file there is no demo banner, and "sms", which needs the built-in services,
// exits 1.
TEST_F(PelvarProgram, WithASettingsFileNoStandInIsStarted) {
    auto run = script("expect IntroductionView1\n", "data", {"--settings", settingsFile(unreachableServices())});
    EXPECT_EQ(run.exitCode, 0) << run.err << run.out;
    EXPECT_EQ(run.out.find("Demo accounts"), std::string::npos) << "no demo without the built-in services";
    auto sms = script("sms\n", "data", {"--settings", settingsFile(unreachableServices())});
    EXPECT_EQ(sms.exitCode, 1);
    EXPECT_NE(sms.err.find("only the built-in services"), std::string::npos) << sms.err;
}

// A start loads only what every run needs: the network's libraries come with
// the first request, the screen's with the first drawing, the built-in
// services' when they start.
TEST_F(PelvarProgram, AStartLoadsNoNetworkDrawingOrServicesLibrary) {
    // The dynamic loader lists what it loads before the program runs.
    ProcessResult listed = runProcess("/usr/bin/env", {"LD_TRACE_LOADED_OBJECTS=1", pelvarBinary().string()},
                                      scratch.path());
    // With LD_TRACE_LOADED_OBJECTS the glibc loader prints the shared libraries the program needs
    // and exits without running it; exit 0 and libc in the list show the listing itself worked.
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_NE(listed.out.find("libc.so"), std::string::npos) << listed.out;
    // None of these may be among the libraries loaded at start; each must be loaded later, while
    // the program runs.
    for (const char* library : {"libcurl", "libnghttp2", "libcairo", "libpango", "libpelvar-render",
                                "libpelvar-services", "libcpp-httplib", "libqrencode", "libssl"}) {
        EXPECT_EQ(listed.out.find(library), std::string::npos) << library << " is loaded at start:\n" << listed.out;
    }
}

// Each case puts a different wrong file at libpelvar-services.so beside a private copy of the
// program: with a settings file the run still succeeds, without one the built-in services cannot
// start and the run exits 1 with the case's reason.
TEST_F(PelvarProgram, WithoutServicesLibraryOnlyBuiltInServicesFail) {
    const auto commands = scratch.path() / "commands.pelvar";
    writeFile(commands, "expect IntroductionView1\n");
    const std::string refused = "pelvar: cannot start the stand-in services: the services library ";
    struct Case {
        const char* what;
        // Puts what stands for the library beside the program, at `library`.
        std::function<void(const std::filesystem::path& library)> place;
        // The line that says why, for the library at `library`.
        std::function<std::string(const std::filesystem::path& library)> error;
    } cases[] = {
        {"nothing", [](const std::filesystem::path&) {},
         [&](const std::filesystem::path& library) { return refused + "cannot be loaded: " + library.string(); }},
        {"a FIFO, which no one writes", [](const std::filesystem::path& library) { ::mkfifo(library.c_str(), 0600); },
         [&](const std::filesystem::path& library) {
             // A FIFO with no writer would block a plain open for reading; the expected reason
             // shows it is refused as not a regular file.
             return refused + "cannot be loaded: " + library.string() + ": not a regular file (a FIFO)";
         }},
        {"the library of another build",
         [](const std::filesystem::path& library) {
             // The copied file comes from the test-libraries folder beside the binary and reports
             // a different interface version.
             std::filesystem::copy_file(pelvarBinary().parent_path() / "test-libraries" / "libother-build-services.so",
                                        library);
         },
         [&](const std::filesystem::path&) {
             // The reason is matched only up to this point, whatever follows it.
             return refused + "is of another build than this program (its interface version is another build";
         }},
    };
    // Numbers each case's folder, alone-1 to alone-3, so no case sees a library file placed by
    // another.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The program in a folder of its own (a link to the same file).
        const auto folder = scratch.path() / ("alone-" + std::to_string(++n));
        const auto alone = folder / "pelvar";
        std::filesystem::create_directories(folder);
        std::error_code linkError;
        // A hard link gives the program's own file a second name; when linking fails, for instance
        // across file systems, a copy is made instead.
        std::filesystem::create_hard_link(pelvarBinary(), alone, linkError);
        if (linkError) std::filesystem::copy_file(pelvarBinary(), alone);
        // For the "nothing" case place does nothing, so no library file is there at all.
        c.place(folder / "libpelvar-services.so");

        // This run uses data folder "a" and the next one "b", so the two runs start from separate
        // data directories.
        ProcessResult withSettings = runProcess(alone,
                                                {"--data-dir", (folder / "a").string(), "--script", commands.string(),
                                                 "--settings", settingsFile(unreachableServices())},
                                                scratch.path());
        EXPECT_EQ(withSettings.exitCode, 0) << withSettings.err;

        ProcessResult builtIn =
            runProcess(alone, {"--data-dir", (folder / "b").string(), "--script", commands.string()}, scratch.path());
        EXPECT_EQ(builtIn.exitCode, 1);
        EXPECT_NE(builtIn.err.find(c.error(folder / "libpelvar-services.so")), std::string::npos) << builtIn.err;
    }
}

// The demo line must be the first output, at offset 0; "sms" before any code was sent reports that
// none has been, and help repeats the demo line after "With the built-in services: ".
TEST_F(PelvarProgram, TheDemoAccountsAndTheSmsCodesAreInPlainSight) {
    const std::string demo = "Demo accounts: 13800000001 (password 123456) and 13800000002 (password 654321)";
    auto run = script("sms\nhelp\n");
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    EXPECT_EQ(run.out.find(demo), 0u) << "the start's first line: " << run.out.substr(0, 200);
    EXPECT_NE(run.out.find("no SMS code has been sent yet"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("With the built-in services: " + demo), std::string::npos) << "help names them";
}

// Each script must exit 1 with its error prefixed by file name and line number; comment lines are
// counted, so the expect on the third line is reported as :3. The fault case matches only the
// start of the list of served paths.
TEST_F(PelvarProgram, AScriptStopsAtTheFirstFailureWithItsLine) {
    struct Case {
        const char* script;
        const char* error;
    } cases[] = {
        {"show\n# a comment\nexpect 没有这个字\nshow\n", "commands.pelvar:3: expected \"没有这个字\" on the screen\n"},
        {"tap 没有这个按钮\n", "commands.pelvar:1: nothing visible is named \"没有这个按钮\""},
        {"alert 确定\n", "commands.pelvar:1: no alert or action sheet is open\n"},
        {"wait soon\n", "commands.pelvar:1: wait: needs a number of seconds, 0 or more (usage: wait SECONDS)\n"},
        {"dance\n", "commands.pelvar:1: unknown command \"dance\" (try help)\n"},
        {"share ok\n", "commands.pelvar:1: nothing has been shared\n"},
        {"fault /api/nothing code 1\n", "commands.pelvar:1: the services do not serve /api/nothing; they serve:\n  /api/"},
        {"show\nwait-for 没有这个字 2\n", "commands.pelvar:2: \"没有这个字\" did not show within 2 s\n"},
        {"release\n", "commands.pelvar:1: no reply is held\n"},
    };
    for (const auto& c : cases) {
        auto run = script(c.script);
        EXPECT_EQ(run.exitCode, 1) << c.script;
        EXPECT_NE(run.err.find(c.error), std::string::npos) << c.script << " -> " << run.err;
    }
}

TEST_F(PelvarProgram, TheTerminalPromptsReportsMistakesAndGoesOn) {
    // Fed as standard input: a skip, an unknown command, tab 3, quit, and a "tab 0" that must
    // never be read.
    writeFile(scratch.path() / "typed.txt", "tap IntroductionView_skipBtn\nfly away\ntab 3\nquit\ntab 0\n");
    auto run = runProcess(pelvarBinary(), {"--data-dir", (scratch.path() / "data").string()}, scratch.path(),
                          scratch.path() / "typed.txt");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("pelvar> "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("error: unknown command \"fly\""), std::string::npos) << run.out;
    // After "tab 3" the output must show 我的 between asterisks.
    EXPECT_NE(run.out.find("*我的*"), std::string::npos) << run.out;
    size_t prompts = 0;
    // Each search starts one character past the previous match, so every prompt is counted once.
    for (size_t at = run.out.find("pelvar> "); at != std::string::npos; at = run.out.find("pelvar> ", at + 1)) ++prompts;
    EXPECT_EQ(prompts, 4u) << "nothing is read after quit";
}

TEST_F(PelvarProgram, AtThePromptAHeldReplyWaitsForReleaseAlone) {
    // The request for an SMS code is held while time passes, then released
    // to the screen that waits for it; a second hold is still on at quit.
    writeFile(scratch.path() / "typed.txt",
              "tap IntroductionView_skipBtn\ntab 1\ntap 注册\n"
              "release\n"
              "fault /api/user/get_code hold\n"
              "release /api/user/get_code\n"
              "type thePhoneLabel 13912345678\ntap 获取验证码\n"
              "wait 0.5\nshow\nfaults\n"
              "release\nexpect 发送成功\n"
              "type thePhoneLabel 13912345679\nwait 100\ntap 获取验证码\n"
              "quit\n");
    // First a release with nothing held errs; a hold is then set on get_code, and releasing that
    // path before the application asks errs too; the request made next stays held through wait 0.5
    // and is listed as 1 held; release sends it so 发送成功 appears; a second request is still held at
    // quit.
    auto run = runProcess(pelvarBinary(), {"--data-dir", (scratch.path() / "data").string()}, scratch.path(),
                          scratch.path() / "typed.txt");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const char* shown[] = {
        "error: no reply is held\n",
        "error: no reply is held for /api/user/get_code; the application has not asked for /api/user/get_code since "
        "the hold was set\n",
        "/api/user/get_code  hold  (1 held)\n",
        "1 held reply sent\n",
    };
    // at moves to each match, so the lines must appear in this order; a missing line leaves at
    // where it was so the rest are still checked.
    size_t at = 0;
    for (const char* line : shown) {
        size_t found = run.out.find(line, at);
        EXPECT_NE(found, std::string::npos) << "missing or out of order: " << line << "in:\n" << run.out;
        if (found != std::string::npos) at = found;
    }
    EXPECT_EQ(run.out.find("error: expected \"发送成功\""), std::string::npos) << "the reply reached the screen:\n" << run.out;
    // No request may fail anywhere in the run, the held one included.
    EXPECT_EQ(run.out.find("请求失败"), std::string::npos) << "nothing timed out:\n" << run.out;
}

// The first run passes the guide with its skip button; the second, on the same data, must not show
// it; the folder "another" is a fresh installation that shows it again.
TEST_F(PelvarProgram, TheInstallationIsKeptInItsDataDirectory) {
    auto first = script("expect IntroductionView1\ntap IntroductionView_skipBtn\nexpect 赚钱\nquit\n");
    ASSERT_EQ(first.exitCode, 0) << first.err << first.out;
    auto second = script("expect-not IntroductionView1\nexpect 赚钱\n");
    EXPECT_EQ(second.exitCode, 0) << "the guide shows once per installation\n" << second.err << second.out;
    auto fresh = script("expect IntroductionView1\n", "another");
    EXPECT_EQ(fresh.exitCode, 0) << "a new folder is a fresh installation\n" << fresh.err << fresh.out;
}

// The demo balance is 15.50; one paid share makes it 15.60. In the second run sharing the same
// article pays nothing and a second article pays 0.10, so 15.70. The fresh run finds 15.50 again.
TEST_F(PelvarProgram, TheBuiltInServicesGoOnFromTheLastRun) {
    // The first run: the demo account logs in and a share pays.
    auto first = script(
        "tap enter\ntap 收入\n" + kDemoLogin +
        "alert 确定\nalert 确定\n"
        "tap ShareBtn\ntap 微信朋友圈\nshare ok\nwait 1\nexpect + 0.10\nwait 5\n"
        "tap 收入\nexpect 15.60\nquit\n");
    ASSERT_EQ(first.exitCode, 0) << first.err << first.out;

    // The second run: still logged in, the balance kept, the same article
    // pays no second time and another one pays.
    auto second = script(
        "expect-state isLogin: true\ntap 收入\nexpect 15.60\ntap 赚钱\n"
        "tap ShareBtn\ntap 微信朋友圈\nshare ok\nwait 1\nexpect-not + 0.10\n"
        "tap ShareBtn 2\ntap 微信朋友圈\nshare ok\nwait 1\nexpect + 0.10\nwait 5\n"
        "tap 收入\nexpect 15.70\nquit\n");
    EXPECT_EQ(second.exitCode, 0) << second.err << second.out;

    // Started over: the device's session means nothing to them any more; a
    // new login finds the demo balance again.
    auto fresh = script(
        kLogOut + "tap 收入\n" + kDemoLogin + "tap 收入\nexpect 15.50\nexpect-not 15.70\nquit\n",
        "data", {"--fresh-services"});
    // --fresh-services runs on the same "data" folder, so the services start over while the device
    // keeps its session, which is why the script first logs out.
    EXPECT_EQ(fresh.exitCode, 0) << fresh.err << fresh.out;
}

// The first run registers a new phone with the SMS code 666666 and a password; the second logs out
// and logs in again with that phone and password.
TEST_F(PelvarProgram, AnAccountRegisteredInOneRunLogsInTheNext) {
    auto first = script(
        "tap enter\ntap 收入\ntap 注册\ntype 请输入手机号 13955556666\ntap 获取验证码\nwait 1\n"
        "type 请输入验证码 666666\ntype 请输入密码(不少于6位) newcomer1\ntap 注册\nexpect 注册成功\n"
        "expect-state isLogin: true\nquit\n");
    ASSERT_EQ(first.exitCode, 0) << first.err << first.out;
    auto second = script(
        kLogOut + "expect-state isLogin: false\ntap 收入\n"
        "type 请输入手机号 13955556666\ntype 请输入密码 newcomer1\ntap 登录\n"
        "expect-state isLogin: true\nexpect-state phone: \"13955556666\"\nquit\n");
    EXPECT_EQ(second.exitCode, 0) << second.err << second.out;
}

// A withdrawal of 10 from 15.50 leaves 5.50; after logging out and in again the balance is read
// from the services and must still be 5.50, not 15.50.
TEST_F(PelvarProgram, MoneyWithdrawnInOneRunStaysWithdrawnInTheNext) {
    auto first = script(
        "tap enter\ntap 收入\n" + kDemoLogin + "alert 确定\nalert 确定\ntap 收入\nexpect 15.50\n"
        "tap 我要提现\nalert 微信红包提现\nexpect 微信提现\ntap choseTextFile\ntap 完成\nexpect 10\n"
        "tap 申请提现\nexpect 提现申请成功\nexpect 5.50\nquit\n");
    ASSERT_EQ(first.exitCode, 0) << first.err << first.out;
    // Logged out and in again, the balance is the services' own once more.
    auto second = script(
        kLogOut + "expect-state isLogin: false\ntap 收入\n" + kDemoLogin + "expect-state isLogin: true\n"
        "tap 收入\nexpect 5.50\nexpect-not 15.50\nquit\n");
    EXPECT_EQ(second.exitCode, 0) << second.err << second.out;
}

// A first run creates services.db under data/services; overwriting it with plain text makes the
// next run say it could not read it, start from the demo data, still log in, and keep the old
// folder as services.unreadable.
TEST_F(PelvarProgram, UnreadableServicesStateStartsOverAndSaysSo) {
    auto first = script("quit\n");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const auto database = scratch.path() / "data" / "services" / "services.db";
    ASSERT_TRUE(std::filesystem::exists(database));
    writeFile(database, "not a database at all, written by something else");
    auto second = script("tap enter\ntap 收入\n" + kDemoLogin + "expect-state isLogin: true\n");
    EXPECT_EQ(second.exitCode, 0) << second.err << second.out;
    EXPECT_NE(second.err.find("could not read their state"), std::string::npos) << second.err;
    EXPECT_NE(second.err.find("start over from the demo data"), std::string::npos) << second.err;
    EXPECT_TRUE(std::filesystem::exists(scratch.path() / "data" / "services.unreadable" / "services.db"))
        << "the unreadable state is kept aside";
}

// The online run visits two columns so both lists are stored on the device; the offline run on the
// same data shows them with no error label; the folder "fresh" has nothing stored and shows only
// the error and a reload button.
TEST_F(PelvarProgram, FeedComesFromCacheAfterOfflineRestart) {
    auto online = script(
        "tap IntroductionView_skipBtn\n"
        "expect 推荐｜这几个理财习惯，越早知道越好（1）\n"
        "swipe left\n"
        "expect 财经｜年轻人的第一份储蓄计划（1）\n"
        "quit\n");
    ASSERT_EQ(online.exitCode, 0) << online.err << online.out;

    // The services cannot be reached: the columns and both visited lists come
    // from the device, with no error label over them.
    auto offline = script(
        "expect 推荐\n"
        "expect 生活\n"
        "expect 推荐｜这几个理财习惯，越早知道越好（1）\n"
        "expect-not 网络出错，请检查网络设置\n"
        "swipe left\n"
        "expect 财经｜年轻人的第一份储蓄计划（1）\n"
        "expect-not 网络出错，请检查网络设置\n",
        "data", {"--settings", settingsFile(unreachableServices())});
    EXPECT_EQ(offline.exitCode, 0) << offline.err << offline.out;

    // A fresh installation without network has nothing to show but the error.
    auto fresh = script(
        "tap IntroductionView_skipBtn\n"
        "expect 网络出错，请检查网络设置\n"
        "expect 重新加载\n"
        "expect-not 推荐｜这几个理财习惯，越早知道越好（1）\n",
        "fresh", {"--settings", settingsFile(unreachableServices())});
    EXPECT_EQ(fresh.exitCode, 0) << fresh.err << fresh.out;
}

// scripts/run.sh --help answers before anything is installed or built: a
// copy of it beside setup and build scripts that leave a mark and fail,
// first before the program is built, then with a program that echoes.
TEST_F(PelvarProgram, RunScriptHelpNeitherInstallsNorBuilds) {
    namespace fs = std::filesystem;
    const fs::path root = scratch.path() / "clone";
    fs::create_directories(root / "scripts");
    fs::copy_file(fs::path(PELVAR_SOURCE_DIR) / "scripts/run.sh", root / "scripts/run.sh");
    auto executable = [](const fs::path& file, const std::string& text) {
        writeFile(file, text);
        fs::permissions(file, fs::perms::owner_all);
    };
    for (const char* step : {"setup", "build"}) {
        executable(root / "scripts" / (std::string(step) + ".sh"),
                   std::string("#!/bin/sh\ntouch \"$(dirname \"$0\")/../") + step + ".ran\"\nexit 1\n");
    }
    // Without build/pelvar, run.sh must answer --help with its own usage and say the program lists
    // its options once built.
    ProcessResult help = runProcess(root / "scripts/run.sh", {"--help"}, scratch.path());
    EXPECT_EQ(help.exitCode, 0) << help.err;
    EXPECT_NE(help.out.find("usage: scripts/run.sh [OPTION...]"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("build/pelvar --help lists them once the application is built"), std::string::npos)
        << help.out;

    fs::create_directories(root / "build");
    executable(root / "build/pelvar", "#!/bin/sh\necho \"pelvar was asked: $*\"\n");
    help = runProcess(root / "scripts/run.sh", {"--data-dir", "x", "-h"}, scratch.path());
    EXPECT_EQ(help.exitCode, 0) << help.err;
    EXPECT_NE(help.out.find("pelvar was asked: --help"), std::string::npos) << help.out;

    EXPECT_FALSE(fs::exists(root / "setup.ran")) << "installed before the help";
    EXPECT_FALSE(fs::exists(root / "build.ran")) << "built before the help";
}

}  // namespace
}  // namespace pelvar::e2e

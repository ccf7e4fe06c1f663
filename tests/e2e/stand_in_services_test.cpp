// The built-in services as the device shell starts them on a data directory:
// the same ports run after run, free ones when those are taken, their state
// in memory when it cannot be written (a full disk), and nothing of it lost
// when the services fail on it or it cannot be read.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>

#include "app/services_library.h"
#include "app/stand_in_ports.h"
#include "app/stand_in_services.h"
#include "services/control.h"
#include "services/message_store.h"
#include "services/seed.h"
#include "tests/e2e/process_run.h"

namespace pelvar {
namespace {

// Gathers what StandInServices::start hands back: the services, or null with error text when they
// could not start, and a notice that is empty on a usual start.
struct Started {
    std::unique_ptr<StandInServices> services;
    std::string error;
    std::string notice;
};

Started startOn(const std::filesystem::path& folder, bool fresh = false) {
    Started started;
    // fresh is passed through unchanged; TheSameDataDirectoryKeepsItsPorts shows that a fresh
    // start keeps the same ports.
    started.services = StandInServices::start(folder, fresh, started.error, started.notice);
    return started;
}

// Takes the digits after the last ':' of an address, so a base ending in ":8081" gives 8081.
// std::stoi throws when no number follows.
int portOf(const std::string& base) { return std::stoi(base.substr(base.rfind(':') + 1)); }

// A listening socket on a loopback port, as another program would hold it.
class PortHolder {
public:
    // Binds on loopback only. held_ is true only when both bind and listen succeed, so a test that
    // asserts held() knows the port is really taken.
    explicit PortHolder(int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        held_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(fd_, 1) == 0;
    }
    // The socket is closed whether or not it was held, which frees the port when the holder leaves
    // scope.
    ~PortHolder() { ::close(fd_); }
    bool held() const { return held_; }

private:
    int fd_;
    bool held_ = false;
};

// Writes that would grow a file past a few bytes fail, as on a full disk.
class FullDisk {
public:
    // The soft file-size limit is set to 0 and the hard limit is kept, so any write that grows a
    // file fails. SIGXFSZ is ignored first, so such a write returns an error instead of the signal
    // ending the test process.
    FullDisk() {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tiny = saved_;
        tiny.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &tiny);
    }
    // The saved limit and then the earlier handler are put back, so later tests write files
    // normally.
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    // The handler std::signal returned, kept so the destructor can restore it.
    void (*previous_)(int) = nullptr;
};

// Each queued copy adds one pending message for the first demo user, which the tests count.
services::MessageSpec aMessage(const std::string& title) {
    services::MessageSpec message;
    message.userId = services::demo::kFirstUserId;
    message.type = "message";
    message.title = title;
    message.content = title;
    return message;
}

// The first start writes down the ports it picked. reset() stops those services and frees the
// ports, so the later starts can take them again. Plain and fresh starts alike then get the same
// two addresses and no notice.
TEST(BuiltInServices, TheSameDataDirectoryKeepsItsPorts) {
    e2e::ScratchDirectory scratch;
    const auto folder = scratch.path() / "services";
    auto first = startOn(folder);
    ASSERT_TRUE(first.services) << first.error;
    const auto account = first.services->settings().accountService;
    const auto content = first.services->settings().contentService;
    EXPECT_EQ(first.notice, "");
    first.services.reset();
    for (bool fresh : {false, true}) {
        auto again = startOn(folder, fresh);
        ASSERT_TRUE(again.services) << again.error;
        EXPECT_EQ(again.services->settings().accountService, account) << fresh;
        EXPECT_EQ(again.services->settings().contentService, content) << fresh;
        EXPECT_EQ(again.notice, "") << fresh;
    }
}

// Holding the account port forces only that service onto another port. The content port stays, and
// the notice names just the one taken port. Once the holder is gone, the next start is back on the
// first port, so the moved port was never kept in place of the usual one.
TEST(BuiltInServices, TakenPortsMakeWayForFreeOnesAndSaySo) {
    e2e::ScratchDirectory scratch;
    const auto folder = scratch.path() / "services";
    auto first = startOn(folder);
    ASSERT_TRUE(first.services) << first.error;
    const int account = portOf(first.services->settings().accountService);
    const int content = portOf(first.services->settings().contentService);
    first.services.reset();
    {
        PortHolder holder(account);
        ASSERT_TRUE(holder.held());
        auto moved = startOn(folder);
        ASSERT_TRUE(moved.services) << moved.error;
        const int movedTo = portOf(moved.services->settings().accountService);
        EXPECT_NE(movedTo, account);
        EXPECT_EQ(portOf(moved.services->settings().contentService), content);
        // Only the taken port is named as taken.
        EXPECT_EQ(moved.notice, portsTakenNotice({account, content}, {movedTo, content}));
    }
    // The usual ports are the ones kept, and come back once free.
    auto back = startOn(folder);
    ASSERT_TRUE(back.services) << back.error;
    EXPECT_EQ(portOf(back.services->settings().accountService), account);
    EXPECT_EQ(back.notice, "");
}

// portsTakenNotice(usual, used) is empty when both pairs match. It uses a singular sentence naming
// the service when one port moved, and a plural one naming both ports when both moved.
TEST(BuiltInServices, TakenPortsNoticeNamesOnlyThePortsTaken) {
    struct Case {
        StandInPorts used;
        const char* notice;
    } cases[] = {
        {{8081, 8082}, ""},
        {{9001, 8082},
         "the built-in account service's port 8081 is taken; this run uses 9001 for it, so addresses kept with "
         "the usual one do not reach it until the next run"},
        {{8081, 9002},
         "the built-in content service's port 8082 is taken; this run uses 9002 for it, so addresses kept with "
         "the usual one do not reach it until the next run"},
        {{9001, 9002},
         "the built-in services' ports 8081 and 8082 are taken; this run uses 9001 and 9002, so addresses kept "
         "with the usual ones do not reach them until the next run"},
    };
    for (const auto& c : cases) EXPECT_EQ(portsTakenNotice({8081, 8082}, c.used), c.notice);
}

TEST(BuiltInServices, UnreadablePortsGiveNewOnesAndSaySo) {
    e2e::ScratchDirectory scratch;
    const auto folder = scratch.path() / "services";
    std::filesystem::create_directories(folder);
    // 70000 is above the largest port 65535 and "abc" is not a number, so the file cannot be used.
    e2e::writeFile(folder / "ports", "account=70000\ncontent=abc\n");
    auto started = startOn(folder);
    ASSERT_TRUE(started.services) << started.error;
    EXPECT_NE(started.notice.find("does not name two ports"), std::string::npos) << started.notice;
    // The start writes new ports back to the file, so reading it now gives the account port the
    // services use.
    const auto kept = readStandInPorts(folder / "ports");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->account, portOf(started.services->settings().accountService));
}

// The first block leaves a message stored in services.db, and its bytes are kept in stored.
TEST(BuiltInServices, AStateThatCannotBeWrittenGoesOnInMemory) {
    e2e::ScratchDirectory scratch;
    const auto folder = scratch.path() / "services";
    std::int64_t pending = 0;
    {
        auto first = startOn(folder);
        ASSERT_TRUE(first.services) << first.error;
        ASSERT_TRUE(first.services->control().queueMessage(aMessage("stored before")));
        pending = first.services->control().pendingMessages(services::demo::kFirstUserId);
    }
    // The state file's bytes are read after the first services ended, so the later comparison
    // shows whether anything changed them.
    const std::string stored = e2e::readFile(folder / "services.db");
    {
        FullDisk full;
        auto started = startOn(folder);
        ASSERT_TRUE(started.services) << started.error;
        EXPECT_NE(started.notice.find("in memory"), std::string::npos) << started.notice;
        EXPECT_EQ(started.notice.find('\n'), std::string::npos) << "one line: " << started.notice;
        auto& control = started.services->control();
        // The stored messages are loaded even though nothing can be written, and the new message
        // is then counted in memory.
        EXPECT_EQ(control.pendingMessages(services::demo::kFirstUserId), pending) << "the stored state, in memory";
        EXPECT_TRUE(control.queueMessage(aMessage("only in memory")));
        EXPECT_EQ(control.pendingMessages(services::demo::kFirstUserId), pending + 1);
    }
    // services.unreadable would sit next to the data folder; its absence shows the unwritable
    // state was not taken as unreadable.
    EXPECT_FALSE(std::filesystem::exists(scratch.path() / "services.unreadable"));
    EXPECT_EQ(e2e::readFile(folder / "services.db"), stored) << "nothing stored is lost or changed";
    auto after = startOn(folder);
    ASSERT_TRUE(after.services) << after.error;
    EXPECT_EQ(after.notice, "");
    // The message queued only in memory is gone, leaving the count read before the disk was full.
    EXPECT_EQ(after.services->control().pendingMessages(services::demo::kFirstUserId), pending);
}

// A services library whose start fails on any stored state (as one that
// cannot listen, or of a build that mishandles it), and runs on the demo
// data in memory.
bool failingOnStoredState(const services::ServicesOptions* options,
                          std::unique_ptr<services::RunningServices>* running, std::string* error) {
    // Has the StartServices signature. It refuses any start that names a database path or a copy
    // to load into memory. Any other start goes to the real library's StartServices, taken out of
    // the variant that servicesLibrary() returns, so only the demo data in memory starts.
    if (options->databasePath || options->memoryCopyOf) {
        *error = "this build cannot start";
        return false;
    }
    return std::get<services::StartServices>(shell::servicesLibrary())(options, running, error);
}

// demoPending is the count before the user's own message, so it tells the demo data apart from the
// stored state.
TEST(BuiltInServices, AStartThatFailsLosesNothingOfTheState) {
    e2e::ScratchDirectory scratch;
    const auto folder = scratch.path() / "services";
    const auto user = services::demo::kFirstUserId;
    std::int64_t demoPending = 0;
    std::int64_t pending = 0;
    {
        auto first = startOn(folder);
        ASSERT_TRUE(first.services) << first.error;
        demoPending = first.services->control().pendingMessages(user);
        ASSERT_TRUE(first.services->control().queueMessage(aMessage("the user's own")));
        pending = first.services->control().pendingMessages(user);
    }
    // Each failing run falls back to the demo data with a notice quoting the library's error. The
    // good run after it must see every message queued so far, then adds one, and pending follows
    // it.
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE("failing run " + std::to_string(run));
        {
            Started failing;
            failing.services = StandInServices::start(shell::ServicesLibrary(&failingOnStoredState), folder, false,
                                                      failing.error, failing.notice);
            ASSERT_TRUE(failing.services) << failing.error;
            EXPECT_NE(failing.notice.find("this build cannot start"), std::string::npos) << failing.notice;
            EXPECT_NE(failing.notice.find("left as it is"), std::string::npos) << failing.notice;
            EXPECT_EQ(failing.services->control().pendingMessages(user), demoPending) << "the demo data";
        }
        auto good = startOn(folder);
        ASSERT_TRUE(good.services) << good.error;
        EXPECT_EQ(good.notice, "");
        EXPECT_EQ(good.services->control().pendingMessages(user), pending) << "the user's state";
        ASSERT_TRUE(good.services->control().queueMessage(aMessage("run " + std::to_string(run))));
        ++pending;
    }
    // A start that fails on the state never sets the state aside as unreadable.
    EXPECT_FALSE(std::filesystem::exists(scratch.path() / "services.unreadable"));
}

TEST(BuiltInServices, EachStateThatCannotBeReadIsKeptAside) {
    e2e::ScratchDirectory scratch;
    const auto folder = scratch.path() / "services";
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        // The data folder may or may not exist at this point; create_directories leaves an
        // existing one as it is.
        std::filesystem::create_directories(folder);
        const std::string damaged = "no database " + std::to_string(run);
        // Text that is not a database, different each run, so each folder set aside can be told
        // apart.
        e2e::writeFile(folder / "services.db", damaged);
        auto started = startOn(folder);
        ASSERT_TRUE(started.services) << started.error;
        // Each damaged folder is moved next to the data folder. The first is named
        // services.unreadable and later ones take a suffix with the run number: -2, then -3. The
        // notice gives that path, and a new state with the demo users is started.
        const auto aside = scratch.path() / (run == 1 ? std::string("services.unreadable")
                                                      : "services.unreadable-" + std::to_string(run));
        EXPECT_NE(started.notice.find("could not read their state"), std::string::npos) << started.notice;
        EXPECT_NE(started.notice.find(aside.string()), std::string::npos) << started.notice;
        EXPECT_EQ(e2e::readFile(aside / "services.db"), damaged) << "kept as it was";
        EXPECT_TRUE(started.services->control().userByPhone(services::demo::kFirstPhone)) << "a new state";
    }
    // The ones set aside first are all still there.
    EXPECT_EQ(e2e::readFile(scratch.path() / "services.unreadable" / "services.db"), "no database 1");
    EXPECT_EQ(e2e::readFile(scratch.path() / "services.unreadable-2" / "services.db"), "no database 2");
}

// No data folder exists yet and nothing can be written, yet the services start in memory on the
// demo data.
TEST(BuiltInServices, AFreshInstallOnAFullDiskRunsOnTheDemoData) {
    e2e::ScratchDirectory scratch;
    FullDisk full;
    auto started = startOn(scratch.path() / "services");
    ASSERT_TRUE(started.services) << started.error;
    EXPECT_NE(started.notice.find("in memory"), std::string::npos) << started.notice;
    EXPECT_TRUE(started.services->control().userByPhone(services::demo::kFirstPhone));
}

}  // namespace
}  // namespace pelvar

// What the services do against clients that guess, linger or overload:
// sessions that end, SMS codes that die after wrong tries, a body size limit,
// slow senders that do not hold up others, and private files.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "services/login_guesses.h"
#include "services/seed.h"
#include "services/sessions.h"
#include "services/sms_codes.h"
#include "services_fixture.h"

using namespace services;
using namespace services::testing;

namespace {

// Every request here goes to the account service except the slow-sender check, which uses the
// content port.
constexpr auto kAccount = ServiceKind::Account;
// These two device ids are passed as the device argument, so one account can hold live sessions on
// two devices at once.
constexpr const char* kVictim = "v8aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
constexpr const char* kAttacker = "v8bbbbbbbbbbbbbbbbbbbbbbbbbbbbbb";

class HostileClients : public ServicesTest {
protected:
    // Returns the envelope code of a bind request for user 10001 from the given device, or 0 if
    // there is none. 200 means the device still has a live session and 401 means it does not.
    int bindAlipay(const std::string& device) {
        return post(kAccount, "/api/user/bind_alipay",
                    {{"uid", "10001"}, {"pay_account", "thief@example.com"}, {"pay_name", "贼"}}, device)
            .json.value("code", 0);
    }
    // Logs the first demo user in on the device and returns the baseinfo token.
    // control().userForWebLogin maps that token back to a user id while the session lives.
    std::string baseinfo(const std::string& device) {
        return login(demo::kFirstPhone, demo::kFirstPassword, device)["baseinfo"].get<std::string>();
    }
    // Returns an empty string when the reply has no msg, so a missing message compares unequal
    // instead of throwing.
    std::string message(const HttpResult& reply) { return reply.json.value("msg", std::string()); }
};

// A socket connected to the service that has sent `text` and then stops.
class StalledClient {
public:
    // connected_ is true only if connect succeeds and the whole text goes out in a single send.
    // The object never reads or sends again, so the server is left waiting for the rest of the
    // request.
    StalledClient(int port, const std::string& text) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     ::send(fd_, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size());
    }
    // The socket is closed when the object is destroyed. Copying is deleted, so each descriptor is
    // closed only once.
    ~StalledClient() { ::close(fd_); }
    StalledClient(const StalledClient&) = delete;
    StalledClient& operator=(const StalledClient&) = delete;
    bool connected() const { return connected_; }

private:
    int fd_;
    bool connected_ = false;
};

// Returns only the permission bits, such as 0600, or 0 if stat fails. A missing file therefore
// fails the mode check instead of raising an error.
mode_t modeOf(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 0777) : 0;
}

}  // namespace

// A fixed clock makes the boundary exact: the session is live one second before kSessionLifetime
// and gone exactly at it.
TEST_F(HostileClients, ASessionLastsThirtyDays) {
    control().setClock(1'800'000'000);
    const auto token = baseinfo(kVictim);
    control().advanceClock(kSessionLifetime - 1);
    EXPECT_EQ(control().userForWebLogin(token), demo::kFirstUserId);
    EXPECT_EQ(bindAlipay(kVictim), 200);
    control().advanceClock(1);
    EXPECT_FALSE(control().userForWebLogin(token));
    // An expired session refuses the request with 401 rather than a 400 envelope.
    EXPECT_EQ(bindAlipay(kVictim), 401);
    // A new login opens a new session.
    baseinfo(kVictim);
    EXPECT_EQ(bindAlipay(kVictim), 200);
}

TEST_F(HostileClients, APasswordChangeEndsEveryOtherDevicesSession) {
    const auto victim = baseinfo(kVictim);
    const auto attacker = baseinfo(kAttacker);
    // A wrong old password changes nothing.
    auto refused = post(kAccount, "/api/user/update_pwd",
                        {{"uid", "10001"}, {"oldpasswd", "nope-nope"}, {"passwd", "fresh-secret"}}, kVictim);
    EXPECT_EQ(refused.json["code"], 400);
    // The refused change leaves the other device's session live.
    EXPECT_EQ(control().userForWebLogin(attacker), demo::kFirstUserId);

    auto changed = post(kAccount, "/api/user/update_pwd",
                        {{"uid", "10001"}, {"oldpasswd", demo::kFirstPassword}, {"passwd", "fresh-secret"}}, kVictim);
    ASSERT_EQ(changed.json["code"], 200) << changed.body;
    // After a successful change, the kAttacker device's token no longer maps to a user, and its
    // requests get 401.
    EXPECT_FALSE(control().userForWebLogin(attacker));
    EXPECT_EQ(bindAlipay(kAttacker), 401);
    // The device that changed it stays logged in; the old password is gone.
    EXPECT_EQ(control().userForWebLogin(victim), demo::kFirstUserId);
    EXPECT_EQ(bindAlipay(kVictim), 200);
    // The old password now gets code 400, and only the new one logs in.
    EXPECT_EQ(post(kAccount, "/api/user/login", {{"phone", demo::kFirstPhone}, {"passwd", demo::kFirstPassword}})
                  .json["code"],
              400);
    EXPECT_EQ(login(demo::kFirstPhone, "fresh-secret")["id"], "10001");
}

TEST_F(HostileClients, LogoutEndsTheSession) {
    const auto token = baseinfo(kVictim);
    EXPECT_EQ(post(kAccount, "/api/user/logout", {{"uid", "10001"}}, kVictim).json["code"], 200);
    EXPECT_FALSE(control().userForWebLogin(token));
    EXPECT_EQ(bindAlipay(kVictim), 401);
}

TEST_F(HostileClients, FiveWrongTriesKillTheCodeAndThePhoneWaits) {
    struct Case {
        const char* phone;
        const char* purpose;
        const char* endpoint;
    };
    for (const Case& c : {Case{"13700000031", "reg", "/api/user/do_reg"},
                          Case{demo::kSecondPhone, "reset", "/api/user/reset_pwd"}}) {
        // Each case sets the clock again, so its window starts from a known time. Each case also
        // uses its own phone, so the cases share no counts.
        control().setClock(1'800'000'000);
        auto attempt = [&](const std::string& code) {
            return post(kAccount, c.endpoint, {{"phone", c.phone}, {"passwd", "secret1"}, {"code", code}});
        };
        auto getCode = [&] { return post(kAccount, "/api/user/get_code", {{"phone", c.phone}, {"type", c.purpose}}); };
        ASSERT_EQ(getCode().json["code"], 200) << c.purpose;
        const std::string good = control().lastSmsCode(c.phone)->code;
        // Picks a wrong code that is sure to differ from the real one.
        const std::string bad = good == "000000" ? "111111" : "000000";
        // With N = kSmsWrongTries, tries 1 to N-1 say the code is wrong, and try N gives the
        // too-many-tries text instead.
        for (int i = 1; i < kSmsWrongTries; ++i) EXPECT_EQ(message(attempt(bad)), "验证码错误") << c.purpose << i;
        EXPECT_EQ(message(attempt(bad)), kSmsTooManyTriesText) << c.purpose;
        // The right code no longer works, and no new code comes while the phone waits.
        EXPECT_EQ(message(attempt(good)), kSmsTooManyTriesText) << c.purpose;
        EXPECT_EQ(message(getCode()), kSmsTooManyTriesText) << c.purpose;
        // One second before kSmsWrongTryWindow ends, the phone still cannot ask for a code. At the
        // full window it can.
        control().advanceClock(kSmsWrongTryWindow - 1);
        EXPECT_EQ(message(getCode()), kSmsTooManyTriesText) << c.purpose;
        control().advanceClock(1);
        // The dead code stays dead; a new one works.
        EXPECT_EQ(message(attempt(good)), "验证码错误") << c.purpose;
        ASSERT_EQ(getCode().json["code"], 200) << c.purpose;
        auto accepted = attempt(control().lastSmsCode(c.phone)->code);
        EXPECT_EQ(accepted.json["code"], 200) << c.purpose << " " << accepted.body;
    }
}

TEST_F(HostileClients, ANewCodeDoesNotForgiveWrongTries) {
    const std::string phone = "13700000032";
    auto attempt = [&](const std::string& code) {
        return post(kAccount, "/api/user/do_reg", {{"phone", phone}, {"passwd", "secret1"}, {"code", code}});
    };
    post(kAccount, "/api/user/get_code", {{"phone", phone}, {"type", "reg"}});
    const std::string first = control().lastSmsCode(phone)->code;
    // N-1 wrong tries against the first code. The new code below does not reset this count.
    for (int i = 1; i < kSmsWrongTries; ++i) attempt(first == "999999" ? "999998" : "999999");
    post(kAccount, "/api/user/get_code", {{"phone", phone}, {"type", "reg"}});
    const std::string good = control().lastSmsCode(phone)->code;
    // A single wrong try against the new code makes N for the phone, so the lock starts.
    EXPECT_EQ(message(attempt(good == "123456" ? "654321" : "123456")), kSmsTooManyTriesText);
    EXPECT_EQ(message(attempt(good)), kSmsTooManyTriesText);
    // The locked registration created no user.
    EXPECT_FALSE(control().userByPhone(phone));
}

TEST_F(HostileClients, AnAcceptedCodeClearsEarlierWrongTries) {
    const std::string phone = demo::kSecondPhone;
    auto reset = [&](const std::string& code) {
        return post(kAccount, "/api/user/reset_pwd", {{"phone", phone}, {"passwd", "secret1"}, {"code", code}});
    };
    for (int round = 0; round < 2; ++round) {
        post(kAccount, "/api/user/get_code", {{"phone", phone}, {"type", "reset"}});
        const std::string good = control().lastSmsCode(phone)->code;
        // N-1 wrong tries, then the right code. If acceptance did not clear the count, round 1's
        // first wrong try would reach N and lock the phone.
        for (int i = 1; i < kSmsWrongTries; ++i) reset(good == "000000" ? "111111" : "000000");
        EXPECT_EQ(reset(good).json["code"], 200) << "round " << round;
    }
}

TEST_F(HostileClients, WrongPasswordsMakeThePhoneOrThePeerWait) {
    // Wrong guesses spread as an attacker would: all at one phone number, or
    // one each at many numbers from one address. Either way the right
    // password of an account under attack no longer logs in until the
    // guesses lie ten minutes back.
    struct Case {
        const char* name;
        int wrongGuesses;
        bool samePhone;
    };
    for (const Case& c : {Case{"per phone", kLoginWrongGuessesPerPhone, true},
                          Case{"per peer", kLoginWrongGuessesPerPeer, false}}) {
        // The reset clears the guesses that the previous case recorded, and it seeds the demo
        // accounts again.
        control().reset();
        control().setClock(1'800'000'000);
        auto guess = [&](const std::string& phone, const std::string& password) {
            return post(kAccount, "/api/user/login", {{"phone", phone}, {"passwd", password}});
        };
        for (int i = 1; i <= c.wrongGuesses; ++i) {
            // For the per-peer case, each guess goes to a new number ("13700000111",
            // "13700000112", ...), but all of them come from this one client.
            const std::string phone = c.samePhone ? demo::kFirstPhone : "137000001" + std::to_string(10 + i);
            auto reply = guess(phone, "wrong-" + std::to_string(i));
            EXPECT_EQ(reply.json["code"], 400) << c.name << i;
            // Every guess before the last gets the plain wrong-password text, and the guess that
            // reaches the limit gets the too-many-guesses text.
            EXPECT_EQ(message(reply), i < c.wrongGuesses ? "账号或密码错误" : kLoginTooManyGuessesText)
                << c.name << i;
        }
        auto refused = guess(demo::kFirstPhone, demo::kFirstPassword);
        EXPECT_EQ(refused.json["code"], 400) << c.name;
        EXPECT_EQ(message(refused), kLoginTooManyGuessesText) << c.name;
        // A refused right password returns no data, so no session token leaks out.
        EXPECT_FALSE(refused.json.contains("data")) << c.name;
        // The lock lasts exactly kLoginGuessWindow. It still holds one second before the end and
        // lifts at the full window.
        control().advanceClock(kLoginGuessWindow - 1);
        EXPECT_EQ(message(guess(demo::kFirstPhone, demo::kFirstPassword)), kLoginTooManyGuessesText) << c.name;
        control().advanceClock(1);
        auto accepted = guess(demo::kFirstPhone, demo::kFirstPassword);
        EXPECT_EQ(accepted.json["code"], 200) << c.name << " " << accepted.body;
    }
}

TEST_F(HostileClients, TheRightPasswordForgivesThePhonesWrongGuesses) {
    control().setClock(1'800'000'000);
    for (int round = 0; round < 3; ++round) {
        // N-1 wrong guesses, then the right password, three times over. Without forgiveness, round
        // 1 would cross the per-phone limit.
        for (int i = 1; i < kLoginWrongGuessesPerPhone; ++i) {
            post(kAccount, "/api/user/login", {{"phone", demo::kSecondPhone}, {"passwd", "not-it"}});
        }
        EXPECT_EQ(login(demo::kSecondPhone, demo::kSecondPassword)["id"], "10002") << "round " << round;
    }
    // Another phone's guesses do not count against this one.
    for (int i = 0; i < kLoginWrongGuessesPerPhone; ++i) {
        post(kAccount, "/api/user/login", {{"phone", demo::kFirstPhone}, {"passwd", "not-it"}});
    }
    EXPECT_EQ(login(demo::kSecondPhone, demo::kSecondPassword)["id"], "10002");
}

TEST_F(HostileClients, ABodyOverTheLimitIsRefused) {
    auto cli = client(kAccount);
    // The body is one byte over kMaxRequestBodyBytes.
    auto reply = cli.Post("/api/user/upload_face", std::string(kMaxRequestBodyBytes + 1, 'x'), "text/plain");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 413);
    // The refusal happens before logging, so no endpoint saw the request.
    EXPECT_TRUE(control().requests().empty());
}

TEST_F(HostileClients, SlowSendersDoNotHoldUpOthers) {
    // More stalled clients than a small pool of workers: each has sent half a request.
    std::vector<std::unique_ptr<StalledClient>> stalled;
    // Each client declares a Content-Length of 100 but sends only the 3 bytes "id=", which keeps
    // the server reading its body.
    for (int i = 0; i < 16; ++i) {
        stalled.push_back(std::make_unique<StalledClient>(
            services().contentPort(), "POST /api/article HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\nid="));
        ASSERT_TRUE(stalled.back()->connected());
    }
    // Answered well before the stalled ones time out.
    auto cli = client(ServiceKind::Content);
    // With the read timeout at half of kClientTimeoutSeconds, a reply held up behind the stalled
    // clients would come back empty and fail the assert.
    cli.set_read_timeout(kClientTimeoutSeconds / 2, 0);
    auto reply = cli.Get("/api/article/column");
    ASSERT_TRUE(reply);
    EXPECT_NE(reply->status, 0);
}

// A plain TEST and not the fixture, because it starts its own services on a database file in a
// directory named by process id. That keeps concurrent runs apart.
TEST(ServicesFiles, TheDatabaseIsReadableByItsOwnerOnly) {
    const auto dir = std::filesystem::temp_directory_path() / ("pelvar-services-files-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto path = dir / "services.db";
    { std::ofstream(path).flush(); }
    // The existing file starts at 0644, so the check below shows that start tightens it to 0600
    // and does not just create it that way.
    std::filesystem::permissions(path, std::filesystem::perms(0644));
    ServicesOptions options;
    options.databasePath = path.string();
    std::string error;
    auto running = Services::start(options, &error);
    ASSERT_TRUE(running) << error;
    EXPECT_EQ(modeOf(path), 0600u);
    // Start creates the -wal companion file, and it gets the same owner-only mode.
    ASSERT_TRUE(std::filesystem::exists(dir / "services.db-wal"));
    EXPECT_EQ(modeOf(dir / "services.db-wal"), 0600u);
    // Drops the running services before the directory is removed, so their files are no longer in
    // use.
    running.reset();
    std::filesystem::remove_all(dir);
}

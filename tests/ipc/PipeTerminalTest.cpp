/*
 * Runs a terminal as a server over real sockets and checks what passes through them. The peer is a
 * bare socket, a client in this process or a child process. It writes to the server's "In" pipe
 * and reads from "Out", in records of a command, a colon, a payload and a closing form feed. The
 * callback for "log" stores payloads under a mutex, and tests wait for them through Logged because
 * they arrive at their own time.
 */
#include "vek/ipc/PipeTerminal.h"

#include <gmock/gmock.h>

#include <climits>
#include <ctime>
#include <random>
#include <stdexcept>
#include <vector>

#include "ipc/Peers.h"
#include "support/ChildProcess.h"
#include "support/ErrorLog.h"
#include "vek/platform/Clock.h"
#include "vek/strings/UniqueStringTable.h"

namespace VEK::Objects {
namespace {

using namespace std::string_literals;
using Testing::ChildProcess;
using testing::ElementsAre;
using Testing::ErrorLog;

/// A server whose command "log" collects its payloads. Callbacks reach it through `current`.
class Terminal : public testing::Test {
public:
    Terminal() {
        current = this;
        mServer.RegisterCommandCallback("log", [](const KStringA&, const KStringA& payload) {
            const std::lock_guard lock(current->mMutex);
            current->mPayloads.emplace_back(payload.Buffer(), payload.GetLen());
            return true;
        });
    }

    void StartWithBarePeer() {
        mServer.Start();
        // Each connection is tried only once, so the server must already be listening when Start
        // returns.
        ASSERT_TRUE(mIn.Connect() && mOut.Connect());
    }

    /// The payloads, once there are at least `count`.
    std::vector<std::string> Logged(size_t count) {
        // Running out of time is no failure here: the caller gets what has arrived and has to
        // check the count or the contents.
        std::vector<std::string> payloads;
        Eventually([&] {
            const std::lock_guard lock(mMutex);
            payloads = mPayloads;
            return payloads.size() >= count;
        });
        return payloads;
    }

    static inline Terminal* current = nullptr;
    std::mutex mMutex;
    std::vector<std::string> mPayloads;
    BareSocket mIn{"In"};
    BareSocket mOut{"Out"};
    // Declared last and so destroyed first: a callback that runs until then still finds the mutex
    // and the payloads alive.
    Numbered<PipeTerminal> mServer{true};
};

TEST_F(Terminal, TalksBothWaysWithAnotherProcess) {
    // The process id is captured here, because getpid() in the child would name the child and not
    // the server.
    ChildProcess peer([pid = getpid()] {
        End client(false, pid);
        KStringA reply;
        bool ok = client.AwaitServer();
        for (int i = 0; ok && i < 1000; ++i) {
            ok = client.Send("echo:%d\f", i) && client.Read(reply, '\f') &&
                 reply == KStringA("echo:") + i;
        }
        return ok ? 0 : 1;
    });
    mServer.RegisterCommandCallback("echo", [](const KStringA& command, const KStringA& payload) {
        current->mServer.Send(command, payload);
        return true;
    });
    mServer.Start();
    EXPECT_EQ(peer.Wait(), 0);
}

TEST_F(Terminal, WritesRecordsAndRefusesForgedOnes) {
    const ErrorLog log;
    StartWithBarePeer();
    // Only the first colon divides a record, so a payload may contain more, but a command may not.
    // A form feed in either part would end the record early and let "quit:" pass for one of its
    // own. This refuses three of the five, one message each.
    mServer.Send("status", "ok");
    mServer.Send("a:b", "c");
    mServer.Send("a\f", "c");
    mServer.Send("a", "c\fquit:");
    mServer.Send("two\nlines", "x:\n");
    // Read asks for more than was sent and returns once the other end closes, so Stop has to come
    // first.
    mServer.Stop();
    EXPECT_EQ(mOut.Read(100), "status:ok\ftwo\r\nlines:x:\r\n\f");
    EXPECT_EQ(log.Messages().size(), 3u);
}

TEST_F(Terminal, DispatchesKnownCommandsToTheirFirstCallback) {
    mServer.RegisterCommandCallback("log", [](const KStringA&, const KStringA&) {
        ADD_FAILURE() << "the second registration was called";
        return true;
    });
    StartWithBarePeer();
    // Three records count: "a:b", the empty payload and "last". The others have no colon, no
    // content, an unknown command or a zero byte in the name, for which the literal needs its s
    // suffix. As "last" comes at the end, the rest has been handled by then.
    mIn.Write("log:a:b\flog\f\fnever interned:x\flog\0:x\flog:\flog:last\f"s);
    EXPECT_THAT(Logged(3), ElementsAre("a:b", "", "last"));
    // Names sent by a peer must not enter the string table, which would otherwise grow with
    // whatever it sends.
    EXPECT_EQ(ObjModel::StringsA()["never interned"], nullptr);
}

TEST_F(Terminal, SurvivesAHostilePeerThatIsKilled) {
    const std::string huge(10 << 20, 'x');
    std::string noise(1 << 18, '\0');
    std::ranges::generate(noise, std::mt19937(1));
    ChildProcess peer([&, pid = getpid()] {
        BareSocket in("In", pid);
        Eventually([&] { return in.Connect(); });
        // The noise is random but the same in every run. The form feed after it lets the reader
        // find the next record, and "half" never gets its own, so it must be dropped.
        in.Write("log:" + huge + '\f' + noise + "\flog:whole\flog:half");
        return raise(SIGKILL);
    });
    mServer.Start();
    peer.Wait();
    ASSERT_EQ(Logged(2).size(), 2u);

    // However busy the machine is, a reader that waits uses next to no processor time.
    const std::clock_t before = std::clock();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_LT(std::clock() - before, CLOCKS_PER_SEC / 10);

    // Once the server has stopped, the payloads can be read without the lock. Comparing inside
    // EXPECT_TRUE keeps 10 MiB out of a failure message.
    mServer.Stop();
    EXPECT_TRUE(mPayloads == (std::vector{huge, "whole"s}));
}

TEST_F(Terminal, RecordsOfSeveralThreadsDoNotMix) {
    constexpr int kRecords = 5;
    constexpr size_t kSize = 300'000;
    mServer.Start();
    Numbered<PipeTerminal> client(false);
    client.Start();
    const auto sendAll = [&](char fill) {
        for (int i = 0; i < kRecords; ++i) client.Send("log", std::string(kSize, fill).c_str());
    };
    // Destroyed before the client, these threads are joined while it still exists. A payload in
    // which the letters mix equals neither string and leaves a count short.
    const std::jthread first(sendAll, 'a'), second(sendAll, 'b');
    const auto payloads = Logged(2 * kRecords);
    for (const char fill : {'a', 'b'}) {
        EXPECT_EQ(std::ranges::count(payloads, std::string(kSize, fill)), kRecords);
    }
}

TEST_F(Terminal, ReportsExceptionsAndGoesOn) {
    const ErrorLog log;
    mServer.RegisterCommandCallback(
        "fail", [](const KStringA&, const KStringA&) -> bool { throw std::runtime_error("no"); });
    // An int is not a std::exception, so a handler for that type alone would miss it. The timer is
    // due again and again, hence at least two messages and not exactly two.
    mServer.RegisterTimerCommand([](KStringA&, KStringA&) -> bool { throw 1; }, 0);
    StartWithBarePeer();
    mIn.Write("fail:\flog:after\f");
    EXPECT_THAT(Logged(1), ElementsAre("after"));
    EXPECT_TRUE(Eventually([&] { return log.Messages().size() >= 2; }));
    // Stops the failing timer while the log still exists.
    mServer.Stop();
}

TEST_F(Terminal, TimersSendWhatTheyLeftOnceTheirIntervalHasPassed) {
    // This timer must stay silent. A due time that overflowed with INT_MAX would fire at once, and
    // a record would then start with "no" instead of a colon.
    mServer.RegisterTimerCommand([](KStringA& command, KStringA&) { return command = "no", true; },
                                 INT_MAX);
    mServer.RegisterTimerCommand(
        [](KStringA&, KStringA& payload) {
            const KStringA now(static_cast<int>(Platform::MillisecondsSinceLoad()));
            payload += now;
            // The record is sent although the callback returns false. The command is left empty,
            // so it reads as a colon and the time.
            return false;
        },
        600);
    mServer.Start();
    End client(false);
    ASSERT_TRUE(client.AwaitServer());
    KStringA first, second;
    ASSERT_TRUE(client.Read(first, '\f') && client.Read(second, '\f'));
    ASSERT_TRUE(first[0] == ':' && second[0] == ':');
    const int firstFiring = std::stoi(first.Buffer() + 1);
    const int secondFiring = std::stoi(second.Buffer() + 1);
    EXPECT_GT(firstFiring, 600);
    EXPECT_GT(secondFiring, 1200);
    // Due again once the clock has passed the interval, it fires on the first tick after that: the
    // second one, never the next. A late tick only delays a firing; a tick of slack allows for it.
    constexpr int kTick = 500;
    EXPECT_GT(secondFiring - firstFiring, 600);
    EXPECT_LT(secondFiring - firstFiring, 600 + 2 * kTick);
}

TEST_F(Terminal, StopsWhileASendWaitsForAPeerThatNeverReads) {
    mServer.RegisterTimerCommand(
        [](KStringA&, KStringA& payload) { return payload = KStringA('x', 4 << 20), true; }, 0);
    StartWithBarePeer();
    // Two bytes prove that the send of 4 MiB has begun. Nothing reads the rest, so Stop has to
    // break off a blocked write.
    EXPECT_EQ(mOut.Read(2), ":x");
    mServer.Stop();
    EXPECT_FALSE(mServer.Connected());
}

TEST_F(Terminal, StartsAgainAfterStoppingAndStopsWhenDestroyed) {
    for (const size_t round : {1, 2}) {
        Numbered<PipeTerminal> client(false);
        // Without a server, Start leaves the client unconnected and can be called again. Repeating
        // it on the running server does no harm either.
        client.Start();
        EXPECT_FALSE(client.IsConnected());
        mServer.Start();
        client.Start();
        mServer.Start();
        EXPECT_TRUE(mServer.IsConnected() && client.IsConnected());
        client.Send("log", "round");
        // Payloads add up over the rounds, so the second round expects two.
        EXPECT_EQ(Logged(round).size(), round);
        mServer.Stop();
        EXPECT_FALSE(mServer.IsConnected());
    }
}

}  // namespace
}  // namespace VEK::Objects

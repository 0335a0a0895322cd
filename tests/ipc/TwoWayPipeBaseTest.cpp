#include "vek/ipc/TwoWayPipeBase.h"

#include <gtest/gtest.h>

#include <future>

#include "ipc/Peers.h"
#include "support/ChildProcess.h"
#include "support/TestAllocator.h"

namespace VEK::Objects {
namespace {

using Testing::ChildProcess;

constexpr uid_t kNobody = 65534;

TEST(PipeConnect, AdmitsOneServerAndOneClient) {
    End server(true), secondServer(true), client(false), secondClient(false);
    EXPECT_EQ(client.PipeConnect(false), 0);
    EXPECT_FALSE(client.Connected() || client.Send("a") || client.Flush());
    ASSERT_EQ(server.PipeConnect(true), 2);

    KStringA line;
    EXPECT_TRUE(server.Connected());
    EXPECT_FALSE(server.ReadLine(line) || server.SendFlush("too early"));
    EXPECT_EQ(secondServer.PipeConnect(true), 0);
    ASSERT_EQ(client.PipeConnect(false), 1);
    EXPECT_EQ(secondClient.PipeConnect(false), 0);

    EXPECT_TRUE(client.SendFlush("%s %d\n", "line", 1));
    EXPECT_TRUE(server.ReadLine(line));
    EXPECT_STREQ(line, "line 1\r");
    EXPECT_EQ(secondClient.PipeConnect(false), 0);
}

TEST(SendFlush, ReportsTextLostBeforeThePeerCame) {
    End server(true), client(false);
    ASSERT_EQ(server.PipeConnect(true), End::kCreated);
    EXPECT_FALSE(server.Send("lost\n"));
    ASSERT_EQ(client.PipeConnect(false), End::kConnected);
    EXPECT_FALSE(server.SendFlush("x\n")) << "the flush reports the lost text";
    EXPECT_TRUE(server.SendFlush("y\n")) << "once";

    KStringA line;
    for (const char* const expected : {"x\r", "y\r"}) {
        EXPECT_TRUE(client.ReadLine(line));
        EXPECT_STREQ(line, expected);
    }
}

TEST(PipeConnect, TellsLongNamesApartAndRefusesOverlongOnes) {
    const std::wstring stem = std::to_wstring(getpid()) + std::wstring(400, L'\u00E9');
    const std::wstring up = stem + L"up", down = stem + L"down", overlong = stem + stem;
    TwoWayPipeBase server(up.c_str(), down.c_str()), client(down.c_str(), up.c_str());
    EXPECT_EQ(server.PipeConnect(true), End::kCreated);
    EXPECT_EQ(client.PipeConnect(false), End::kConnected);
    server.PipeDisconnect();
    EXPECT_EQ(TwoWayPipeBase(overlong.c_str(), down.c_str()).PipeConnect(true), End::kFailed);
}

TEST(PipeConnect, TakesOverTheNameOfADeadOwner) {
    const int pid = getpid();
    ChildProcess owner([pid] {
        End server(true, pid);
        server.PipeConnect(true);
        return pause();
    });
    End client(false);
    ASSERT_TRUE(client.AwaitServer());
    owner.Kill();
    EXPECT_EQ(End(true).PipeConnect(true), End::kCreated);
}

TEST(PipeConnect, BothEndsRefuseAnotherUser) {
    if (geteuid() == kNobody || ChildProcess([] { return setuid(kNobody); }).Wait() != 0) {
        GTEST_SKIP() << "cannot become another user";
    }
    const int pid = getpid();
    End server(true);
    ASSERT_EQ(server.PipeConnect(true), End::kCreated);
    ChildProcess stranger([pid] {
        BareSocket in("In", pid), out("Out", pid);
        return setuid(kNobody) != 0 || !in.Connect() || !in.Write("forged\n") || !out.Connect();
    });
    ASSERT_EQ(stranger.Wait(), 0);
    KStringA line;
    EXPECT_FALSE(server.ReadLine(line) || server.Send("secret"));
    EXPECT_STREQ(line, "");
    EXPECT_EQ(End(false).PipeConnect(false), End::kConnected) << "the place is free again";

    ASSERT_EQ(server.PipeConnect(true), End::kCreated);
    ChildProcess client([pid] { return setuid(kNobody) + End(false, pid).PipeConnect(false); });
    EXPECT_EQ(client.Wait(), End::kFailed);
    EXPECT_EQ(End(false).PipeConnect(false), End::kConnected) << "the refused one left no trace";
}

class ConnectedPipes : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(mServer.PipeConnect(true), End::kCreated);
        ASSERT_EQ(mClient.PipeConnect(false), End::kConnected);
    }

    struct Server : End {
        using End::End;
        using End::getChar;
    };

    Server mServer{true};
    End mClient{false};
    KStringA mRecord;
};

TEST_F(ConnectedPipes, AClosedPeerFailsReadsAndWrites) {
    ASSERT_TRUE(mClient.Send("\xFFwhole;;half"));
    mClient.PipeDisconnect();
    EXPECT_EQ(mServer.getChar(), 255);
    for (const char* const expected : {"whole", ""}) {
        EXPECT_TRUE(mServer.Read(mRecord, ';'));
        EXPECT_STREQ(mRecord, expected);
    }
    EXPECT_FALSE(mServer.Read(mRecord, ';'));
    EXPECT_STREQ(mRecord, "half");
    EXPECT_EQ(mServer.getChar(), -1);
    EXPECT_FALSE(mServer.Send("lost"));
    EXPECT_FALSE(mServer.Flush());
}

TEST_F(ConnectedPipes, CancellingEndsReadsUntilThePipesAreReopened) {
    auto pending = std::async(std::launch::async, [this] { return mServer.ReadLine(mRecord); });
    EXPECT_EQ(pending.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);
    mServer.CancelIO();
    EXPECT_FALSE(pending.get());
    EXPECT_TRUE(mClient.Send("late\n"));
    EXPECT_FALSE(mServer.ReadLine(mRecord));
    EXPECT_TRUE(mServer.Send("sending goes on"));

    SetUp();
    EXPECT_TRUE(mClient.Send("again\n"));
    EXPECT_TRUE(mServer.ReadLine(mRecord));
}

TEST_F(ConnectedPipes, ACopyLeavesThePipesAlone) {
    {
        TwoWayPipeBase copy;
        copy = TwoWayPipeBase(mServer);
        EXPECT_EQ(copy.PID(), getpid());
        EXPECT_FALSE(copy.Connected());
    }
    EXPECT_TRUE(mServer.Send("alive\n"));
    EXPECT_TRUE(mClient.ReadLine(mRecord));
}

TEST_F(ConnectedPipes, ARecordThatMemoryCannotHoldIsLostWhole) {
    const std::string large(10'000, 'x');
    Testing::SweepAllocationFailures([&] {
        KStringA record;
        if (mClient.Send("%s;", large.c_str()) && mServer.Read(record, ';')) {
            EXPECT_EQ(record.Buffer(), large);
        }
        ASSERT_TRUE(mClient.Send("next;"));
        EXPECT_TRUE(mServer.Read(record, ';'));
        EXPECT_STREQ(record, "next");
    });
}

}  // namespace
}  // namespace VEK::Objects

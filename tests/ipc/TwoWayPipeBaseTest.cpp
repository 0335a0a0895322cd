#include "vek/ipc/TwoWayPipeBase.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ipc/Peers.h"
#include "support/ChildProcess.h"
#include "support/TestAllocator.h"

namespace VEK::Objects {
namespace {

using Testing::ChildProcess;

constexpr uid_t kNobody = 65534;

/// Where a stranger would call a server's names: at their sockets' files, and at the names as
/// addresses that any user could reach.
std::vector<SocketAddress> AddressesOfTheNames(int pid, uid_t user) {
    std::vector<SocketAddress> addresses;
    for (const std::string side : {"In", "Out"}) {
        const std::string path = ServerSocket(side, pid, user);
        addresses.push_back(FileAddress(path));
        const size_t name = PipeFolder(user).size() + 1;
        addresses.push_back(AbstractAddress(path.substr(name, path.rfind('|') - name)));
    }
    return addresses;
}

bool Calls(const SocketAddress& address, int flags = 0) {
    const Platform::Descriptor caller(socket(AF_UNIX, SOCK_STREAM | flags, 0));
    return connect(caller.Number(), address.Native(), address.size) == 0;
}

/// A socket bound at the path, if it can be.
std::optional<Platform::Descriptor> BoundSocket(int type, const std::string& path) {
    Platform::Descriptor bound(socket(AF_UNIX, type, 0));
    const SocketAddress address = FileAddress(path);
    if (bind(bound.Number(), address.Native(), address.size) != 0) {
        return std::nullopt;
    }
    return bound;
}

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
    EXPECT_EQ(End(false).PipeConnect(false), End::kFailed) << "the dead owner's names are gone";
    End next(true);
    EXPECT_EQ(next.PipeConnect(true), End::kCreated);
    EXPECT_EQ(End(false).PipeConnect(false), End::kConnected);
}

/// A server of static storage, which `exit` closes.
End& StaticServer() {
    static End server(true);
    return server;
}

TEST(PipeConnect, AForkedCopyOfTheCreatorLeavesItTheNames) {
    const struct {
        const char* name;
        int (*leave)();
    } ways[] = {
        {"disconnects", [] { return StaticServer().PipeDisconnect(), 0; }},
        {"exits", []() -> int { std::exit(0); }},
    };
    End& server = StaticServer();
    for (const auto& [name, leave] : ways) {
        SCOPED_TRACE(name);
        ASSERT_EQ(server.PipeConnect(true), End::kCreated);
        std::fflush(nullptr);
        EXPECT_EQ(ChildProcess(leave).Wait(), 0);
        EXPECT_TRUE(std::filesystem::exists(ServerSocket("In")));

        End client(false), second(true);
        EXPECT_EQ(client.PipeConnect(false), End::kConnected);
        EXPECT_EQ(second.PipeConnect(true), End::kFailed) << "the first server holds the names";
        KStringA line;
        EXPECT_TRUE(client.SendFlush("to the first\n") && server.ReadLine(line));
        EXPECT_STREQ(line, "to the first\r");

        server.PipeDisconnect();
        EXPECT_EQ(second.PipeConnect(true), End::kCreated) << "the names are free again";
        second.PipeDisconnect();
        EXPECT_FALSE(std::filesystem::exists(ServerSocket("In")));
    }
}

TEST(PipeConnect, AForkedCopyThatDisconnectsLeavesTheCreatorsSendsWaiting) {
    End server(true), client(false);
    ASSERT_EQ(server.PipeConnect(true), End::kCreated);
    ASSERT_EQ(client.PipeConnect(false), End::kConnected);
    std::fflush(nullptr);
    ASSERT_EQ(ChildProcess([&] { return server.PipeDisconnect(), 0; }).Wait(), 0);

    // More than the sockets hold, so that the send waits until the client reads.
    const std::string text(1 << 22, 'x');
    std::promise<clockid_t> senderClock;
    std::thread sender([&] {
        clockid_t clock = 0;
        pthread_getcpuclockid(pthread_self(), &clock);
        senderClock.set_value(clock);
        EXPECT_TRUE(server.SendFlush("%s\n", text.c_str()));
    });
    const clockid_t clock = senderClock.get_future().get();
    const auto used = [clock] {
        timespec time = {};
        clock_gettime(clock, &time);
        return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
    };
    // The send writes until the sockets are full, and then waits: a tenth of a second in which it
    // takes next to no processor time shows that it waits. One that spins takes all of each.
    bool waits = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (auto before = used(); !waits && std::chrono::steady_clock::now() < deadline;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const auto after = used();
        waits = after - before < std::chrono::milliseconds(20);
        before = after;
    }
    EXPECT_TRUE(waits) << "the waiting send spins";
    KStringA line;
    EXPECT_TRUE(client.ReadLine(line));
    EXPECT_EQ(line.GetLen(), text.size() + 1);
    sender.join();
}

TEST(PipeConnect, PairsWhateverTheEnvironmentOfEitherSide) {
    const int pid = getpid();
    ChildProcess server([pid] {
        clearenv();
        setenv("TMPDIR", "/nonexistent", 1);
        setenv("XDG_RUNTIME_DIR", "/nonexistent", 1);
        End end(true, pid);
        KStringA line;
        // Reading answers at once until the peer comes.
        return end.PipeConnect(true) == End::kCreated &&
                       Eventually([&] { return end.ReadLine(line); }) && line == "hi\r"
                   ? 0
                   : 1;
    });
    End client(false);
    ASSERT_TRUE(client.AwaitServer());
    EXPECT_TRUE(client.SendFlush("hi\n"));
    EXPECT_EQ(server.Wait(), 0);
}

TEST(PipeConnect, AProcessWhoseUserItsNamespaceCannotNameHasNoPipes) {
    constexpr int kCannotTest = 100;
    const int pid = getpid();
    End server(true);
    ASSERT_EQ(server.PipeConnect(true), End::kCreated);
    ChildProcess unnamed([pid] {
        // Without a map of its user, this process and every other user read as the overflow one.
        if (unshare(CLONE_NEWUSER) != 0 || geteuid() != kNobody) return kCannotTest;
        return End(false, pid).PipeConnect(false) + 10 * End(true, pid + 1).PipeConnect(true);
    });
    const int result = unnamed.Wait();
    if (result == kCannotTest) GTEST_SKIP() << "cannot make a user namespace";
    EXPECT_EQ(result, 0) << "client + 10 * creator";
}

/// Runs children as another user than this process's, which is `kNobody`'s.
class Stranger : public testing::Test {
protected:
    void SetUp() override {
        if (geteuid() == kNobody || ChildProcess([] { return setuid(kNobody); }).Wait() != 0) {
            GTEST_SKIP() << "cannot become another user";
        }
    }

    /// A server of `nobody` that holds its pipes until it is killed, under `mask` where one is
    /// given; `created` is what its `PipeConnect(true)` answered.
    std::unique_ptr<ChildProcess> ServerOfNobody(char& created,
                                                 std::optional<mode_t> mask = std::nullopt) const {
        int ready[2];
        if (pipe(ready) != 0) return nullptr;
        const Platform::Descriptor readyIn(ready[0]), readyOut(ready[1]);
        auto server = std::make_unique<ChildProcess>([&, pid = mPid] {
            if (setuid(kNobody) != 0) return -1;
            if (mask) umask(*mask);
            End end(true, pid);
            const char answer = static_cast<char>(end.PipeConnect(true));
            write(readyOut.Number(), &answer, 1);
            return pause();
        });
        if (read(readyIn.Number(), &created, 1) != 1) created = 0;
        return server;
    }

    const int mPid = getpid();
    const uid_t mUser = geteuid();
};

TEST_F(Stranger, CanNeitherReachNorPlaceNorRemoveAName) {
    End server(true);
    ASSERT_EQ(server.PipeConnect(true), End::kCreated);
    ChildProcess stranger([pid = mPid, user = mUser] {
        if (setuid(kNobody) != 0) return -1;
        int reached = 0;
        for (const SocketAddress& address : AddressesOfTheNames(pid, user))
            reached += Calls(address);
        for (const std::string side : {"In", "Out"}) {
            const std::string path = ServerSocket(side, pid, user);
            for (const std::string& placed : {path + "x", PipeFolder(user) + "/x", path}) {
                for (const int type : {SOCK_STREAM, SOCK_DGRAM, SOCK_SEQPACKET}) {
                    reached += BoundSocket(type, placed).has_value();
                }
            }
            reached += unlink(path.c_str()) == 0;
        }
        return reached + (mkdir((PipeFolder(user) + "/x").c_str(), 0700) == 0);
    });
    EXPECT_EQ(stranger.Wait(), 0) << "what the stranger reached";

    End client(false);
    ASSERT_EQ(client.PipeConnect(false), End::kConnected);
    KStringA line;
    EXPECT_TRUE(client.SendFlush("mine\n") && server.ReadLine(line));
    EXPECT_STREQ(line, "mine\r");
}

TEST_F(Stranger, WhoComesFirstTakesNoName) {
    char created = 0;
    const auto stranger = ServerOfNobody(created);
    EXPECT_EQ(created, End::kCreated) << "the stranger has pipes of its own";

    End server(true), client(false);
    ASSERT_EQ(server.PipeConnect(true), End::kCreated);
    ASSERT_EQ(client.PipeConnect(false), End::kConnected);
    KStringA line;
    EXPECT_TRUE(client.SendFlush("mine\n") && server.ReadLine(line));
    EXPECT_STREQ(line, "mine\r");
    EXPECT_TRUE(server.SendFlush("yours\n") && client.ReadLine(line));
    EXPECT_STREQ(line, "yours\r");
}

TEST_F(Stranger, WhoFloodsTheNamesDelaysNobody) {
    End server(true);
    ASSERT_EQ(server.PipeConnect(true), End::kCreated);
    std::vector<std::unique_ptr<ChildProcess>> floods;
    for (int i = 0; i < 4; ++i) {
        floods.push_back(std::make_unique<ChildProcess>([pid = mPid, user = mUser] {
            if (setuid(kNobody) != 0) return -1;
            const auto addresses = AddressesOfTheNames(pid, user);
            for (const auto start = std::chrono::steady_clock::now();
                 std::chrono::steady_clock::now() - start < std::chrono::seconds(5);) {
                for (const SocketAddress& address : addresses) Calls(address, SOCK_NONBLOCK);
            }
            return 0;
        }));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    End client(false);
    EXPECT_EQ(client.PipeConnect(false), End::kConnected);
    KStringA line;
    EXPECT_TRUE(client.SendFlush("through\n") && server.ReadLine(line));
    EXPECT_STREQ(line, "through\r");
}

TEST_F(Stranger, ReachesItsOwnNamesWhateverItsUmask) {
    for (const mode_t mask : {0277, 0777, 0477}) {
        SCOPED_TRACE(testing::Message() << "umask " << std::oct << mask);
        ChildProcess user([pid = mPid, mask] {
            if (setuid(kNobody) != 0) return -1;
            umask(mask);
            End server(true, pid), client(false, pid);
            return server.PipeConnect(true) == End::kCreated &&
                           client.PipeConnect(false) == End::kConnected
                       ? 0
                       : 1;
        });
        EXPECT_EQ(user.Wait(), 0);
    }

    // A creator killed under the narrowest of these masks leaves its name to the next.
    char created = 0;
    const auto killed = ServerOfNobody(created, 0477);
    ASSERT_EQ(created, End::kCreated);
    killed->Kill();
    ChildProcess next([pid = mPid] {
        if (setuid(kNobody) != 0) return -1;
        umask(0477);
        return End(true, pid).PipeConnect(true) == End::kCreated ? 0 : 1;
    });
    EXPECT_EQ(next.Wait(), 0);
}

/// The folder of pipes of a user that this test alone runs as, in some state.
class PipeFolderOfAUser : public testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "only the superuser can be any user";
        Remove();
    }
    void TearDown() override { Remove(); }

    void Remove() const {
        std::filesystem::remove_all(mFolder);
        std::filesystem::remove_all(mFolder + "-real");
    }

    /// 2 for a pair that the user's server created and its client connected to, else the sum of
    /// what both answered.
    int PairAsTheUser() const {
        return ChildProcess([user = mUser] {
                   if (setgid(user) != 0 || setuid(user) != 0) return -1;
                   End server(true), client(false);
                   const int created = server.PipeConnect(true);
                   return created == End::kCreated ? created * (client.PipeConnect(false) == 1)
                                                   : created + client.PipeConnect(false);
               })
            .Wait();
    }

    const uid_t mUser = 3'000'000 + getpid();
    const std::string mFolder = PipeFolder(mUser);
};

TEST_F(PipeFolderOfAUser, IsMadeForTheUserAloneWhenMissing) {
    EXPECT_EQ(PairAsTheUser(), 2);
    struct stat status = {};
    ASSERT_EQ(lstat(mFolder.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode, S_IFDIR | S_IRWXU);
    EXPECT_EQ(status.st_uid, mUser);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(mFolder), {}), 0)
        << "the pair gave its names up";
}

TEST_F(PipeFolderOfAUser, IsRefusedAndLeftAsItIsWhenNotTheUsersAloneOrNoFolder) {
    const auto makeFolder = [](const std::string& path, mode_t mode, uid_t owner) {
        return mkdir(path.c_str(), mode) == 0 && chmod(path.c_str(), mode) == 0 &&
               chown(path.c_str(), owner, owner) == 0;
    };
    const struct {
        const char* name;
        std::function<bool()> make;
    } cases[] = {
        {"another user's", [&] { return makeFolder(mFolder, 0700, 0); }},
        {"open to its group", [&] { return makeFolder(mFolder, 0770, mUser); }},
        {"open to others", [&] { return makeFolder(mFolder, 0701, mUser); }},
        {"a link to the user's own folder",
         [&] {
             return makeFolder(mFolder + "-real", 0700, mUser) &&
                    symlink((mFolder + "-real").c_str(), mFolder.c_str()) == 0 &&
                    lchown(mFolder.c_str(), mUser, mUser) == 0;
         }},
        {"a file",
         [&] {
             return Platform::Descriptor(open(mFolder.c_str(), O_CREAT | O_WRONLY, 0600)) &&
                    chown(mFolder.c_str(), mUser, mUser) == 0;
         }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(make());
        struct stat before = {}, after = {};
        lstat(mFolder.c_str(), &before);
        EXPECT_EQ(PairAsTheUser(), 0);
        ASSERT_EQ(lstat(mFolder.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_ino, before.st_ino);
        Remove();
    }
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

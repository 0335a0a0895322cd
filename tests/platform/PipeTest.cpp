/*
 * Checks named pipes between threads and processes: who may hold a name, which files stand for it,
 * how long a wait lasts and what becomes of a name after a fork. A creator takes a name for one
 * direction and a client opens it for the other. The names lead to files in a folder of /tmp that
 * belongs to the user, so tests put the process id into them to keep runs apart. Where processes
 * have to act in turn, single bytes through ordinary pipes tell one that the other has finished
 * its step.
 */
#include "vek/platform/Pipe.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "support/ChildProcess.h"
#include "support/Race.h"
#include "vek/platform/Descriptor.h"

namespace VEK::Platform {
namespace {

using namespace std::chrono_literals;
using Objects::Testing::ChildProcess;
using Objects::Testing::Race;

// The process id keeps test processes that run at the same time from contending for one name.
std::wstring UniqueName(const std::wstring& text) { return text + std::to_wstring(getpid()); }

TEST(Pipe, OneOfManyCreatorsAtOnceHoldsAName) {
    const std::wstring name = UniqueName(L"contested.");
    std::atomic<int> holders = 0, taken = 0;
    Race(8, [&](int) {
        for (int round = 0; round < 5000; ++round) {
            Pipe pipe;
            if (!pipe.Create(name.c_str(), Pipe::kRead)) continue;
            // The count is raised after the name is won and lowered before it is given up. Were it
            // lowered after Close, the next creator could raise it to 2 without any fault in the
            // pipe.
            EXPECT_EQ(++holders, 1);
            ++taken;
            std::this_thread::yield();  // long enough for others to try
            --holders;
            pipe.Close();
        }
    });
    // Without at least one success, the check in the loop would have tested nothing.
    EXPECT_GT(taken, 0);
    Pipe last;
    EXPECT_TRUE(last.Create(name.c_str(), Pipe::kWrite)) << "the name is free again";
}

TEST(Pipe, NamesOfAnyTextStayApartAndInTheirFolder) {
    const std::string folder = "/tmp/vek-" + std::to_string(geteuid());
    const std::wstring pid = std::to_wstring(getpid());
    // The last four are units that are no text, and the character that stands in for such units.
    const std::vector<std::wstring> names = {
        L"../" + pid,    L".." + pid,     L"." + pid,      L"%2E." + pid,     L"a/" + pid,
        L"a%2F" + pid,   L"a|" + pid,     L"a#" + pid,     L"a/../" + pid,    L"/" + pid,
        L"\xD800" + pid, L"\xDC00" + pid, L"\xFFFD" + pid, L"\x110000" + pid,
    };
    std::vector<Pipe> creators(names.size()), openers(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        // All creators stay open together, so two names that led to the same file would make the
        // later Create fail. That is how "a/" is told from "a%2F", and a lone surrogate from
        // U+FFFD.
        ASSERT_TRUE(creators[i].Create(names[i].c_str(), Pipe::kRead)) << i;
    }
    // Taken as paths, "../" and the id would leave the folder for /tmp, and "a/" would need a
    // subfolder. symlink_status looks at the entry itself, so even a dangling link would be
    // noticed.
    for (const std::string& outside : {"/tmp/" + std::to_string(getpid()), folder + "/a"}) {
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(outside))) << outside;
    }
    for (size_t i = 0; i < names.size(); ++i) {
        ASSERT_TRUE(openers[i].Open(names[i].c_str(), Pipe::kWrite)) << i;
        // Each pipe gets a letter of its own, "a" to "n". They are read back after all have been
        // written, so a client that reached the wrong creator shows as a wrong letter.
        ASSERT_TRUE(openers[i].Write(std::string(1, static_cast<char>('a' + i))));
    }
    for (size_t i = 0; i < names.size(); ++i) {
        char byte = 0;
        EXPECT_EQ(creators[i].Read({&byte, 1}), 1u);
        EXPECT_EQ(byte, 'a' + static_cast<int>(i));
    }
}

TEST(Pipe, FileNamesOfTextAreItsUtf8) {
    const std::wstring name = L"\u00E9\U0001F600." + std::to_wstring(getpid());
    Pipe creator;
    ASSERT_TRUE(creator.Create(name.c_str(), Pipe::kRead));
    const std::string stem = "/tmp/vek-" + std::to_string(geteuid()) + "/\xC3\xA9\xF0\x9F\x98\x80.";
    // A name has two files: one under the name itself, which holds the name, and a socket whose
    // name ends in the creator's direction.
    EXPECT_TRUE(std::filesystem::exists(stem + std::to_string(getpid())));
    EXPECT_TRUE(std::filesystem::exists(stem + std::to_string(getpid()) + "|read"));
}

TEST(Pipe, AWaitForAPeerLastsAsLongAsAskedOrUntilCancelled) {
    using std::chrono::milliseconds;
    const std::wstring name = UniqueName(L"waiting.");
    // Values that a narrower type would spoil. Cut to 32 bits, 2^32 ms is 0 and 2^32 + 50 is 50,
    // both over before the 200 ms below; 3,000,000,000 exceeds a signed int, and the maximum
    // overflows when added to the present time.
    for (const milliseconds timeout : {milliseconds(4'294'967'296), milliseconds(4'294'967'346),
                                       milliseconds(3'000'000'000), milliseconds::max()}) {
        SCOPED_TRACE(timeout.count());
        Pipe creator;
        ASSERT_TRUE(creator.Create(name.c_str(), Pipe::kRead));
        auto waiting = std::async(std::launch::async, [&] { return creator.WaitForPeer(timeout); });
        EXPECT_EQ(waiting.wait_for(milliseconds(200)), std::future_status::timeout);
        // Ends the wait from another thread. Without it the future's destructor, which joins the
        // thread, would block for as long as the timeout.
        creator.Cancel();
        EXPECT_EQ(waiting.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        EXPECT_FALSE(waiting.get());
    }
    Pipe creator;
    ASSERT_TRUE(creator.Create(name.c_str(), Pipe::kRead));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(creator.WaitForPeer(milliseconds(30)));
    // A wait that nobody ends must not return early either.
    EXPECT_GE(std::chrono::steady_clock::now() - start, milliseconds(30));
}

// Signals that arrive during a wait, as a profiler's, a watchdog's or SIGCHLD do, and interrupt
// it, since their handler asks for no restart.
volatile sig_atomic_t gSignalsArrived = 0;

TEST(Pipe, AWaitForAPeerEndsOnTimeWhileSignalsArrive) {
    // Both periods are shorter than the wait of 200 ms, so it is interrupted about 4 times with
    // the first and about 28 times with the second. A wait that started over at each signal would
    // not end.
    for (const suseconds_t period : {50'000, 7'000}) {
        SCOPED_TRACE(testing::Message() << "a signal every " << period << " us");
        Objects::Testing::InChildProcess([period] {
            struct sigaction action = {};
            action.sa_handler = [](int) { gSignalsArrived = gSignalsArrived + 1; };
            sigemptyset(&action.sa_mask);
            ASSERT_EQ(sigaction(SIGALRM, &action, nullptr), 0);
            Pipe creator;
            ASSERT_TRUE(creator.Create(UniqueName(L"interrupted.").c_str(), Pipe::kRead));

            // A watchdog, which the signals never reach, ends a wait that would not end itself.
            sigset_t alarm;
            sigemptyset(&alarm);
            sigaddset(&alarm, SIGALRM);
            // A thread inherits the signal mask of the one that starts it. Blocking the signal
            // before the watchdog starts and unblocking it afterwards leaves the main thread as
            // the one that receives it.
            pthread_sigmask(SIG_BLOCK, &alarm, nullptr);
            std::promise<void> waited;
            std::thread watchdog([&creator, ended = waited.get_future()] {
                // The 3 s lie beyond the 2 s allowed below, so a wait that had to be cancelled
                // fails the test instead of hanging it.
                if (ended.wait_for(3s) == std::future_status::timeout) creator.Cancel();
            });
            pthread_sigmask(SIG_UNBLOCK, &alarm, nullptr);

            const itimerval every = {{0, period}, {0, period}}, never = {};
            EXPECT_EQ(setitimer(ITIMER_REAL, &every, nullptr), 0);
            const auto start = std::chrono::steady_clock::now();
            EXPECT_FALSE(creator.WaitForPeer(200ms));
            const auto time = std::chrono::steady_clock::now() - start;
            // Stops the timer before the join and the checks, which need no interruptions.
            setitimer(ITIMER_REAL, &never, nullptr);
            waited.set_value();
            watchdog.join();

            // Makes sure that signals did arrive, or the times below would say nothing about them.
            EXPECT_GT(gSignalsArrived, 1);
            EXPECT_GE(time, 200ms);
            EXPECT_LT(time, 2s) << "the wait began again at each signal";
        });
    }
}

// A container runs its main process as process 1, and a process in a namespace of its own may
// meet the id of a process of another namespace.
TEST(Pipe, AForkedCopyInAnotherPidNamespaceLeavesTheCreatorItsName) {
    // Chosen apart from the other results, 0 to 4 and 10 upwards, so that a system which forbids
    // namespaces leads to a skip and not to a failure.
    constexpr int kCannotTest = 100;
    const std::wstring name = UniqueName(L"x.");
    int ready[2];
    ASSERT_EQ(pipe2(ready, O_CLOEXEC), 0);
    Descriptor readyIn(ready[0]), readyOut(ready[1]);
    // Output still in a buffer would be copied by the fork and could then be written twice.
    std::fflush(nullptr);
    ChildProcess parent([&] {
        readyIn = {};
        // unshare does not move the caller: its next child becomes process 1 of the new namespace.
        // Hence the nested child processes, one level for each namespace.
        if (unshare(CLONE_NEWPID) != 0) return kCannotTest;
        return ChildProcess([&] {
                   Pipe creator;
                   if (getpid() != 1 || !creator.Create(name.c_str(), Pipe::kWrite)) return 1;
                   if (unshare(CLONE_NEWPID) != 0) return 2;
                   // Process 1 of a namespace of its own, as its creator is of another.
                   const int copy = ChildProcess([&] {
                                        // Creator and copy now both see themselves as process 1,
                                        // so comparing process ids cannot tell them apart.
                                        if (getpid() != 1) return 1;
                                        // The copy's Close must leave the name and its files to
                                        // the creator.
                                        creator.Close();
                                        return 0;
                                    }).Wait();
                   if (copy != 0) return 10 + copy;
                   // Sent after the copy has ended, so the checks in the test run when any harm
                   // would already be done.
                   if (write(readyOut.Number(), "c", 1) != 1) return 3;
                   readyOut = {};
                   return creator.WaitForPeer(10s) && creator.Write("k") ? 0 : 4;
               })
            .Wait();
    });
    // The test drops its own writing end. If the processes all end without sending the byte, the
    // read below gives 0 instead of waiting for good.
    readyOut = {};
    char closed = 0;
    if (read(readyIn.Number(), &closed, 1) != 1) {
        const int result = parent.Wait();
        if (result == kCannotTest) GTEST_SKIP() << "cannot make a pid namespace";
        FAIL() << "the creator's processes ended with " << result;
    }
    Pipe second, client;
    // The attempt comes from outside both namespaces, where the creator has yet another process
    // id.
    EXPECT_FALSE(second.Create(name.c_str(), Pipe::kWrite)) << "the creator holds its name";
    second.Close();
    // Opening ends the creator's WaitForPeer, after which it sends "k" and exits with 0.
    ASSERT_TRUE(client.Open(name.c_str(), Pipe::kRead)) << "the creator is reached";
    char byte = 0;
    EXPECT_EQ(client.Read({&byte, 1}), 1u);
    EXPECT_EQ(byte, 'k');
    EXPECT_EQ(parent.Wait(), 0);
}

// A host that forks to go to the background lets its first process end at once.
TEST(Pipe, AForkedCopyThatOutlivesItsCreatorHoldsTheNameUntilItCloses) {
    const std::wstring name = UniqueName(L"background.");
    int go[2], closed[2];
    ASSERT_EQ(pipe2(go, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(closed, O_CLOEXEC), 0);
    Descriptor goIn(go[0]), goOut(go[1]), closedIn(closed[0]), closedOut(closed[1]);
    std::fflush(nullptr);
    ChildProcess creator([&] {
        Pipe pipe;
        if (!pipe.Create(name.c_str(), Pipe::kWrite)) return 1;
        // _exit runs no destructors, so the first process ends without closing its pipe, and what
        // it held is left to the copy.
        if (fork() != 0) _exit(0);  // the copy lives on, and is nobody's child to wait for
        char step = 0;
        // The copy keeps the name until the test sends a byte, so that the check for a held name
        // cannot come too late.
        if (read(goIn.Number(), &step, 1) == 1) {
            pipe.Close();
            write(closedOut.Number(), "c", 1);
        }
        // The copy must not return from here, or it would go on in code meant for the child that
        // the test waits for.
        _exit(0);
    });
    goIn = {};
    // With the test's writing end closed, the read further down ends even if the copy dies without
    // answering.
    closedOut = {};
    ASSERT_EQ(creator.Wait(), 0);
    Pipe next;
    EXPECT_FALSE(next.Create(name.c_str(), Pipe::kWrite)) << "the copy holds the name";
    char step = 0;
    ASSERT_EQ(write(goOut.Number(), "g", 1), 1);
    // Waits until the copy has closed its pipe; otherwise the last Create could run before the
    // name is free.
    ASSERT_EQ(read(closedIn.Number(), &step, 1), 1);
    EXPECT_TRUE(next.Create(name.c_str(), Pipe::kWrite)) << "the copy has let it go";
}

/// Runs a program found on the search path and answers its exit status, or -1 when it cannot.
int RunProgram(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    // The pointers lead into the strings of `arguments`, which is taken by value and outlives the
    // call. posix_spawnp wants a list that ends with a null.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    // A program ended by a signal has no exit status and gives -1 as well.
    return waitpid(child, &status, 0) == child && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool IsMarkedToBeKept(const std::string& path) {
    struct stat status = {};
    // lstat asks about the entry itself, not about what a link leads to.
    return lstat(path.c_str(), &status) == 0 && (status.st_mode & S_ISVTX) != 0;
}

/// Runs `body` as a user that no other test runs as when this process may become one, so that
/// what it does to its folder of pipes meets no other test's names; else as this process's user.
template <class Body>
void AsAUserOfItsOwn(Body body) {
    if (geteuid() != 0) return body();
    // The id contains the process id, so test processes running at the same time get different
    // users and different folders.
    const uid_t user = 3'000'000 + getpid();
    Objects::Testing::InChildProcess([&] {
        // The group has to change first: once setuid has given up root, setgid would be refused.
        // Neither can be undone, which is why this runs in a child.
        ASSERT_EQ(setgid(user), 0);
        ASSERT_EQ(setuid(user), 0);
        body();
    });
    // Done in the parent, which is still root and may remove another user's folder.
    std::filesystem::remove_all("/tmp/vek-" + std::to_string(user));
}

// Cleaners of /tmp remove what has not been touched for a while, unless it carries the sticky bit.
TEST(Pipe, ALongLivedCreatorKeepsItsNameWhenTmpIsCleaned) {
    AsAUserOfItsOwn([] {
        const std::wstring name = UniqueName(L"long-lived.");
        const std::string folder = "/tmp/vek-" + std::to_string(geteuid());
        const std::string lockFile = folder + "/long-lived." + std::to_string(getpid());
        Pipe creator;
        ASSERT_TRUE(creator.Create(name.c_str(), Pipe::kRead));
        EXPECT_TRUE(IsMarkedToBeKept(lockFile));
        EXPECT_TRUE(IsMarkedToBeKept(lockFile + "|read"));

        const std::string rules = folder + "-cleaning.conf";
        // The rule has contents of the folder cleaned once they are older than 1 s, and the sleep
        // of 2 s makes the pipe's files that old. The stream is a temporary, so the rules are
        // written and closed before the cleaner reads them.
        std::ofstream(rules) << "e " << folder << " - - - 1s\n";
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const int cleaned = RunProgram({"systemd-tmpfiles", "--clean", rules});
        std::filesystem::remove(rules);
        // The cleaner may be absent or fail. The test then ends with the marks as its evidence.
        if (cleaned != 0) {
            std::printf("No cleaner of /tmp ran (%d); only the marks were checked.\n", cleaned);
            return;
        }
        EXPECT_TRUE(std::filesystem::exists(lockFile));
        Pipe second, client;
        // The files being there is not enough: the name must still be refused to a second creator
        // and still lead a client to the first.
        EXPECT_FALSE(second.Create(name.c_str(), Pipe::kRead)) << "the name is still taken";
        ASSERT_TRUE(client.Open(name.c_str(), Pipe::kWrite));
        ASSERT_TRUE(client.Write("k"));
        char byte = 0;
        EXPECT_EQ(creator.Read({&byte, 1}), 1u);
        EXPECT_EQ(byte, 'k');
    });
}

mode_t ModeOf(const std::string& path) {
    struct stat status = {};
    // Includes the file type as well as the permissions, so the comparisons below check both. A
    // missing file gives 0.
    return lstat(path.c_str(), &status) == 0 ? status.st_mode : 0;
}

// An earlier build gave a lock file the umask's mode, and a creator killed before it set the
// modes leaves what the umask gave.
TEST(Pipe, ALockFileLeftWithAnyModeGivesItsNameToTheNextCreator) {
    AsAUserOfItsOwn([] {
        const std::string folder = "/tmp/vek-" + std::to_string(geteuid());
        Pipe().Create(UniqueName(L"folder.").c_str(), Pipe::kRead);  // which makes the folder
        // Under these modes the owner cannot open the file for both reading and writing. Root
        // would not be held back by them, so the test says most when it runs as a user of its own.
        for (const mode_t mode : {0400, 0200, 0000}) {
            SCOPED_TRACE(testing::Message() << "mode " << std::oct << mode);
            const std::wstring name = UniqueName(L"left.");
            const std::string lockFile = folder + "/left." + std::to_string(getpid());
            const std::string socketFile = lockFile + "|read";
            // The descriptor is a temporary and closes at once: the file stays, but no process
            // holds it.
            ASSERT_TRUE(Descriptor(open(lockFile.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0)));
            sockaddr_un address = {.sun_family = AF_UNIX, .sun_path = {}};
            socketFile.copy(address.sun_path, sizeof address.sun_path - 1);
            // bind makes the socket file, and closing the socket does not remove it, so what is
            // left looks like the work of a creator that died.
            ASSERT_EQ(bind(Descriptor(socket(AF_UNIX, SOCK_STREAM, 0)).Number(),
                           reinterpret_cast<const sockaddr*>(&address), sizeof address),
                      0);
            for (const std::string& file : {lockFile, socketFile}) {
                // chmod sets the mode exactly, whereas a mode given at creation is reduced by the
                // umask.
                ASSERT_EQ(chmod(file.c_str(), mode), 0);
            }

            Pipe creator, client;
            ASSERT_TRUE(creator.Create(name.c_str(), Pipe::kRead));
            EXPECT_EQ(ModeOf(folder), S_IFDIR | 0700);
            // Create has to repair both files: permissions for the owner alone, and the sticky bit
            // that neither had before.
            EXPECT_EQ(ModeOf(lockFile), S_IFREG | S_ISVTX | 0600);
            EXPECT_EQ(ModeOf(socketFile), S_IFSOCK | S_ISVTX | 0600);
            ASSERT_TRUE(client.Open(name.c_str(), Pipe::kWrite));
            ASSERT_TRUE(client.Write("m"));
            char byte = 0;
            EXPECT_EQ(creator.Read({&byte, 1}), 1u);
            EXPECT_EQ(byte, 'm');
            creator.Close();
            // Close takes the lock file away, so the next round can create it with O_EXCL.
            EXPECT_FALSE(std::filesystem::exists(lockFile));
        }
    });
}

TEST(Pipe, OpensOnlyACreatorOfTheOtherDirection) {
    const std::wstring name = UniqueName(L"one-way.");
    Pipe creator, sameWay, otherWay, late;
    ASSERT_TRUE(creator.Create(name.c_str(), Pipe::kWrite));
    // Two writers do not match. The refusal must also leave the creator's single place free, which
    // the reader then takes; with that place filled, a second reader is turned away.
    EXPECT_FALSE(sameWay.Open(name.c_str(), Pipe::kWrite));
    ASSERT_TRUE(otherWay.Open(name.c_str(), Pipe::kRead)) << "the failed opening took no place";
    EXPECT_FALSE(late.Open(name.c_str(), Pipe::kRead));
}

}  // namespace
}  // namespace VEK::Platform

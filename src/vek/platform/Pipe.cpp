#include "vek/platform/Pipe.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>

#include "vek/platform/Unicode.h"

namespace VEK::Platform {
namespace {

constexpr int kSocketFlags = SOCK_CLOEXEC | SOCK_NONBLOCK;
constexpr int kNoTimeout = -1;

using Clock = std::chrono::steady_clock;

/// The longest single wait; a longer one is made of several.
constexpr std::chrono::milliseconds kLongestPoll = std::chrono::hours(24);

/// When a wait of `timeout` from `start` ends: never, for a negative one or one beyond the clock.
Clock::time_point Deadline(Clock::time_point start, std::chrono::milliseconds timeout) {
    const auto room =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::time_point::max() - start);
    return timeout < timeout.zero() || timeout >= room ? Clock::time_point::max() : start + timeout;
}

/// The time of the next wait towards a deadline, in whole milliseconds, rounded up so that the
/// wait never ends before the deadline; no time for a wait without end.
int PollTimeout(Clock::time_point deadline) {
    if (deadline == Clock::time_point::max()) return kNoTimeout;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::clamp(left, left.zero(), kLongestPoll).count());
}

/// The longest path of a socket, without its terminator.
constexpr size_t kPathRoom = sizeof(sockaddr_un::sun_path) - 1;

/// The suffixes of a creator's socket, which say the direction that the creator takes.
constexpr std::string_view kReadSuffix = "|read";
constexpr std::string_view kWriteSuffix = "|write";
constexpr size_t kSuffixRoom = std::max(kReadSuffix.size(), kWriteSuffix.size());

std::string_view SuffixOf(Pipe::Direction creator) {
    return creator == Pipe::kRead ? kReadSuffix : kWriteSuffix;
}

/// FNV-1a, which gives the same value in every process, fed a byte at a time.
class Hash {
public:
    void Add(unsigned char byte) { mValue = (mValue ^ byte) * 0x100000001B3; }
    u64 Value() const { return mValue; }

private:
    u64 mValue = 0xCBF29CE484222325;
};

/// The mode of a name's files, whatever the umask: its user's alone, as the folder already makes
/// them, and sticky, which tells the cleaners of /tmp to leave them for as long as they are there.
constexpr mode_t kFileMode = S_IRUSR | S_IWUSR | S_ISVTX;

/// This process's id and its count of forks, in one word so that both change together. The count
/// grows by one in the child of every fork, so that no copy that a fork made shares it with the
/// process that opened it.
std::atomic<u64> gLineage = 0;

constexpr u64 Lineage(pid_t id, u64 forks) {
    return u64{static_cast<std::uint32_t>(id)} << 32 | static_cast<std::uint32_t>(forks);
}

/// The fork handler of the child: every copy that the fork made now lies in a process that counts
/// one fork more than the one that opened it. Before any other thread can start in the child.
void CountFork() { gLineage = Lineage(getpid(), gLineage.load() + 1); }

/// This process's count of forks, which tells a copy that a fork made from its opener whatever
/// process id each sees: ids repeat across pid namespaces, and a process 1 of one meets a process 1
/// of another. A process made without the fork handlers, such as by a bare `clone`, counts a
/// fork more when it first finds that its id has changed.
std::uint32_t ForksOfThisProcess() {
    // Before the first pipe opens, so that every fork of a process with copies counts.
    [[maybe_unused]] static const bool counting = pthread_atfork(nullptr, nullptr, CountFork) == 0;
    const pid_t id = getpid();
    for (u64 known = gLineage.load();;) {
        if (static_cast<pid_t>(known >> 32) == id) return static_cast<std::uint32_t>(known);
        const u64 next = Lineage(id, known + 1);
        if (gLineage.compare_exchange_weak(known, next)) return static_cast<std::uint32_t>(next);
    }
}

/// The low 24 bits of this process's count of forks: a copy would have to lie 2^24 forks down a
/// line of processes, each the child of the last, to meet its opener's.
void StoreProcessMark(unsigned char (&bytes)[3]) {
    const std::uint32_t forks = ForksOfThisProcess();
    for (int i = 0; i < 3; ++i) bytes[i] = static_cast<unsigned char>(forks >> (8 * i));
}

bool IsThisProcess(const unsigned char (&bytes)[3]) {
    unsigned char own[3];
    StoreProcessMark(own);
    return std::ranges::equal(own, bytes);
}

/// Whether a character can be written as UTF-8: no surrogate, and within Unicode.
bool IsText(char32_t c) { return c <= kLastCodePoint && (c < 0xD800 || c > 0xDFFF); }

/// The number that a small system file begins with, or the fallback.
unsigned long ReadNumber(const char* path, unsigned long fallback) {
    char buffer[32];
    const std::string_view text = ReadStartOfFile(path, buffer);
    unsigned long number = fallback;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

/// Whether a line "inside outside count" of the user map maps the user.
bool MapsUser(std::string_view line, uid_t user) {
    unsigned long numbers[3] = {};
    const char* at = line.data();
    const char* const end = line.data() + line.size();
    for (unsigned long& number : numbers) {
        while (at != end && *at == ' ') ++at;
        const auto [next, error] = std::from_chars(at, end, number);
        if (error != std::errc()) return false;
        at = next;
    }
    return user >= numbers[0] && user - numbers[0] < numbers[2];
}

/// Whether the system can name the user of this process. A process whose user namespace does not
/// map its user reads as the overflow user, and so does every other unmapped user: it cannot tell
/// its peers apart, so it has no pipes.
bool KnowsOwnUser() {
    static const unsigned long overflowUser = ReadNumber("/proc/sys/kernel/overflowuid", 65534);
    const uid_t user = geteuid();
    if (user != overflowUser) return true;
    // The overflow user is also a real user, which the namespace then maps.
    char map[4096];
    for (std::string_view lines = ReadStartOfFile("/proc/self/uid_map", map); !lines.empty();) {
        const size_t end = std::min(lines.find('\n'), lines.size());
        if (MapsUser(lines.substr(0, end), user)) return true;
        lines.remove_prefix(std::min(end + 1, lines.size()));
    }
    return false;
}

/// "/tmp/vek-<user>", the folder of one user's pipes. Every process of the user finds the same
/// one, whatever its environment, and nobody else may enter it or place a name in it.
class Folder {
public:
    /// Makes the folder when it is missing and `make` is set. None when it is missing, or is not
    /// this user's own folder closed to others: such a thing is never used, nor changed.
    static std::optional<Folder> Find(bool make) {
        if (!KnowsOwnUser()) return std::nullopt;
        Folder folder;
        const uid_t user = geteuid();
        const int size = std::snprintf(folder.mPath, sizeof folder.mPath, "/tmp/vek-%u", user);
        folder.mSize = static_cast<size_t>(size);
        struct stat status = {};
        bool found = lstat(folder.mPath, &status) == 0;
        if (!found && make && mkdir(folder.mPath, S_IRWXU) == 0) {
            chmod(folder.mPath, S_IRWXU);  // whatever the umask took away
        }
        found = found || lstat(folder.mPath, &status) == 0;
        const bool usable = found && S_ISDIR(status.st_mode) && status.st_uid == user &&
                            (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
        return usable ? std::optional(folder) : std::nullopt;
    }

    std::string_view Path() const { return {mPath, mSize}; }

private:
    Folder() = default;

    char mPath[32] = {};
    size_t mSize = 0;
};

/// The address of a socket file; its calls answer a new socket, or none.
class Address {
public:
    explicit Address(std::string_view path) {
        std::ranges::copy(path.substr(0, kPathRoom), mNative.sun_path);
    }

    Descriptor Bind(int type) const { return NewSocket(type, bind); }
    Descriptor Connect(int type) const { return NewSocket(type, connect); }
    const char* Path() const { return mNative.sun_path; }

private:
    Descriptor NewSocket(int type, int (*attach)(int, const sockaddr*, socklen_t)) const {
        Descriptor result(socket(AF_UNIX, type | kSocketFlags, 0));
        const auto* const address = reinterpret_cast<const sockaddr*>(&mNative);
        if (!result || attach(result.Number(), address, sizeof mNative) != 0) return {};
        return result;
    }

    sockaddr_un mNative = {.sun_family = AF_UNIX, .sun_path = {}};
};

/// The files of one name in the folder: "<name>", which its creator holds locked, and the
/// creator's socket "<name>|read" or "<name>|write". The file name is the name in UTF-8, with '/',
/// '%', '|', '#' and a leading '.' written as "%XX", and each unit that is no text (a lone
/// surrogate, or beyond Unicode) as "%u" and its eight hexadecimal digits, so that distinct names
/// never meet. A name too long for a socket keeps its start, then '#' and a hash of the whole: of
/// its UTF-8, in which each unit that is no text is 0xFF and the unit's four bytes.
class NameFiles {
public:
    NameFiles(const Folder& folder, std::wstring_view name) {
        Append(folder.Path());
        Append("/");
        const size_t start = mSize;
        Hash hash;
        while (!name.empty()) {
            const std::wstring_view rest = name;
            const char32_t c = TakeCodePoint(name);
            if (IsText(c)) {
                char bytes[4];
                const size_t count =
                    WideToUtf8(rest.substr(0, rest.size() - name.size()), bytes, sizeof bytes);
                for (const char byte : std::string_view(bytes, count)) {
                    hash.Add(byte);
                    if (mSize <= kNameRoom) AppendEscaped(byte, /*first=*/mSize == start);
                }
            } else {
                hash.Add(0xFF);
                for (int shift = 24; shift >= 0; shift -= 8) hash.Add(c >> shift);
                if (mSize <= kNameRoom) AppendUnit(c);
            }
        }
        if (mSize > kNameRoom) {
            mSize = kNameRoom - 1 - 2 * sizeof(u64);
            char digits[2 * sizeof(u64) + 1];
            std::snprintf(digits, sizeof digits, "%016llx",
                          static_cast<unsigned long long>(hash.Value()));
            Append("#");
            Append(digits);
        }
        std::fill(std::begin(mPath) + mSize, std::end(mPath), '\0');
    }

    Address Socket(Pipe::Direction creator) const {
        char path[kPathRoom + 1] = {};
        std::ranges::copy(SuffixOf(creator), std::ranges::copy(Stem(), path).out);
        return Address(path);
    }

    /// Locks the name for this process: none when another holds it. The lock is released when
    /// its holder dies, so a killed creator never keeps the name.
    Descriptor Lock() const {
        // A holder that lets go unlinks the file, so a lock won on an unlinked file is tried again.
        for (int attempt = 0; attempt < 8; ++attempt) {
            Descriptor file(open(mPath, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, kFileMode));
            if (!file && errno == EACCES && RepairMode()) continue;
            if (!file || flock(file.Number(), LOCK_EX | LOCK_NB) != 0) return {};
            struct stat locked = {}, named = {};
            if (fstat(file.Number(), &locked) == 0 && lstat(mPath, &named) == 0 &&
                locked.st_dev == named.st_dev && locked.st_ino == named.st_ino) {
                // The umask may have taken bits away, or an earlier file may have others.
                if ((locked.st_mode & ALLPERMS) != kFileMode) fchmod(file.Number(), kFileMode);
                return file;
            }
        }
        return {};
    }

    /// The creator's listening socket, in place of any that a killed creator left. Only the
    /// lock's holder may.
    Descriptor Listen(Pipe::Direction creator) const {
        unlink(Socket(creator == Pipe::kRead ? Pipe::kWrite : Pipe::kRead).Path());
        const Address address = Socket(creator);
        Descriptor listener = address.Bind(SOCK_STREAM);
        if (!listener && errno == EADDRINUSE && unlink(address.Path()) == 0) {
            listener = address.Bind(SOCK_STREAM);
        }
        // Before it listens, so that no caller ever meets the mode that the umask gave. A backlog
        // of 0 lets exactly one caller wait.
        if (listener && chmod(address.Path(), kFileMode) == 0 &&
            listen(listener.Number(), 0) == 0) {
            return listener;
        }
        if (listener) unlink(address.Path());
        return {};
    }

    /// Removes the lock file. Only the lock's holder may, and only once.
    void Unlock() const { unlink(mPath); }

private:
    /// Gives the user back the right to open a lock file that was left without it, by a creator
    /// killed before it set the mode or by an earlier build. Only a file of the user's own, in the
    /// user's own folder; a process that holds its lock keeps it, since the mode rules only who
    /// may open the file.
    bool RepairMode() const {
        struct stat status = {};
        return lstat(mPath, &status) == 0 && S_ISREG(status.st_mode) &&
               status.st_uid == geteuid() && (status.st_mode & S_IRWXU) != (S_IRUSR | S_IWUSR) &&
               chmod(mPath, kFileMode) == 0;
    }

    std::string_view Stem() const { return {mPath, mSize}; }

    void Append(std::string_view text) {
        std::ranges::copy(text, mPath + mSize);
        mSize += text.size();
    }

    void AppendEscaped(char c, bool first) {
        constexpr std::string_view kEscaped = "/%|#";
        if (kEscaped.find(c) == kEscaped.npos && !(first && c == '.')) return Append({&c, 1});
        char escape[4];
        std::snprintf(escape, sizeof escape, "%%%02X", static_cast<unsigned char>(c));
        Append(escape);
    }

    void AppendUnit(char32_t unit) {
        char escape[kUnitEscapeSize + 1];
        std::snprintf(escape, sizeof escape, "%%u%08X", static_cast<unsigned>(unit));
        Append(escape);
    }

    /// The room for the name in a socket's path, which leaves room for the suffix.
    static constexpr size_t kNameRoom = kPathRoom - kSuffixRoom;
    static constexpr size_t kUnitEscapeSize = 10;

    // Room for an escape that overruns the socket's room before the name is cut back.
    char mPath[kPathRoom + kUnitEscapeSize] = {};
    size_t mSize = 0;
};

/// The files of a name in this user's folder, or none when there is no such folder or the name is
/// empty or longer than the system takes a path.
std::optional<NameFiles> FilesOf(const wchar_t* name, bool make) {
    if (!name || !*name || WideToUtf8(name) >= NativeName::kCapacity) return std::nullopt;
    const auto folder = Folder::Find(make);
    if (!folder) return std::nullopt;
    return NameFiles(*folder, name);
}

/// Removes the socket of a creator, then its lock file, while the lock still holds: once the lock
/// file is gone, its name may belong to the next creator. When the lock file at the path is not the
/// one locked, another creator has the name since this one's was removed, and its files stay.
void GiveUpName(const Descriptor& nameLock, const Descriptor& listener) {
    sockaddr_un bound = {};
    socklen_t size = sizeof bound;
    if (getsockname(listener.Number(), reinterpret_cast<sockaddr*>(&bound), &size) != 0) return;
    char* const socketPath = bound.sun_path;
    char* const suffix = std::strrchr(socketPath, '|');
    if (!suffix) return;
    char lockPath[sizeof bound.sun_path] = {};
    std::copy(socketPath, suffix, lockPath);
    struct stat locked = {}, named = {};
    if (fstat(nameLock.Number(), &locked) != 0 || lstat(lockPath, &named) != 0 ||
        locked.st_dev != named.st_dev || locked.st_ino != named.st_ino) {
        return;
    }
    unlink(socketPath);
    unlink(lockPath);
}

bool IsSameUser(const Descriptor& connection) {
    ucred peer = {};
    socklen_t size = sizeof peer;
    return getsockopt(connection.Number(), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           peer.uid == geteuid();
}

/// Waits until the socket is ready for `events` or the cancel event is signalled, and answers as
/// `poll` does: 0 when the deadline has passed, negative when the wait failed. A signal that
/// interrupts the wait does not end it, nor move its deadline.
int PollFor(const Descriptor& socket, short events, const Descriptor& cancelEvent,
            Clock::time_point deadline) {
    pollfd waits[] = {{socket.Number(), events, 0}, {cancelEvent.Number(), POLLIN, 0}};
    for (;;) {
        const int ready = poll(waits, std::size(waits), PollTimeout(deadline));
        if (ready > 0 || (ready < 0 && errno != EINTR)) return ready;
        // The longest poll may end before the deadline, and so may a clock of another grain.
        if (ready == 0 && Clock::now() >= deadline) return 0;
    }
}

Descriptor Accept(const Descriptor& listener) {
    return Descriptor(accept4(listener.Number(), nullptr, nullptr, kSocketFlags));
}

}  // namespace

Pipe::~Pipe() { Close(); }

bool Pipe::Create(const wchar_t* name, Direction direction) {
    Close();
    const auto files = FilesOf(name, true);
    if (!files) return false;
    mNameLock = files->Lock();
    if (mNameLock) mListener = files->Listen(direction);
    if (mNameLock && !mListener) files->Unlock();
    return FinishOpening(static_cast<bool>(mListener));
}

bool Pipe::Open(const wchar_t* name, Direction direction) {
    Close();
    const auto files = FilesOf(name, false);
    if (!files) return false;
    // A creator's socket is named for its direction, so one of this direction is never called:
    // the call would take the place of its one peer.
    mConnection = files->Socket(direction == kRead ? kWrite : kRead).Connect(SOCK_STREAM);
    return FinishOpening(mConnection && IsSameUser(mConnection));
}

bool Pipe::FinishOpening(bool succeeded) {
    static_assert(sizeof(Pipe) == 20 && offsetof(Pipe, mCancelEvent) == 12 &&
                      offsetof(Pipe, mCancelled) == 16 && offsetof(Pipe, mOpener) == 17,
                  "hosts embed a Pipe of the size and layout of the earlier builds");
    StoreProcessMark(mOpener);
    if (succeeded) mCancelEvent = Descriptor(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!IsOpen()) Close();
    return IsOpen();
}

bool Pipe::IsOpenedHere() const { return IsOpen() && IsThisProcess(mOpener); }

void Pipe::Close() {
    // A copy that a fork made holds the same descriptors, and leaves the name to its creator.
    if (mNameLock && mListener && IsThisProcess(mOpener)) GiveUpName(mNameLock, mListener);
    mListener = {};
    mNameLock = {};
    mConnection = {};
    mCancelEvent = {};
    mCancelled = false;
}

bool Pipe::AcceptPeer() {
    if (mConnection) return true;
    if (!mListener) return false;
    Descriptor caller = Accept(mListener);
    if (!caller || !IsSameUser(caller)) return false;
    mConnection = std::move(caller);
    // The listener keeps the name but refuses callers, also one that has slipped in meanwhile.
    shutdown(mListener.Number(), SHUT_RDWR);
    Accept(mListener);
    return true;
}

bool Pipe::WaitForPeer(std::chrono::milliseconds timeout) {
    if (!mListener || mConnection) return false;
    const Clock::time_point deadline = Deadline(Clock::now(), timeout);
    return PollFor(mListener, POLLIN, mCancelEvent, deadline) > 0 && !IsCancelled() && AcceptPeer();
}

size_t Pipe::Read(std::span<char> buffer) {
    if (!AcceptPeer()) return 0;
    while (WaitUntilReady(mConnection, kRead, kNoTimeout)) {
        const ssize_t count = recv(mConnection.Number(), buffer.data(), buffer.size(), 0);
        if (count >= 0) return count;
        if (errno != EAGAIN && errno != EINTR) break;
    }
    return 0;
}

bool Pipe::Write(std::string_view bytes) {
    if (!AcceptPeer()) return false;
    while (!bytes.empty()) {
        const ssize_t count = send(mConnection.Number(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (count >= 0) {
            bytes.remove_prefix(count);
        } else if (errno == EINTR) {
            continue;  // a signal came before any byte went: the bytes are all still to send
        } else if (errno != EAGAIN || !WaitUntilReady(mConnection, kWrite, kNoTimeout)) {
            shutdown(mConnection.Number(), SHUT_WR);
            return false;
        }
    }
    return true;
}

void Pipe::Cancel() {
    if (IsOpen() && !mCancelled.exchange(true)) eventfd_write(mCancelEvent.Number(), 1);
}

bool Pipe::WaitUntilReady(const Descriptor& socket, Direction direction, int timeout) const {
    const Clock::time_point deadline =
        timeout < 0 ? Clock::time_point::max()
                    : Deadline(Clock::now(), std::chrono::milliseconds(timeout));
    return PollFor(socket, direction == kRead ? POLLIN : POLLOUT, mCancelEvent, deadline) > 0 &&
           !IsCancelled();
}

}  // namespace VEK::Platform

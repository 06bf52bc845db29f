#include "platform/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#include "platform/trace.h"
#include "base/app_name.h"

namespace fs = std::filesystem;

namespace pellora {
namespace {

constexpr const char* kLockFileName = "instance.lock";
constexpr const char* kSocketFileName = "instance.sock";
constexpr const char* kReplyOk = "ok\n";
constexpr const char* kReplyUnknown = "unknown\n";
// A command is one short word; anything longer is not ours.
constexpr std::size_t kMaxLine = 32;
// A peer that connects and then says nothing must not hold up the next one for long.
constexpr int kServerReadTimeoutMs = 1000;
constexpr int kListenBacklog = 8;

struct Word {
    InstanceCommand command;
    std::string_view word;
};
constexpr Word kWords[] = {
    {InstanceCommand::kShow, "show"},
    {InstanceCommand::kQuit, "quit"},
    {InstanceCommand::kReloadTexts, "reload-texts"},
};

// The folder must be ours alone: a real directory (not a link someone planted in /tmp), owned
// by this user, closed to everyone else.
bool PrepareFolder(const fs::path& folder) {
    std::error_code ec;
    if (!folder.parent_path().empty()) {
        fs::create_directories(folder.parent_path(), ec);
    }
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        Trace(kTraceWarning, "single instance: cannot create %s: %s", folder.c_str(),
              std::strerror(errno));
        return false;
    }
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
        Trace(kTraceWarning, "single instance: %s is not a folder of this user", folder.c_str());
        return false;
    }
    if ((st.st_mode & 0077) != 0 && ::chmod(folder.c_str(), 0700) != 0) {
        return false;
    }
    return true;
}

bool SocketAddress(const fs::path& folder, sockaddr_un* address) {
    const std::string path = (folder / kSocketFileName).string();
    std::memset(address, 0, sizeof(*address));
    address->sun_family = AF_UNIX;
    if (path.size() >= sizeof(address->sun_path)) {
        Trace(kTraceWarning, "single instance: socket path too long: %s", path.c_str());
        return false;
    }
    std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
    return true;
}

bool PeerIsThisUser(int fd) {
    ucred cred{};
    socklen_t size = sizeof(cred);
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0 && cred.uid == ::geteuid();
}

// Reads one line (without its newline) within the time left; nullopt on timeout, end of data
// before a newline, or a line too long to be a command.
std::optional<std::string> ReadLine(int fd, std::chrono::steady_clock::time_point deadline) {
    std::string line;
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(std::max<long>(left.count(), 0)));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return std::nullopt;
        }
        char buffer[kMaxLine];
        const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return std::nullopt;
        }
        line.append(buffer, static_cast<std::size_t>(n));
        if (const auto end = line.find('\n'); end != std::string::npos) {
            line.resize(end);
            return line;
        }
        if (line.size() > kMaxLine) {
            return std::nullopt;
        }
    }
}

bool SendAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// True when some process holds the lock file's lock (the file itself may be stale).
bool LockIsHeld(const fs::path& folder) {
    const int fd = ::open((folder / kLockFileName).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);  // also drops the lock if we just took it
    return held;
}

}  // namespace

std::string_view InstanceCommandWord(InstanceCommand command) {
    for (const Word& w : kWords) {
        if (w.command == command) {
            return w.word;
        }
    }
    return {};
}

std::optional<InstanceCommand> ParseInstanceCommand(std::string_view word) {
    for (const Word& w : kWords) {
        if (w.word == word) {
            return w.command;
        }
    }
    return std::nullopt;
}

fs::path DefaultInstanceFolder() {
    const std::string name = DUI::ApplicationNameForPath();
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");  // NOLINT(concurrency-mt-unsafe)
    if (runtime != nullptr && fs::path(runtime).is_absolute()) {
        return fs::path(runtime) / name;
    }
    return fs::temp_directory_path() / (name + "-" + std::to_string(::geteuid()));
}

SingleInstance::SingleInstance(fs::path folder) : folder_(std::move(folder)) {}

SingleInstance::~SingleInstance() {
    Release();
}

SingleInstance::Claim SingleInstance::TryClaim() {
    if (lock_fd_ >= 0) {
        return Claim::kFirst;
    }
    sockaddr_un address{};
    if (!PrepareFolder(folder_) || !SocketAddress(folder_, &address)) {
        return Claim::kUnavailable;
    }
    const int lock_fd =
        ::open((folder_ / kLockFileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock_fd < 0) {
        return Claim::kUnavailable;
    }
    if (::flock(lock_fd, LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        ::close(lock_fd);
        return busy ? Claim::kAnother : Claim::kUnavailable;
    }
    // Holding the lock, any socket file left here belongs to an instance that has died.
    ::unlink(address.sun_path);
    const int socket_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket_fd < 0 ||
        ::bind(socket_fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        Trace(kTraceWarning, "single instance: cannot bind %s: %s", address.sun_path,
              std::strerror(errno));
        if (socket_fd >= 0) {
            ::close(socket_fd);
        }
        // The lock alone still keeps a second start away; it just cannot hand anything over.
    } else {
        socket_fd_ = socket_fd;
    }
    lock_fd_ = lock_fd;
    return Claim::kFirst;
}

bool SingleInstance::Listen(Handler handler) {
    if (socket_fd_ < 0 || listening_) {
        return false;
    }
    wake_fd_ = ::eventfd(0, EFD_CLOEXEC);
    if (wake_fd_ < 0 || ::listen(socket_fd_, kListenBacklog) != 0) {
        return false;
    }
    handler_ = std::move(handler);
    listening_ = true;
    listener_ = std::thread([this] { Serve(); });
    return true;
}

void SingleInstance::Serve() {
    while (true) {
        pollfd fds[2] = {{socket_fd_, POLLIN, 0}, {wake_fd_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        if ((fds[1].revents & POLLIN) != 0) {
            return;
        }
        if ((fds[0].revents & POLLIN) == 0) {
            continue;
        }
        const int connection = ::accept4(socket_fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection >= 0) {
            Answer(connection);
            ::close(connection);
        }
    }
}

void SingleInstance::Answer(int connection) {
    if (!PeerIsThisUser(connection)) {
        Trace(kTraceWarning, "single instance: refused a peer of another user");
        return;
    }
    const auto line = ReadLine(connection, std::chrono::steady_clock::now() +
                                               std::chrono::milliseconds(kServerReadTimeoutMs));
    const auto command = line ? ParseInstanceCommand(*line) : std::nullopt;
    if (!command) {
        SendAll(connection, kReplyUnknown);
        return;
    }
    // Answered before the handler runs: a quit may end this process soon after, and the asker
    // must still hear that its command was taken.
    SendAll(connection, kReplyOk);
    if (handler_) {
        handler_(*command);
    }
}

void SingleInstance::Release() {
    if (listener_.joinable()) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(wake_fd_, &one, sizeof(one));
        listener_.join();
    }
    listening_ = false;
    if (wake_fd_ >= 0) {
        ::close(wake_fd_);
        wake_fd_ = -1;
    }
    if (socket_fd_ >= 0) {
        // Removed while the lock is still held, so a successor's socket is never the one
        // unlinked.
        ::unlink((folder_ / kSocketFileName).c_str());
        ::close(socket_fd_);
        socket_fd_ = -1;
    }
    if (lock_fd_ >= 0) {
        ::close(lock_fd_);
        lock_fd_ = -1;
    }
}

SendResult SendInstanceCommand(const fs::path& folder, InstanceCommand command,
                               std::chrono::milliseconds timeout) {
    sockaddr_un address{};
    if (!SocketAddress(folder, &address)) {
        return SendResult::kFailed;
    }
    if (!LockIsHeld(folder)) {
        return SendResult::kNoInstance;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return SendResult::kFailed;
    }
    SendResult result = SendResult::kFailed;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        // Bound but not listening yet, or not even bound yet: the instance is still starting.
        if (errno == ECONNREFUSED || errno == ENOENT) {
            result = SendResult::kNotReady;
        }
    } else if (PeerIsThisUser(fd)) {
        std::string line(InstanceCommandWord(command));
        line += '\n';
        if (SendAll(fd, line)) {
            const auto reply = ReadLine(fd, std::chrono::steady_clock::now() + timeout);
            if (reply && *reply + "\n" == kReplyOk) {
                result = SendResult::kDone;
            }
        }
    }
    ::close(fd);
    return result;
}

}  // namespace pellora

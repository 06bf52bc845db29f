#pragma once
// One running program per user. The first process takes an exclusive flock on "instance.lock"
// and binds "instance.sock" beside it, both in a private folder (mode 0700) under
// $XDG_RUNTIME_DIR, or /tmp/<name>-<uid> when that variable is unset.
//
// The socket is bound at once but listens only when the owner calls Listen() — once its main
// window has initialised. Until then a second start is refused at connect and exits quietly,
// showing nothing; afterwards it hands over its command (show, quit, reload texts) and exits.
// Only peers of the same user are answered.
//
// Commands are handed to the handler on the listener's own thread: the window posts them to its
// thread, it never acts on them there.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <thread>

namespace pellora {

enum class InstanceCommand { kShow, kQuit, kReloadTexts };

// The words on the wire, one per line.
std::string_view InstanceCommandWord(InstanceCommand command);
std::optional<InstanceCommand> ParseInstanceCommand(std::string_view word);

// $XDG_RUNTIME_DIR/<application name>, or /tmp/<application name>-<uid> without it.
std::filesystem::path DefaultInstanceFolder();

class SingleInstance {
  public:
    enum class Claim {
        kFirst,        // this process is the instance; the lock is held and the socket bound
        kAnother,      // another process of this user holds the lock
        kUnavailable,  // the folder is unsafe or unusable: carry on as the only instance
    };
    using Handler = std::function<void(InstanceCommand)>;

    explicit SingleInstance(std::filesystem::path folder = DefaultInstanceFolder());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    Claim TryClaim();
    // Starts answering second starts. Only after kFirst; a second call does nothing.
    bool Listen(Handler handler);
    // Stops answering, removes the socket and releases the lock. The destructor calls it. Never
    // from the handler: it waits for the listener's thread, which runs the handler.
    void Release();

    const std::filesystem::path& folder() const { return folder_; }

  private:
    void Serve();
    void Answer(int connection);

    std::filesystem::path folder_;
    int lock_fd_ = -1;
    int socket_fd_ = -1;
    int wake_fd_ = -1;  // eventfd that ends the listener
    Handler handler_;
    std::thread listener_;
    std::atomic<bool> listening_{false};
};

enum class SendResult {
    kDone,        // the running instance took the command
    kNoInstance,  // nobody holds the lock
    kNotReady,    // an instance is starting and does not answer yet
    kFailed,      // it answered badly or not in time, or the folder is unusable
};

// The second start's side: hands one command to the running instance of this user.
SendResult SendInstanceCommand(const std::filesystem::path& folder, InstanceCommand command,
                               std::chrono::milliseconds timeout = std::chrono::seconds(5));

}  // namespace pellora

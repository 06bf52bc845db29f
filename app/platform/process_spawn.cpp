/*
 * Starts programs with posix_spawnp, never through a shell: either detached, with a thread that
 * reaps the child, or with its standard output captured through a pipe until it closes. Spawn sets
 * up the child's standard input and output, WaitExitCode reaps it and decodes the status, and
 * FindProgram searches a PATH-like list itself so callers can test for a tool before trying to
 * start it.
 */
#include "platform/process_spawn.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <thread>

extern char** environ;

namespace pellora {
namespace {

// The pointers borrow from `argv`, which must outlive the returned vector; the trailing nullptr
// ends the list as exec expects.
std::vector<char*> ArgvPointers(const std::vector<std::string>& argv) {
    std::vector<char*> pointers;
    pointers.reserve(argv.size() + 1);
    for (const std::string& arg : argv) {
        pointers.push_back(const_cast<char*>(arg.c_str()));
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Spawns with standard input from /dev/null and, when `stdout_fd` is not negative, standard
// output into it. The child's pid, or -1.
pid_t Spawn(const std::vector<std::string>& argv, int stdout_fd) {
    // An empty argv or program name is refused without spawning.
    if (argv.empty() || argv[0].empty()) {
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A child that reads its input gets end of file at once instead of competing for the parent's
    // terminal.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (stdout_fd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, stdout_fd, STDOUT_FILENO);
    }
    std::vector<char*> args = ArgvPointers(argv);
    pid_t pid = -1;
    // argv[0] is searched on PATH and this process's environment is passed on; a nonzero result is
    // an error number, turned into -1.
    const int result = posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return result == 0 ? pid : -1;
}

int WaitExitCode(pid_t pid) {
    int status = 0;
    // Retries when a signal interrupts the wait; any other error gives -1.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    // A child ended by a signal also gives -1, which no normal exit status (0 to 255) can be.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

std::optional<std::filesystem::path> FindProgram(const std::string& name,
                                                 const std::string& search_path) {
    // A name containing '/' is a path, not something to search for, and is refused.
    if (name.empty() || name.find('/') != std::string::npos) {
        return std::nullopt;
    }
    std::stringstream folders(search_path);
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        if (folder.empty()) {
            continue;  // an empty entry would mean the working folder: never searched
        }
        const std::filesystem::path candidate = std::filesystem::path(folder) / name;
        struct stat st {};
        // The candidate must be a regular file this user may execute; a folder with the program's
        // name is passed over.
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return std::nullopt;
}

std::string ProcessSearchPath() {
    const char* path = std::getenv("PATH");  // NOLINT(concurrency-mt-unsafe): read-only use
    return path != nullptr ? path : "";
}

bool SpawnDetached(const std::vector<std::string>& argv) {
    const pid_t pid = Spawn(argv, -1);
    if (pid < 0) {
        return false;
    }
    // The detached thread only waits so the ended child does not linger as a zombie; it captures
    // nothing but the pid.
    std::thread([pid] { WaitExitCode(pid); }).detach();
    return true;
}

CapturedRun RunAndCapture(const std::vector<std::string>& argv) {
    CapturedRun run;
    int out[2];
    // O_CLOEXEC keeps both ends out of the child except the copy that dup2 places on its standard
    // output.
    if (::pipe2(out, O_CLOEXEC) != 0) {
        return run;
    }
    // The parent's write end is closed right after spawning; kept open, the read loop below would
    // never see end of file.
    const pid_t pid = Spawn(argv, out[1]);
    ::close(out[1]);
    if (pid < 0) {
        ::close(out[0]);
        return run;
    }
    run.started = true;
    char buffer[4096];
    while (true) {
        // Reads until every writer has closed the pipe, including any processes the child started
        // that kept its output; a read error also ends the loop, keeping what arrived.
        const ssize_t n = ::read(out[0], buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        run.output.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    // Reaped only once the output is drained, so a child blocked on a full pipe is never waited
    // for.
    run.exit_code = WaitExitCode(pid);
    return run;
}

}  // namespace pellora

/*
 * Starts a child process with the requested redirections, limits and signals, follows it to its
 * end and returns what it printed and how it ended. RunProgram prepares capture files or a
 * pseudo-terminal and forks; the child goes through StartTool, which ends in execv or an exit,
 * while the parent loops over waitpid. When a signal is to follow a marker, the child is traced
 * and the loop hands its stops to MarkerWatch. Captured files are read back after the child has
 * ended, but terminal output is drained as it comes.
 */
#include "ProgramRun.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace tooltest {

namespace {

// An unnamed file for what the tool prints; it vanishes with its descriptor.
int CaptureFile() {
    const char* base = std::getenv("TMPDIR");
    const std::string folder = base != nullptr && *base != '\0' ? base : "/tmp";
    // Close-on-exec keeps this descriptor itself out of the tool; the copies dup2 makes in the
    // child do not carry the flag. Where O_TMPFILE is not supported, the code below creates a
    // named file and unlinks it at once.
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    std::string pattern = folder + "/sbm-capture-XXXXXX";
    const int named = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (named >= 0) ::unlink(pattern.c_str());
    return named;
}

// The child's writes moved the file offset, which it shares with this descriptor, so reading has
// to begin with a seek to the start.
std::string ReadFrom(int fd) {
    std::string text;
    char buffer[4096];
    ::lseek(fd, 0, SEEK_SET);
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, std::size_t(n));
    return text;
}

// Everything the pseudo-terminal holds now, without waiting.
void Drain(int master, std::string& text) {
    char buffer[4096];
    // The master is non-blocking, so an empty terminal makes read return -1 and ends the loop
    // instead of waiting.
    for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;)
        text.append(buffer, std::size_t(n));
}

// A raw pseudo-terminal (no newline translation); false when there is none.
bool OpenTerminal(int& master, int& slave) {
    master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return false;
    const char* name = ::ptsname(master);
    slave = name != nullptr ? ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC) : -1;
    termios mode{};
    if (slave < 0 || ::tcgetattr(slave, &mode) != 0) return false;
    ::cfmakeraw(&mode);
    return ::tcsetattr(slave, TCSANOW, &mode) == 0 &&
           ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK) == 0;
}

// In the child: says on its standard error why the tool could not start.
[[noreturn]] void CannotStart(const char* step) {
    const std::string text = std::string("cannot start the tool: ") + step + ": " + std::strerror(errno) + "\n";
    // Status 126 means the message got out, 125 that even this write failed. _exit keeps the
    // forked copy from running the test program's exit handlers or flushing its buffers.
    const ssize_t written = ::write(2, text.data(), text.size());
    ::_exit(written >= 0 ? 126 : 125);
}

[[noreturn]] void StartTool(std::vector<char*>& argv, const ToolSetup& setup, int out, int err) {
    // Ignored signals stay ignored across execv, so the defaults are restored to make the tool
    // independent of how the tests were started.
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGXFSZ, SIGPIPE})
        std::signal(s, SIG_DFL);
    sigset_t mask;
    sigemptyset(&mask);
    if (setup.pendingSignal != 0) sigaddset(&mask, setup.pendingSignal);
    ::sigprocmask(SIG_SETMASK, &mask, nullptr);
    // The signal is blocked by the mask just set, so it stays pending, and both the mask and the
    // pending signal survive execv.
    if (setup.pendingSignal != 0) ::raise(setup.pendingSignal);

    // Standard error comes first because CannotStart reports through it; a failure here can only
    // be told by the status.
    if (::dup2(err, 2) < 0) ::_exit(126);
    const int in = ::open(setup.input.c_str(), O_RDONLY);
    // Opened before chdir, so a relative input or output path counts from the test's working
    // folder, not from setup.folder.
    if (!setup.output.empty()) out = ::open(setup.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0) CannotStart("redirections");
    if (setup.closeOutput) ::close(1);
    const rlimit limit{setup.fileSizeLimit, setup.fileSizeLimit};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) CannotStart("file-size limit");
    if (::chdir(setup.folder.c_str()) != 0) CannotStart(setup.folder.c_str());
    for (const std::string& setting : setup.environment) {
        const std::size_t equals = setting.find('=');
        // The first '=' splits the setting, so A=b=c sets A to "b=c". An existing variable is
        // replaced.
        if (equals == std::string::npos || ::setenv(setting.substr(0, equals).c_str(), setting.c_str() + equals + 1, 1) != 0)
            CannotStart("environment");
    }
    // From here on the successful execv stops the child with SIGTRAP, which is where MarkerWatch
    // begins.
    if (setup.signalAtMarker != 0 && ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) CannotStart("ptrace");
    ::execv(argv[0], argv.data());
    CannotStart(argv[0]);
}

// Watches the traced tool's system calls until it writes the marker to
// standard error, sends the signal then, and lets the tool go once the
// signal reaches it.
class MarkerWatch {
public:
    MarkerWatch(pid_t pid, const ToolSetup& setup) : pid(pid), setup(setup) {}

    bool Seen() const noexcept { return sent; }
    // Every write stops a traced tool first, and the terminal is drained at
    // each stop, so waiting for the next stop cannot block the tool.
    bool Tracing() const noexcept { return setup.signalAtMarker != 0 && !detached; }

    // Handles one stop of the traced tool and lets it run on.
    void OnStop(int stopSignal) {
        // TRACESYSGOOD adds 0x80 to system call stops, which tells them from the plain SIGTRAP
        // after exec. That option is set at the exec stop, so it must be handled first.
        if (stopSignal == (SIGTRAP | 0x80)) {
            if (!sent && WritesMarker()) {
                ::kill(pid, setup.signalAtMarker);
                // Tracing goes on until the signal is about to be delivered, which can be later if
                // the tool has it blocked. Detaching then passes the signal number on, since 0
                // would swallow it.
                sent = true;
            }
            ::ptrace(PTRACE_SYSCALL, pid, nullptr, nullptr);
        } else if (stopSignal == SIGTRAP) { // the stop after exec
            ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
            ::ptrace(PTRACE_SYSCALL, pid, nullptr, nullptr);
        } else if (sent && stopSignal == setup.signalAtMarker) {
            ::ptrace(PTRACE_DETACH, pid, nullptr, reinterpret_cast<void*>(long(stopSignal)));
            detached = true;
        } else {
            ::ptrace(PTRACE_SYSCALL, pid, nullptr, reinterpret_cast<void*>(long(stopSignal)));
        }
    }

private:
    bool WritesMarker() const {
        __ptrace_syscall_info info{};
        if (::ptrace(PTRACE_GET_SYSCALL_INFO, pid, reinterpret_cast<void*>(sizeof info), &info) <= 0 ||
            info.op != PTRACE_SYSCALL_INFO_ENTRY || info.entry.nr != SYS_write || info.entry.args[0] != 2)
            return false;
        // Only the first 4096 bytes of one write are searched, so a marker split over two writes
        // is not found.
        std::string text(std::min<std::size_t>(info.entry.args[2], 4096), '\0');
        const iovec local{text.data(), text.size()};
        const iovec remote{reinterpret_cast<void*>(info.entry.args[1]), text.size()};
        const ssize_t n = ::process_vm_readv(pid, &local, 1, &remote, 1, 0);
        return n > 0 && text.substr(0, std::size_t(n)).find(setup.marker) != std::string::npos;
    }

    pid_t pid;
    const ToolSetup& setup;
    bool sent = false, detached = false;
};

} // namespace

ToolRun RunProgram(const std::string& program, const std::vector<std::string>& arguments, const ToolSetup& setup) {
    ToolRun run;
    // argv points into these strings, so words must not change after the pointers are taken and
    // must live until the fork.
    std::vector<std::string> words = arguments;
    words.insert(words.begin(), program);
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);

    const int out = CaptureFile();
    int master = -1, slave = -1;
    const int err = setup.terminal ? (OpenTerminal(master, slave) ? slave : -1) : CaptureFile();
    if (out < 0 || err < 0) {
        run.err = "cannot set up the tool's output";
        return run;
    }
    const pid_t pid = ::fork();
    if (pid == 0) StartTool(argv, setup, out, err);

    MarkerWatch watch(pid, setup);
    std::string terminalText;
    int status = 0;
    while (pid > 0) {
        if (master >= 0) Drain(master, terminalText);
        // A traced tool is awaited with a blocking call, as its next stop or end wakes the parent.
        // Otherwise WNOHANG lets the loop return to draining the terminal, whose full buffer would
        // block the tool.
        const pid_t r = ::waitpid(pid, &status, watch.Tracing() ? 0 : WNOHANG);
        if (r == 0) {
            // Without a terminal no descriptor is polled and this is a 5 ms pause; with one,
            // output ends the wait early.
            pollfd wait{master, POLLIN, 0};
            ::poll(&wait, master >= 0 ? 1 : 0, 5);
            continue;
        }
        if (r < 0 || WIFEXITED(status) || WIFSIGNALED(status)) break;
        if (WIFSTOPPED(status)) watch.OnStop(WSTOPSIG(status));
    }
    // A tool ended by a signal keeps status -1, and so does a failed fork, which leaves signal at
    // 0 too.
    if (pid > 0 && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    if (pid > 0 && WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    run.markerSeen = watch.Seen();
    run.out = ReadFrom(out);
    if (master >= 0) {
        ::close(slave);
        // Output written between the last drain and the tool's end is still in the terminal and
        // would be lost with the master.
        Drain(master, terminalText);
        run.err = terminalText;
        ::close(master);
    } else {
        run.err = ReadFrom(err);
        ::close(err);
    }
    ::close(out);
    return run;
}

} // namespace tooltest

// Starting Chromium with its DevTools pipe, and the zero-ended messages on it.
#include "support/devtools/chromium_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

// Runs Chromium as a child process and exchanges zero-ended messages with it over two pipes. The
// constructor makes a profile folder and the pipes, spawns the program, and keeps only the
// parent's ends. Send writes a whole framed message, while Receive collects bytes in a buffer
// until one is complete. The destructor closes the pipes before it waits, and removes the folder
// only once the process has been reaped.
extern char** environ;

namespace kzr::devtools {
namespace {

constexpr int kChromiumReads = 3;   // the descriptors --remote-debugging-pipe uses
constexpr int kChromiumWrites = 4;

// A pipe whose two ends lie above the descriptors the child gets and close on exec.
void MakePipe(int ends[2]) {
  int made[2];
  if (pipe2(made, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
  for (int i = 0; i < 2; ++i) {
    // Ends at 10 or above cannot collide with 3 and 4. If the child's write end were itself 3, the
    // first dup2 in Spawn would overwrite it before the second could copy it.
    ends[i] = fcntl(made[i], F_DUPFD_CLOEXEC, 10);
    close(made[i]);
  }
}

std::string NewProfileFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kzr-chromium-XXXXXX").string();
  // mkdtemp replaces the six X's in place, so `pattern` then holds the real name.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no profile folder for Chromium");
  return pattern;
}

std::vector<std::string> Switches(const std::string& profile) {
  std::vector<std::string> switches{"--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                                    "--disable-background-networking", "--disable-component-update",
                                    "--disable-sync", "--user-data-dir=" + profile, "--remote-debugging-pipe"};
  if (geteuid() == 0) switches.push_back("--no-sandbox");
  switches.push_back("about:blank");
  return switches;
}

// Starts `program` with its pipe ends on descriptors 3 and 4 and its output in `log`.
pid_t Spawn(const std::string& program, const std::vector<std::string>& switches, int reads, int writes,
            const std::string& log) {
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& one : switches) argv.push_back(const_cast<char*>(one.c_str()));
  // posix_spawn finds the end of the arguments by this null pointer.
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // dup2 copies do not carry close-on-exec, so 3 and 4 survive into Chromium while the
  // high-numbered originals close there.
  posix_spawn_file_actions_adddup2(&actions, reads, kChromiumReads);
  posix_spawn_file_actions_adddup2(&actions, writes, kChromiumWrites);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns its error number instead of setting errno, hence the test of the result.
  if (failed != 0) throw std::runtime_error("cannot start " + program);
  return pid;
}

}  // namespace

ChromiumProcess::ChromiumProcess(const std::string& program) : profile_(NewProfileFolder()) {
  signal(SIGPIPE, SIG_IGN);  // a Chromium that ended makes Send fail instead of ending the test
  int toChromium[2], fromChromium[2];
  MakePipe(toChromium);
  MakePipe(fromChromium);
  try {
    pid_ = Spawn(program, Switches(profile_), toChromium[0], fromChromium[1], profile_ + "/stderr.log");
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the ends and the
    // folder are released here.
    for (int end : {toChromium[0], toChromium[1], fromChromium[0], fromChromium[1]}) close(end);
    std::filesystem::remove_all(profile_);
    throw;
  }
  // The child's ends must be closed here: while the parent held them, a read would not see end of
  // file and a write would not fail after Chromium ended.
  close(toChromium[0]);
  close(fromChromium[1]);
  toChromium_ = toChromium[1];
  fromChromium_ = fromChromium[0];
}

ChromiumProcess::~ChromiumProcess() {
  close(toChromium_);
  close(fromChromium_);
  // True means the child has already been reaped, so waitpid must not be called for it again;
  // after the kill it still has to be.
  if (!WaitForExit(std::chrono::seconds(10))) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  std::error_code ignored;
  // The error_code overload reports a failure without throwing, which a destructor must not do.
  std::filesystem::remove_all(profile_, ignored);
}

bool ChromiumProcess::WaitForExit(std::chrono::milliseconds patience) {
  const Deadline deadline = std::chrono::steady_clock::now() + patience;
  while (std::chrono::steady_clock::now() < deadline) {
    // WNOHANG makes waitpid return 0 while the child still runs, so the loop can watch the
    // deadline, looking every 20 ms.
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

bool ChromiumProcess::Send(const std::string& message) {
  const std::string framed = message + '\0';
  // A pipe may take only part of the bytes, so `done` advances by what was written and the rest
  // follows in the next round.
  for (size_t done = 0; done < framed.size();) {
    const ssize_t written = write(toChromium_, framed.data() + done, framed.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<size_t>(written);
  }
  return true;
}

std::optional<std::string> ChromiumProcess::Receive(Deadline deadline) {
  for (;;) {
    // Buffered messages come first, even after the deadline, because one read can bring several.
    // From "A", zero, "B" this returns "A" and leaves "B" to be completed by later reads.
    if (const size_t end = pending_.find('\0'); end != std::string::npos) {
      std::string message = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return message;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // The cast drops fractions of a millisecond, so less than 1 ms left counts as passed.
    if (left.count() <= 0) return std::nullopt;
    pollfd ready{fromChromium_, POLLIN, 0};
    // A timeout or an interrupting signal goes round again, where the time left is worked out
    // afresh.
    if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
    char bytes[65536];
    const ssize_t got = read(fromChromium_, bytes, sizeof bytes);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return std::nullopt;
    pending_.append(bytes, static_cast<size_t>(got));
  }
}

std::string ChromiumProcess::ErrorLog() const {
  // Opened anew at each call, so it shows what has been written by then; the text is empty when
  // the file cannot be opened.
  std::ifstream in(profile_ + "/stderr.log");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace kzr::devtools

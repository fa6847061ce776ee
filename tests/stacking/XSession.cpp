/*
 * Runs a private X display with a window manager for the stacking tests, and reads window state
 * back from that manager. Start checks that the needed programs are installed, starts Xvfb on a
 * display number it can show is its own, exports DISPLAY, then starts openbox and waits for it to
 * announce itself. Stop ends the manager, then the server. The query functions run xprop or
 * xdotool through a shell and parse their text, so they only see windows once DISPLAY names a
 * started session.
 */
#include "tests/stacking/XSession.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <thread>

extern char** environ;

namespace qv::test {

namespace {

bool OnPath(const std::string& program) {
  // Any missing program prints nothing here, because its error output is discarded, so the name is
  // not found.
  return CommandOutput("command -v " + program + " 2>/dev/null").find(program) != std::string::npos;
}

// The argv pointers borrow the strings in args, which outlive the call. Returns 0 when
// posix_spawnp fails, so callers test pid <= 0.
pid_t Spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The server's and the manager's chatter stays out of the test's output.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : 0;
}

bool Exited(pid_t pid) {
  int status = 0;
  // Non-blocking: true only once the child has ended and been reaped; a running child makes
  // waitpid return 0.
  return waitpid(pid, &status, WNOHANG) == pid;
}

// SIGTERM first, then polling for up to about two seconds (100 × 20 ms), then SIGKILL with a
// blocking wait so no zombie stays. Resetting pid to 0 makes a second End do nothing.
void End(pid_t& pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  int status = 0;
  for (int i = 0; i < 100 && waitpid(pid, &status, WNOHANG) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (waitpid(pid, &status, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  pid = 0;
}

// Waits until `ready` holds or the process ends; at most about ten seconds.
template <class F>
bool WaitUntil(pid_t pid, F ready) {
  // 200 × 50 ms. A process that exits ends the wait at once instead of using up the ten seconds.
  for (int i = 0; i < 200; ++i) {
    if (ready()) return true;
    if (Exited(pid)) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return ready();
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

XSession& XSession::Current() {
  static XSession session;
  return session;
}

bool XSession::Start() {
  for (const char* program : {"Xvfb", "openbox", "xprop", "xdotool"})
    if (!OnPath(program)) {
      why_ = std::string(program) + " is not installed";
      return false;
    }
  // Displays from :157 up, each process starting at a place of its own so that cases started
  // together seldom try the same one.
  const int first = static_cast<int>(getpid() % 32);
  for (int k = 0; k < 64 && !server_; ++k) {
    const std::string number = std::to_string(157 + (first + k) % 64);
    // A lock file or socket means another server holds, or held, this number.
    if (Exists("/tmp/.X" + number + "-lock") || Exists("/tmp/.X11-unix/X" + number)) continue;
    pid_t pid = Spawn({"Xvfb", ":" + number, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
    if (pid <= 0) continue;
    // The server is up once a client can open the display.
    const std::string display = ":" + number;
    const auto opens = [&display] {
      return CommandOutput("DISPLAY=" + display + " xprop -root _NET_SUPPORTED 2>&1").find("unable to open display") ==
             std::string::npos;
    };
    // The display is this server's only when its lock names it: cases started together may
    // try the same number, and the one that loses ends.
    const auto ours = [&] {
      std::string lock;
      if (FILE* f = std::fopen(("/tmp/.X" + number + "-lock").c_str(), "r")) {
        char buffer[64] = {};
        // At most 63 bytes are read; atol parses the leading number and skips any whitespace
        // before it.
        lock.assign(buffer, std::fread(buffer, 1, sizeof buffer - 1, f));
        std::fclose(f);
      }
      return std::atol(lock.c_str()) == static_cast<long>(pid);
    };
    // ours is checked first, so xprop never runs against a server another process won.
    if (!WaitUntil(pid, [&] { return ours() && opens(); })) {
      End(pid);
      continue;
    }
    server_ = pid;
    // Every later child, the xprop and xdotool calls included, inherits this display.
    setenv("DISPLAY", (":" + number).c_str(), 1);
  }
  if (!server_) {
    why_ = "no Xvfb display could be started";
    return false;
  }
  // The manager is up once it has named its check window on the root window; one that ends
  // before (it lost a race for the new display) is started again.
  bool managed = false;
  // Up to three tries; a manager left from a failed try is ended before the next one starts.
  for (int attempt = 0; attempt < 3 && !managed; ++attempt) {
    if (manager_ > 0) End(manager_);
    manager_ = Spawn({"openbox", "--sm-disable"});
    managed = manager_ > 0 && WaitUntil(manager_, [] {
      return CommandOutput("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null").find("window id") != std::string::npos;
    });
  }
  if (!managed) {
    why_ = "openbox did not start";
    // Ends the Xvfb as well, so a failed start leaves no process running and up_ stays false.
    Stop();
    return false;
  }
  up_ = true;
  return true;
}

void XSession::Stop() {
  End(manager_);
  End(server_);
  up_ = false;
}

std::string CommandOutput(const std::string& command) {
  std::string out;
  // popen runs the command through the shell, so the redirects and the DISPLAY= prefix in callers'
  // commands work. The result is empty when popen fails.
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

std::vector<unsigned long> WmStacking() {
  const std::string out = CommandOutput("xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null");
  std::vector<unsigned long> ids;
  // Every hex token, in the order xprop prints them. An absent property gives no tokens and an
  // empty list.
  static const std::regex hex("0x[0-9a-fA-F]+");
  for (auto it = std::sregex_iterator(out.begin(), out.end(), hex); it != std::sregex_iterator(); ++it)
    ids.push_back(std::stoul(it->str(), nullptr, 16));
  return ids;
}

std::string WmTitle(unsigned long window) {
  char id[32];
  std::snprintf(id, sizeof id, "0x%lx", window);
  // _NET_WM_NAME is tried before WM_NAME. Taking the text between the first and the last quote
  // keeps any quotes inside the title.
  for (const char* property : {"_NET_WM_NAME", "WM_NAME"}) {
    const std::string out = CommandOutput(std::string("xprop -id ") + id + " " + property + " 2>/dev/null");
    const size_t first = out.find('"');
    const size_t last = out.rfind('"');
    if (first != std::string::npos && last > first) return out.substr(first + 1, last - first - 1);
  }
  return {};
}

unsigned long WmTransientFor(unsigned long window) {
  char id[32];
  std::snprintf(id, sizeof id, "0x%lx", window);
  const std::string out = CommandOutput(std::string("xprop -id ") + id + " WM_TRANSIENT_FOR 2>/dev/null");
  const size_t at = out.find("0x");
  // 0 when the window has no transient-for hint.
  return at == std::string::npos ? 0 : std::stoul(out.substr(at), nullptr, 16);
}

WmRect WmGeometry(unsigned long window) {
  WmRect r;
  const std::string out = CommandOutput("xdotool getwindowgeometry --shell " + std::to_string(window) + " 2>/dev/null");
  static const std::regex field("(X|Y|WIDTH|HEIGHT)=(-?[0-9]+)");
  // Fields absent from xdotool's output keep WmRect's defaults.
  for (auto it = std::sregex_iterator(out.begin(), out.end(), field); it != std::sregex_iterator(); ++it) {
    const std::string name = (*it)[1];
    const int value = std::stoi((*it)[2]);
    if (name == "X") r.x = value;
    else if (name == "Y") r.y = value;
    else if (name == "WIDTH") r.width = value;
    else r.height = value;
  }
  return r;
}

std::string WmStackingText() {
  std::string text;
  // Titles from bottom to top, joined with " < ", for failure messages.
  for (unsigned long id : WmStacking()) text += (text.empty() ? "" : " < ") + WmTitle(id);
  return text;
}

}  // namespace qv::test

#pragma once
// The one way the tests start LibreOffice (soffice): headless, with a profile and a shared
// extension cache of its own in a folder of the test's, under a time limit, its exit status
// and its output kept for the test's failure message.
//
// Its own shared extension cache: LibreOffice keeps one for the machine (on Debian under
// /var/spool/libreoffice, installed empty). The first start of a new profile as root creates
// the cache's folder there; two starts at the same moment both try, and the one that loses
// aborts. Tests run in parallel, each with a new profile, so each start gets a cache of its
// own next to its profile and never writes into the machine's folders.
//
// A test that starts LibreOffice belongs to a test suite whose name ends in "LibreOffice":
// CTest gives those cases (and only those) the fixture that starts LibreOffice once, alone,
// before them (tests/CMakeLists.txt). RunSoffice fails a test of any other suite.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace qv::testing_support {

// A file: URL of an absolute path, its bytes outside the plain ones percent-encoded.
inline std::string FileUrl(const std::filesystem::path& path) {
  static const char hex[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (unsigned char c : path.string()) {
    if (std::isalnum(c) || std::strchr("/-._~", c)) {
      url += char(c);
    } else {
      url += '%';
      url += hex[c >> 4];
      url += hex[c & 15];
    }
  }
  return url;
}

// The arguments that give a start of LibreOffice its profile (folder/profile) and its shared
// extension cache (folder/shared-packages) in `folder`. The cache folder is made empty, as
// the installation makes the machine's.
inline std::vector<std::string> SofficeOwnFolders(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder / "shared-packages", ec);
  return {"-env:UserInstallation=" + FileUrl(folder / "profile"),
          "-env:UNO_SHARED_PACKAGES_CACHE=" + FileUrl(folder / "shared-packages")};
}

// What a start of LibreOffice did.
struct SofficeRun {
  std::string command;  // the program and its arguments, as a shell would take them
  bool started = false;  // false: the program was not found or could not be run
  int exitStatus = -1;  // when it exited
  int signal = 0;       // when a signal ended it
  bool timedOut = false;
  int timeLimit = 0;    // seconds
  std::string log;      // what it printed on its output and error output

  bool Ok() const { return started && !timedOut && signal == 0 && exitStatus == 0; }

  // How it ended, the command and what it printed: for a test's failure message.
  std::string Describe() const {
    std::ostringstream s;
    if (!started) s << "LibreOffice could not be started";
    else if (timedOut) s << "LibreOffice did not finish in " << timeLimit << " s (ended)";
    else if (signal != 0) s << "LibreOffice was ended by signal " << signal << " (" << strsignal(signal) << ")";
    else s << "LibreOffice exited with status " << exitStatus;
    s << "\n  " << command << "\nIts output:\n" << (log.empty() ? std::string("(none)\n") : log);
    return s.str();
  }
};

struct SofficeOptions {
  std::string program = "soffice";  // looked for on PATH unless it is a path
  int timeLimit = 240;              // seconds
};

// Starts `program` --headless --norestore with the profile and cache of `folder` and then
// `args`, and waits for it (and the processes it started) to end, or ends them at the time
// limit. Its output goes to folder/soffice.log.
inline SofficeRun RunSoffice(const std::filesystem::path& folder, const std::vector<std::string>& args,
                             const SofficeOptions& options = {}) {
  if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info()) {
    const std::string suite = info->test_suite_name();
    const std::string mark = "LibreOffice";
    if (suite.size() < mark.size() || suite.compare(suite.size() - mark.size(), mark.size(), mark) != 0)
      ADD_FAILURE() << "The test suite " << suite << " starts LibreOffice: its name must end in \"LibreOffice\", "
                    << "so that CTest starts LibreOffice once before it (tests/CMakeLists.txt).";
  }
  std::vector<std::string> argv = {options.program};
  for (const std::string& a : SofficeOwnFolders(folder)) argv.push_back(a);
  argv.push_back("--headless");
  argv.push_back("--norestore");
  argv.insert(argv.end(), args.begin(), args.end());

  SofficeRun run;
  run.timeLimit = options.timeLimit;
  for (const std::string& a : argv) run.command += (run.command.empty() ? "'" : " '") + a + "'";
  const std::string logPath = (folder / "soffice.log").string();

  // Everything the child needs is made before the fork: after it, the child only calls
  // functions that are safe there.
  std::vector<char*> cargv;
  for (std::string& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  // A pipe closed by a successful exec: the child writes its errno into it when exec fails.
  int execFailed[2];
  if (::pipe2(execFailed, O_CLOEXEC) != 0) {
    run.log = std::string("pipe failed: ") + std::strerror(errno) + "\n";
    return run;
  }
  const pid_t pid = ::fork();
  if (pid < 0) {
    run.log = std::string("fork failed: ") + std::strerror(errno) + "\n";
    ::close(execFailed[0]);
    ::close(execFailed[1]);
    return run;
  }
  if (pid == 0) {
    ::setpgid(0, 0);  // its own process group, so that the time limit ends soffice.bin too
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in >= 0) ::dup2(in, 0);
    if (out >= 0) {
      ::dup2(out, 1);
      ::dup2(out, 2);
    }
    ::execvp(cargv[0], cargv.data());
    const int error = errno;
    (void)!::write(execFailed[1], &error, sizeof error);
    ::_exit(127);
  }
  ::setpgid(pid, pid);
  ::close(execFailed[1]);
  int execError = 0;
  ssize_t got;
  while ((got = ::read(execFailed[0], &execError, sizeof execError)) < 0 && errno == EINTR) {
  }
  ::close(execFailed[0]);
  run.started = got == 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.timeLimit);
  int status = 0;
  for (;;) {
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid || (done < 0 && errno != EINTR)) break;
    if (std::chrono::steady_clock::now() >= deadline) {
      run.timedOut = true;
      ::kill(-pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!run.timedOut) {
    if (WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
    else if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  }
  std::ifstream log(logPath, std::ios::binary);
  std::stringstream text;
  text << log.rdbuf();
  run.log = text.str();
  if (!run.started) run.log += options.program + ": " + std::strerror(execError) + "\n";
  return run;
}

}  // namespace qv::testing_support

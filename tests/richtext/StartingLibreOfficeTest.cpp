// How the tests start LibreOffice (tests/support/LibreOffice.h), shown with stand-in
// programs: its profile and shared extension cache are the test's own, and a start that
// fails, however it fails, fails the test with the way it ended and everything it printed.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/LibreOffice.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using qv::testing_support::RunSoffice;
using qv::testing_support::SofficeRun;
using qv::testing_support::TempFolder;

// A stand-in for soffice: a shell script in the folder.
std::string StandIn(const TempFolder& folder, const std::string& name, const std::string& script) {
  folder.Write(name, "#!/bin/sh\n" + script + "\n");
  ::chmod(folder.File(name).c_str(), 0755);
  return folder.File(name);
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The arguments, one a line, in the order the program got them: the profile and the
// shared extension cache in the folder given, headless, then the test's own.
TEST(AStartOfLibreOffice, HasAProfileAndASharedExtensionCacheOfItsOwn) {
  const TempFolder folder("qv-soffice-args");
  const std::string program = StandIn(folder, "soffice", "for a in \"$@\"; do echo \"$a\"; done");
  const SofficeRun run = RunSoffice(folder.Path(), {"--convert-to", "txt", "a b.rtf"}, {program});
  ASSERT_TRUE(run.Ok()) << run.Describe();
  const std::string url = "file://" + folder.Path();
  EXPECT_EQ(run.log, "-env:UserInstallation=" + url + "/profile\n-env:UNO_SHARED_PACKAGES_CACHE=" + url +
                         "/shared-packages\n--headless\n--norestore\n--convert-to\ntxt\na b.rtf\n");
  // The cache's folder is there, empty, as the installation leaves the machine's.
  EXPECT_TRUE(fs::is_directory(folder.File("shared-packages")));
  EXPECT_TRUE(fs::is_empty(folder.File("shared-packages")));
  EXPECT_EQ(qv::testing_support::FileUrl("/tmp/a b%/c"), "file:///tmp/a%20b%25/c");
}

// Each way a start can fail is a failure, named, with the program's output.
TEST(AStartOfLibreOffice, ThatFailsIsReportedWithHowItEndedAndItsOutput) {
  const TempFolder folder("qv-soffice-fails");
  struct Case {
    const char* name;
    std::string script;
    int timeLimit;
    std::vector<std::string> described;  // texts of Describe()
  } cases[] = {
      // As a first start that loses the race for the machine's extension cache ends.
      {"aborts", "echo 'Fatal exception: Signal 6' >&2; kill -ABRT $$", 60,
       {"LibreOffice was ended by signal 6", "Fatal exception: Signal 6"}},
      {"exits", "echo 'Error: source file could not be loaded'; exit 81", 60,
       {"LibreOffice exited with status 81", "Error: source file could not be loaded"}},
      {"hangs", "echo started; sleep 30", 1, {"LibreOffice did not finish in 1 s", "started"}},
  };
  for (const Case& c : cases) {
    const std::string program = StandIn(folder, c.name, c.script);
    const auto start = std::chrono::steady_clock::now();
    const SofficeRun run = RunSoffice(folder.Path(), {"x.rtf"}, {program, c.timeLimit});
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20)) << c.name;
    EXPECT_FALSE(run.Ok()) << c.name;
    const std::string described = run.Describe();
    for (const std::string& text : c.described) EXPECT_NE(described.find(text), std::string::npos) << c.name << ":\n" << described;
    EXPECT_NE(described.find(program), std::string::npos) << described;  // the command
  }
  const SofficeRun missing = RunSoffice(folder.Path(), {}, {folder.File("no-such-program")});
  EXPECT_FALSE(missing.started);
  EXPECT_NE(missing.Describe().find("LibreOffice could not be started"), std::string::npos) << missing.Describe();
  EXPECT_NE(missing.Describe().find("No such file or directory"), std::string::npos) << missing.Describe();
}

// At the time limit the processes the program started end with it (soffice starts
// soffice.bin), so that nothing of a hung start is left running.
TEST(AStartOfLibreOffice, ThatHangsIsEndedWithWhatItStarted) {
  const TempFolder folder("qv-soffice-hangs");
  const std::string program = StandIn(folder, "soffice", "sleep 60 & echo $! > \"$0.child\"; wait");
  const SofficeRun run = RunSoffice(folder.Path(), {}, {program, 1});
  EXPECT_TRUE(run.timedOut);
  const std::string child = ReadFile(program + ".child");
  ASSERT_FALSE(child.empty());
  // Gone, or a zombie waiting for the process that adopted it.
  const fs::path stat = "/proc/" + child.substr(0, child.find('\n')) + "/stat";
  bool ended = false;
  for (int k = 0; k < 100 && !ended; ++k) {
    const std::string s = ReadFile(stat);
    ended = s.empty() || s.find(") Z") != std::string::npos;
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(ended) << ReadFile(stat);
}

// A test that starts LibreOffice must be in a suite that CTest starts LibreOffice once
// before (its name ends in "LibreOffice"); one of another suite fails.
TEST(SofficeStarts, OutsideASuiteNamedLibreOfficeFailTheTest) {
  const TempFolder folder("qv-soffice-suite");
  const std::string program = StandIn(folder, "soffice", "exit 0");
  EXPECT_NONFATAL_FAILURE(RunSoffice(folder.Path(), {}, {program}),
                          "The test suite SofficeStarts starts LibreOffice: its name must end in \"LibreOffice\"");
}

}  // namespace

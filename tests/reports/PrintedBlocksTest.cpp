// A printed block stays together: the merged Lease report, laid out by a real word processor
// (LibreOffice, headless, to PDF, read back with pdftotext), never ends a page between the
// "Due at Signing" heading and the block's total. The lines above the block are grown (options,
// adjustments) so that the page break sweeps across the block; the same reports with the
// template's keep-with-next taken out show that the break does fall inside the block for
// some of them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files/AtomicFile.h"
#include "reports/ReportMerge.h"
#include "reports/SampleDeal.h"
#include "tests/support/LibreOffice.h"
#include "tests/support/PdfPages.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace qv::reports {
namespace {

using testing_support::RunSoffice;
using testing_support::SofficeRun;
using testing_support::TempFolder;

std::string FindProgram(const char* name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const std::string p = (dir.empty() ? std::string(".") : dir) + "/" + name;
    if (::access(p.c_str(), X_OK) == 0) return p;
  }
  return {};
}

using testing_support::PageOf;
using testing_support::PdfPages;

// The page (from 0) of the first line that holds every one of `words`, -1 when none does.
int PageOfLine(const std::vector<std::string>& pages, const std::vector<std::string>& words) {
  for (size_t i = 0; i < pages.size(); ++i) {
    std::stringstream in(pages[i]);
    for (std::string line; std::getline(in, line);) {
      bool all = true;
      for (const std::string& w : words) all = all && line.find(w) != std::string::npos;
      if (all) return int(i);
    }
  }
  return -1;
}

// The template without its keep-with-next and keep-together words.
std::string WithoutKeeps(std::string t) {
  for (const std::string w : {"\\keepn", "\\keep"})
    for (size_t p; (p = t.find(w)) != std::string::npos;) t.erase(p, w.size());
  return t;
}

// The sample deal with `options` options (in place of its own two, whose long names take
// more lines) and `adjustments` adjustment rows (its own and more): each option takes two
// lines of the report, each adjustment one.
struct GrownDeal : test::SampleDeal {
  GrownDeal(int options, int adjustments) {
    e.OptionList.SetMaxRow(1);
    e.OptionList.SetTextRC(1, 1, "");
    e.OptionList.SetNumberRC(1, 2, 0);
    e.OptionList.SetNumberRC(1, 3, 0);
    for (int i = 0; i < options; ++i) {
      e.OptionList.SetTextRC(1 + i, 1, "Accessory " + std::to_string(i + 1));
      e.OptionList.SetNumberRC(1 + i, 2, 100);
      e.OptionList.SetNumberRC(1 + i, 3, 150);
    }
    for (int i = 1; i < adjustments; ++i) e.items.Adjustments[1 + i] = {"Protection plan " + std::to_string(i), 0, 10};
    e.RecalcPage();
  }
};

TEST(PrintedBlocksLibreOffice, TheDueAtSigningHeadingPrintsOnThePageOfItsLines) {
  const std::string soffice = FindProgram("soffice");
  ASSERT_FALSE(soffice.empty()) << "LibreOffice (soffice) is not on PATH (scripts/setup.sh installs it).";
  ASSERT_FALSE(FindProgram("pdftotext").empty()) << "pdftotext (poppler-utils) is not on PATH.";
  std::string lease;
  ASSERT_TRUE(files::ReadWholeFile(test::DataFolder() + "Lease.rtf", lease));
  ASSERT_NE(lease.find("\\keepn"), std::string::npos);

  const TempFolder folder("qv-blocks");
  ASSERT_FALSE(folder.Path().empty());
  const fs::path dir = folder.Path();
  std::vector<std::string> args = {"--convert-to", "pdf", "--outdir", (dir / "pdf").string()};
  std::vector<std::string> names;
  for (int options : {0, 2}) {
    for (int adjustments = 1; adjustments <= 10; ++adjustments) {
      GrownDeal d(options, adjustments);
      for (const bool keep : {true, false}) {
        std::string doc = keep ? lease : WithoutKeeps(lease);
        ASSERT_TRUE(MergeReportFields(d.ctx, doc, "[", "]", "Lease.rtf").ok());
        const std::string name =
            std::string(keep ? "keep" : "loose") + "-" + std::to_string(options) + "-" + std::to_string(adjustments);
        ASSERT_TRUE(files::WriteFileAtomic((dir / (name + ".rtf")).string(), doc));
        args.push_back((dir / (name + ".rtf")).string());
        names.push_back(name);
      }
    }
  }
  const SofficeRun run = RunSoffice(dir, args, {soffice});
  ASSERT_TRUE(run.Ok()) << run.Describe();

  int splitWithoutKeeps = 0;
  for (const std::string& name : names) {
    const std::vector<std::string> pages = PdfPages((dir / "pdf" / (name + ".pdf")).string());
    ASSERT_FALSE(pages.empty()) << name << "\n" << run.Describe();
    const int heading = PageOf(pages, "Due at Signing");
    const int first = PageOf(pages, "First payment");
    const int total = PageOf(pages, "Total due at signing");
    ASSERT_GE(heading, 0) << name;
    ASSERT_GE(total, 0) << name;
    if (name.rfind("keep", 0) == 0) {
      EXPECT_EQ(heading, first) << name << ": the heading ends a page without its lines";
      EXPECT_EQ(heading, total) << name << ": the block is split over two pages";
      // The adjustments list stays with its heading, the fees with theirs.
      EXPECT_EQ(PageOfLine(pages, {"Adjustments", "Capitalized", "Total"}), PageOf(pages, "Paint & fabric protection"))
          << name;
      EXPECT_EQ(PageOf(pages, "End-of-lease fees"), PageOf(pages, "Total end-of-lease fees")) << name;
    } else if (heading != total) {
      ++splitWithoutKeeps;
    }
  }
  // Without the keeps the break falls inside the block for some of these reports: the ones
  // with the keeps are the cases where it mattered.
  EXPECT_GT(splitWithoutKeeps, 0);
}

}  // namespace
}  // namespace qv::reports

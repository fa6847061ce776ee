#pragma once
// A shipped template merged for the current page of an engine, read back as the lines of
// text a customer reads: the merged RTF without its markup, each paragraph a line, its tabs
// kept as TAB characters. Property tests of printed figures merge pages with it.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "engine/CostComparison.h"
#include "engine/PaymentTable.h"
#include "engine/Runtime.h"
#include "reports/ReportContext.h"
#include "reports/ReportMerge.h"
#include "reports/SampleDeal.h"

namespace qv::reports::test {

// The text of merged RTF, one line a paragraph ("\par", "\line"), "\tab" as TAB. The groups
// that hold no text (font and colour tables, document information, "\*" destinations) are
// left out; "\{", "\}" and "\\" give their character, "\'xx" a byte of Windows-1252.
inline std::vector<std::string> RtfLines(std::string_view rtf) {
  std::vector<std::string> lines(1);
  int skipDepth = 0, depth = 0;
  size_t i = 0;
  auto put = [&](char c) {
    if (skipDepth == 0) lines.back() += c;
  };
  while (i < rtf.size()) {
    const char c = rtf[i];
    if (c == '{') {
      ++depth;
      ++i;
      // A group whose first word is a destination without text.
      for (std::string_view d : {"\\fonttbl", "\\colortbl", "\\info", "\\stylesheet", "\\*"}) {
        if (skipDepth == 0 && rtf.substr(i, d.size()) == d) skipDepth = depth;
      }
      continue;
    }
    if (c == '}') {
      if (skipDepth == depth) skipDepth = 0;
      --depth;
      ++i;
      continue;
    }
    if (c == '\r' || c == '\n') {
      ++i;
      continue;
    }
    if (c != '\\') {
      put(c);
      ++i;
      continue;
    }
    // A control word or symbol.
    if (i + 1 >= rtf.size()) break;
    const char n = rtf[i + 1];
    if (n == '{' || n == '}' || n == '\\') {
      put(n);
      i += 2;
      continue;
    }
    if (n == '\'') {
      if (i + 3 < rtf.size()) put(static_cast<char>(std::stoi(std::string(rtf.substr(i + 2, 2)), nullptr, 16)));
      i += 4;
      continue;
    }
    if (!std::isalpha(static_cast<unsigned char>(n))) {
      i += 2;
      continue;
    }
    size_t j = i + 1;
    while (j < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[j]))) ++j;
    const std::string word(rtf.substr(i + 1, j - i - 1));
    if (j < rtf.size() && (rtf[j] == '-' || std::isdigit(static_cast<unsigned char>(rtf[j])))) {
      ++j;
      while (j < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[j]))) ++j;
    }
    if (j < rtf.size() && rtf[j] == ' ') ++j;
    i = j;
    if (skipDepth != 0) continue;
    if (word == "par" || word == "line") lines.emplace_back();
    else if (word == "tab") lines.back() += '\t';
  }
  return lines;
}

// The sources a report of every kind needs, filled from the current page: the lease
// comparison with the page in its first column and the payment table of three terms.
struct PageSources {
  grid::Sheet compare, tables;

  void Fill(Engine& e) {
    compare.ClearAll();
    WriteCompareColumn(e, compare, 1);
    compare.SetTextRC(1, 1, e.page.CarName);
    for (int i = 1; i <= 3; ++i) {
      e.TableMonths[i] = e.page.Months;
      e.TableFactors[i] = e.page.Factor;
      e.TableResiduals[i] = e.page.Residual;
    }
    e.TableMarginStart = e.page.Margin;
    e.TableMarginEnd = e.page.Margin;
    e.TableMarginStep = 100;
    tables.ClearAll();
    tables.SetColText(1, DefaultTableHeading(1));
    tables.SetColText(2, DefaultTableHeading(2));
    FillPaymentTableSheet(e, tables, true);
  }

  ReportSources Sources() {
    ReportSources s;
    s.compareSheet = [this] { return &compare; };
    s.tablesSheet = [this] { return &tables; };
    return s;
  }
};

// The shipped template `name` merged for the current page of ctx, as lines of text (empty,
// with a test failure, when the merge fails).
inline std::vector<std::string> MergedLines(const ReportContext& ctx, const std::string& name) {
  std::string report;
  const MergeResult r = MergeTemplateFile(ctx, DataFolder() + name, report);
  EXPECT_TRUE(r.ok()) << name << ": " << r.message;
  if (!r.ok()) return {};
  return RtfLines(report);
}

}  // namespace qv::reports::test

// The shipped Lease and margin reports merged for a few hundred random pages whose lists have
// gaps: every row that holds something prints, in row order, with its own amounts; the rows
// printed add up to the totals printed under them; the margin's parts add up to the margin.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "platform/files/AtomicFile.h"
#include "reports/ReportMerge.h"
#include "reports/SampleDeal.h"
#include "tests/reports/PrintedText.h"

namespace qv::reports {
namespace {

constexpr const char* kMoney = "$#,###.00;($#,###.00); ";

// A money text of the report in cents ("$1,234.50" 123450, "($10.00)" -1000, " " 0).
long long Cents(const std::string& t) {
  long long v = 0;
  bool any = false;
  for (char c : t) {
    if (c >= '0' && c <= '9') {
      v = v * 10 + (c - '0');
      any = true;
    }
  }
  if (!any) return 0;
  return t.find('(') != std::string::npos ? -v : v;
}

std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> cells;
  size_t start = 0;
  for (;;) {
    const size_t t = line.find('\t', start);
    cells.push_back(line.substr(start, t == std::string::npos ? std::string::npos : t - start));
    if (t == std::string::npos) return cells;
    start = t + 1;
  }
}

// The lines after the one that starts with `from` up to (not including) the one that starts
// with `to`.
std::vector<std::string> Between(const std::string& text, const std::string& from, const std::string& to) {
  std::vector<std::string> out;
  bool in = false;
  for (const std::string& l : test::Lines(text)) {
    if (!in) {
      in = l.rfind(from, 0) == 0;
      continue;
    }
    if (l.rfind(to, 0) == 0) return out;
    out.push_back(l);
  }
  ADD_FAILURE() << "no \"" << to << "\" after \"" << from << "\"";
  return out;
}

// The amount after the last tab of the line that starts with `label`.
long long AmountOf(const std::string& text, const std::string& label) {
  const std::string l = test::LineStarting(text, label);
  EXPECT_FALSE(l.empty()) << label;
  return Cents(l.substr(l.rfind('\t') + 1));
}

const char* const kDescriptions[] = {"Floor mats", "Paint & fabric protection {gold}", "",
                                     "Extended service contract covering powertrain and electrical", "Wheel locks"};
const char* const kFixedFees[] = {"Excess Milage Fee", "Disposition Fee", "Excessive Wear and Tear"};

TEST(PrintedListsProperty, EveryRowPrintsAndTheRowsAddUpToTheirTotals) {
  std::string lease, margin;
  ASSERT_TRUE(files::ReadWholeFile(test::DataFolder() + "Lease.rtf", lease));
  ASSERT_TRUE(files::ReadWholeFile(test::DataFolder() + "RovOzevi.rtf", margin));
  std::mt19937 rng(20261213);
  auto chance = [&](int percent) { return int(rng() % 100) < percent; };
  // Money in cents, now and then zero or negative.
  auto money = [&](int maxDollars) {
    if (chance(30)) return 0.0;
    const double v = double(rng() % (unsigned(maxDollars) * 100 + 1)) / 100;
    return chance(10) ? -v : v;
  };

  for (int page = 0; page < 300; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    test::SampleDeal d;
    Engine& e = d.e;
    // Adjustments: each row empty or holding a description, amounts, or both.
    for (int r = 1; r <= 10; ++r) {
      e.items.Adjustments[r] = {};
      if (chance(45)) continue;
      e.items.Adjustments[r] = {kDescriptions[rng() % 5], money(2500), money(900)};
    }
    e.items.TotalAdjust = {0, 0};
    for (int r = 1; r <= 10; ++r) {
      e.items.TotalAdjust.Cap += e.items.Adjustments[r].Cap;
      e.items.TotalAdjust.Cash += e.items.Adjustments[r].Cash;
    }
    // End-of-lease fees: the three fixed rows as the fee window stores them (or never
    // opened), the others with gaps.
    const bool feeWindowUsed = chance(60);
    for (int r = 1; r <= 10; ++r) {
      e.items.EOLFees[r] = {};
      if (r <= 3) {
        if (feeWindowUsed) e.items.EOLFees[r] = {kFixedFees[r - 1], r == 1 ? 0.0 : money(600)};
      } else if (chance(35)) {
        e.items.EOLFees[r] = {chance(85) ? "Key replacement " + std::to_string(r) : std::string(), money(400)};
      }
    }
    e.page.EOLActualMiles = 0;
    // The total as the fee window stores it: every row's amount.
    e.items.TotalEOLFees = 0;
    for (int r = 1; r <= 10; ++r) e.items.TotalEOLFees += e.items.EOLFees[r].Amount;
    // The margin and its parts, the parts set before or after the margin was typed.
    e.page.Margin = double(rng() % 400000) / 100;
    e.page.Profit = money(2000);
    e.page.Advertising = money(800);
    e.page.Incentive = -std::fabs(money(500));
    e.page.Holdback = -std::fabs(money(700));
    e.page.Other = money(300);
    e.RecalcPage();

    std::string doc = lease;
    ASSERT_TRUE(MergeReportFields(d.ctx, doc, "[", "]", "Lease.rtf").ok());
    const std::string text = test::ReportText(doc);

    // Adjustments: the rows holding something, in order, each with its own amounts.
    std::vector<std::vector<long long>> expected;
    for (int r = 1; r <= 10; ++r) {
      const AdjustmentRec& a = e.items.Adjustments[r];
      if (a.Desc.empty() && a.Cap == 0 && a.Cash == 0) continue;
      expected.push_back({Cents(Format(a.Cap, kMoney)), Cents(Format(a.Cash, kMoney)),
                          Cents(Format(a.Cap + a.Cash, kMoney))});
    }
    std::vector<std::vector<long long>> printed;
    bool noneLine = false;
    long long capSum = 0, cashSum = 0, totalSum = 0;
    for (const std::string& l : Between(text, "Adjustments\tCapitalized", "Monthly Payment")) {
      if (l.rfind("No Adjustments", 0) == 0) noneLine = true;
      if (l.find('\t') == std::string::npos) continue;  // a wrapped description's next line
      const std::vector<std::string> c = Split(l);
      ASSERT_GE(c.size(), 4u) << l;
      printed.push_back({Cents(c[1]), Cents(c[2]), Cents(c[3])});
      capSum += Cents(c[1]);
      cashSum += Cents(c[2]);
      totalSum += Cents(c[3]);
    }
    EXPECT_EQ(printed, expected) << text;
    EXPECT_EQ(noneLine, expected.empty()) << text;
    EXPECT_EQ(capSum, AmountOf(text, "Capitalized adjustments\t"));
    EXPECT_EQ(cashSum, AmountOf(text, "Adjustments paid in cash\t"));
    EXPECT_EQ(totalSum, capSum + cashSum);

    // End-of-lease fees: likewise, and they add up to the total printed under them.
    std::vector<long long> feesExpected, feesPrinted;
    for (int r = 1; r <= 10; ++r) {
      const EOLFeeRec& f = e.items.EOLFees[r];
      if (!f.Desc.empty() || f.Amount != 0) feesExpected.push_back(Cents(Format(f.Amount, kMoney)));
    }
    bool noFeesLine = false;
    long long feeSum = 0;
    for (const std::string& l : Between(text, "End-of-lease fees\tAmount", "Total end-of-lease fees")) {
      if (l.rfind("No End-of-lease Fees", 0) == 0) noFeesLine = true;
      if (l.find('\t') == std::string::npos) continue;
      feesPrinted.push_back(Cents(l.substr(l.rfind('\t') + 1)));
      feeSum += feesPrinted.back();
    }
    EXPECT_EQ(feesPrinted, feesExpected) << text;
    EXPECT_EQ(noFeesLine, feesExpected.empty()) << text;
    EXPECT_EQ(feeSum, AmountOf(text, "Total end-of-lease fees\t"));

    // The margin's parts add up to the margin printed.
    std::string m = margin;
    ASSERT_TRUE(MergeReportFields(d.ctx, m, "[", "]", "RovOzevi.rtf").ok());
    const std::string mt = test::ReportText(m);
    long long parts = 0;
    for (const char* label : {"Profit\t", "Manufacturer incentive\t", "Advertising\t", "Holdback\t", "Other\t"})
      parts += AmountOf(mt, label);
    EXPECT_EQ(parts, AmountOf(mt, "Margin over invoice")) << mt;
  }
}

}  // namespace
}  // namespace qv::reports

// The shipped report templates: they use only fields the merge knows, they merge for the
// sample deal into RTF whose groups balance, and a real word processor (LibreOffice, run
// headless) reads every merged report and shows the deal's figures in it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/files/AtomicFile.h"
#include "reports/ReportFields.h"
#include "reports/ReportMerge.h"
#include "reports/RtfText.h"
#include "reports/SampleDeal.h"
#include "tests/support/LibreOffice.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace qv::reports {
namespace {

const char* const kTemplates[] = {"Lease.rtf",   "Loan.rtf",   "Cash.rtf",    "LVB.rtf",      "RovOzevi.rtf",
                                  "Compare.rtf", "Tables.rtf", "pmtcalc.rtf", "cashreqd.rtf", "StdEquip.RTF"};

std::string ReadTemplate(const std::string& name) {
  std::string text;
  EXPECT_TRUE(files::ReadWholeFile(test::DataFolder() + name, text)) << name;
  return text;
}

// The section markers of the row families and the fields that expand into lists.
bool IsSectionField(const std::string& name) {
  for (const char* m : {"OptName.All", "OptInv.All", "OptMSRP.All", "AdjustAll.", "AdjustmentsAll.Total",
                        "EOLFeesAll.", "Compare", "TableData"})
    if (name.find(m) != std::string::npos) return true;
  return name == "StdEquipment";
}

TEST(ShippedTemplates, UseOnlyFieldsTheMergeKnows) {
  for (const char* t : kTemplates) {
    const std::string text = StripTemplateLineBreaks(ReadTemplate(t));
    EXPECT_TRUE(BracesBalanced(text)) << t;
    EXPECT_LE(text.size(), kMaxTemplateBytes) << t;
    size_t pos = 0, fields = 0;
    while ((pos = text.find('[', pos)) != std::string::npos) {
      const size_t end = text.find(']', pos);
      ASSERT_NE(end, std::string::npos) << t;
      const std::string name = text.substr(pos + 1, end - pos - 1);
      EXPECT_TRUE(IsReportFieldName(name) || IsSectionField(name)) << t << ": [" << name << "]";
      ++fields;
      pos = end;
    }
    EXPECT_GE(fields, 2u) << t;
  }
}

TEST(ShippedTemplates, MergeForTheSampleDeal) {
  test::SampleDeal d;
  for (const char* t : kTemplates) {
    std::string report;
    const MergeResult r = MergeTemplateFile(d.ctx, test::DataFolder() + t, report);
    ASSERT_TRUE(r.ok()) << t << ": " << r.message;
    EXPECT_TRUE(BracesBalanced(report)) << t;
    EXPECT_EQ(report.find('['), std::string::npos) << t << ": a field is left";
  }
}

TEST(ShippedTemplates, TemplateFileFaults) {
  test::SampleDeal d;
  std::string report = "kept";
  MergeResult r = MergeTemplateFile(d.ctx, test::DataFolder() + "NoSuchTemplate.rtf", report);
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.message, "Can't open file: " + test::DataFolder() + "NoSuchTemplate.rtf");
  EXPECT_EQ(report, "kept");
  // Names are found without regard to case.
  r = MergeTemplateFile(d.ctx, test::DataFolder() + "LEASE.RTF", report);
  EXPECT_TRUE(r.ok()) << r.message;
  // A closed comparison window: the comparison report is not made.
  d.ctx.sources.compareSheet = [] { return nullptr; };
  report = "kept";
  r = MergeTemplateFile(d.ctx, test::DataFolder() + "Compare.rtf", report);
  EXPECT_EQ(r.status, MergeResult::Status::CompareClosed);
  EXPECT_EQ(report, "kept");
}

TEST(ShippedTemplates, TemplateSizeLimit) {
  std::string tmpl = ::testing::TempDir() + "qv-size-" + std::to_string(::getpid()) + ".rtf";
  test::SampleDeal d;
  std::string report;
  ASSERT_TRUE(files::WriteFileAtomic(tmpl, std::string(kMaxTemplateBytes, 'x')));
  EXPECT_TRUE(MergeTemplateFile(d.ctx, tmpl, report).ok());
  ASSERT_TRUE(files::WriteFileAtomic(tmpl, std::string(kMaxTemplateBytes + 1, 'x')));
  const MergeResult r = MergeTemplateFile(d.ctx, tmpl, report);
  EXPECT_EQ(r.message, "Textfile too big: " + tmpl);
  fs::remove(tmpl);
}

// ---- the real word processor -------------------------------------------------------------

// The path of soffice on PATH, empty when there is none.
std::string FindSoffice() {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    const std::string p = (dir.empty() ? std::string(".") : dir) + "/soffice";
    if (::access(p.c_str(), X_OK) == 0) return p;
  }
  return {};
}

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

using testing_support::RunSoffice;
using testing_support::SofficeRun;
using testing_support::TempFolder;

TEST(ShippedTemplatesInLibreOffice, AWordProcessorReadsEveryMergedReport) {
  const std::string soffice = FindSoffice();
  ASSERT_FALSE(soffice.empty())
      << "LibreOffice (soffice) is not on PATH, so the merged reports cannot be checked by a real word "
         "processor. Install it with scripts/setup.sh (Debian packages libreoffice-writer and "
         "poppler-utils).";

  const TempFolder folder("qv-reports");
  ASSERT_FALSE(folder.Path().empty());
  const fs::path dir = folder.Path();
  test::SampleDeal d;
  std::vector<std::string> args = {"--convert-to", "txt:Text (encoded):UTF8", "--outdir", (dir / "txt").string()};
  for (const char* t : kTemplates) {
    std::string report;
    const MergeResult r = MergeTemplateFile(d.ctx, test::DataFolder() + t, report);
    ASSERT_TRUE(r.ok()) << t << ": " << r.message;
    const fs::path out = dir / (fs::path(t).stem().string() + ".rtf");
    ASSERT_TRUE(files::WriteFileAtomic(out.string(), report));
    args.push_back(out.string());
  }
  const SofficeRun run = RunSoffice(dir, args, {soffice});
  ASSERT_TRUE(run.Ok()) << run.Describe();

  // The figures worked out by hand in SampleDeal.h, and texts that needed escaping.
  const std::string customer = test::kSampleCustomer;
  struct Expect {
    const char* report;
    std::vector<std::string> texts;
  };
  const Expect expects[] = {
      {"Lease",
       {"$387.75", "$22,100.00", "$1,037.75", "$365.81", "$400.00", customer, "2026 Corvane Stratos LX Sedan",
        "All-weather floor mats {set of 4}", "navigation and heated seats", "Paint & fabric protection\t \t$250.00",
        "Disposition fee\t$395.00", "{weekday} delivery; papers to C:\\deals\\ortiz.", "October 5, 2026"}},
      {"Loan", {"$595.17", "$21,426.00", "$1,326.00", "$2,000.00", customer}},
      {"Cash", {"$23,426.00", "$1,326.00", customer}},
      {"LVB", {"$387.75", "$595.17", "$23,426.00", "$1,037.75", "$22,100.00"}},
      {"RovOzevi", {"$1,000.00", "$20,000.00", "$22,100.00", customer}},
      {"Compare", {"Stratos LX Sedan\t", "36 months", "387.75", "1,037.75", "Lease / Cash Ratio", customer}},
      {"Tables", {"Months=24\tMonths=36\tMonths=48", "500\t21,600.00", "1,500\t22,600.00", "1,000\t22,100.00\t",
                  "387.75", "$12,000.00"}},
      // The tax line is 387.75 - 365.81 = 21.94: the lines add up to the payment shown.
      {"pmtcalc", {"$387.75", "$365.81", "$22,100.00", "$280.56", "$85.25", "$21.94"}},
      {"cashreqd", {"$1,037.75", "$387.75", "$400.00", "$787.75", "$250.00"}},
      {"StdEquip", {"Engine Type:", "ventilated discs", "Air conditioning", "Power door locks"}},
  };
  for (const auto& e : expects) {
    const fs::path txt = dir / "txt" / (std::string(e.report) + ".txt");
    ASSERT_TRUE(fs::exists(txt)) << e.report << "\n" << run.Describe();
    const std::string text = ReadText(txt);
    for (const auto& want : e.texts) EXPECT_NE(text.find(want), std::string::npos) << e.report << ": " << want << "\n" << text;
    EXPECT_EQ(text.find('['), std::string::npos) << e.report << ": a bracketed field name is left\n" << text;
    // No markup shows as text: the only backslashes are those of the memo's path.
    std::string rest = text;
    for (size_t p; (p = rest.find("C:\\deals\\ortiz")) != std::string::npos;) rest.erase(p, 14);
    EXPECT_EQ(rest.find('\\'), std::string::npos) << e.report << ": RTF markup shows as text\n" << text;
  }
}

// The sample deal with a trade-in, rebates and two adjustments.
struct TradeDeal : test::SampleDeal {
  TradeDeal() {
    e.items.TradeAllowance = 6500;
    e.items.TradePayoff = 2500;
    e.items.TradeEquity.Cash = 4000;
    e.items.LeaseRebate.Cap = 1000;
    e.items.LeaseRebate.Cash = 500;
    e.page.PurchRebate = 1500;
    e.items.Adjustments[1] = {"Paint & fabric protection", 0, 250};
    e.items.Adjustments[2] = {"Extended service contract covering powertrain and electrical", 1200, 300};
    e.items.TotalAdjust = {1200, 550};
    e.SavePageItems();
    e.RecalcPage();
  }
};

// The sample deal under a tax setting that taxes the purchase price up front, in cash, with
// a cash item in every family the start-up sheet has: a taxed document fee (its tax goes to
// "tax on fees and taxes"), pre-paid miles, a trade-in and a cash cap reduction.
//
// Worked by hand (price 22,100 as in the sample deal, cap reduction 1,000):
//   CapCost = 22100 - 1000 = 21100
//   PaymentNT = (21100 - 12000) / 36 + (21100 + 12000) * 0.0025 = 252.777778 + 82.75 = 335.53
//   (the lease tax is paid up front, so the payment carries none)
//   security deposit = the payment rounded up to 25 = 350.00
//   tax on the purchase price = (22100 - 3500 trade allowance) * 6 % = 1,116.00
//   tax on the cap reduction = 1000 * 6 % = 60.00; tax on the document fee = 300 * 6 % = 18.00
//   cash due = 335.53 + 350 + 300 + 1116 + 60 + 450 + 18 - 1000 (trade equity) + 1000 + 250
//            = 2,879.53
struct UpFrontTaxDeal : test::SampleDeal {
  UpFrontTaxDeal() {
    e.tax.TaxMethod = 1;
    e.tax.DefaultCapCash = 0;
    e.tax.AlsoTaxCapRedCash = 1;
    e.page.CapRd = 1000;
    e.items.DocumentFee = {};
    e.items.DocumentFee.Amount = e.items.DocumentFee.Cash = 300;
    e.items.DocumentFee.AlsoTax = 1;
    e.items.PrePaidMileFee.Amount = e.items.PrePaidMileFee.Cash = 450;
    e.items.TradeAllowance = 3500;
    e.items.TradePayoff = 2500;
    e.items.TradeEquity.Amount = e.items.TradeEquity.Cash = 1000;
    e.SavePageItems();
    e.RecalcPage();
  }
  static constexpr double kCashDue = 2879.53;
};

// Reads a money text of a report ("$1,116.00", "($1,000.00)", a blank for 0).
double MoneyText(std::string t) {
  const bool negative = t.find('(') != std::string::npos;
  std::string digits;
  for (char c : t)
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') digits += c;
  const double v = digits.empty() ? 0 : std::stod(digits);
  return negative ? -v : v;
}

// The lines of `text` from the one after `from` up to the one that starts with `to`, each
// split at its last tab into label and amount; `total` gets the amount of the last line.
std::vector<std::pair<std::string, double>> AmountLines(const std::string& text, const std::string& from,
                                                        const std::string& to, double& total) {
  std::vector<std::pair<std::string, double>> lines;
  std::stringstream in(text.substr(text.find(from) + from.size()));
  std::string line;
  std::getline(in, line);  // the rest of the heading's line
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t tab = line.rfind('\t');
    if (tab == std::string::npos) continue;
    const double amount = MoneyText(line.substr(tab + 1));
    if (line.rfind(to, 0) == 0) {
      total = amount;
      return lines;
    }
    lines.emplace_back(line.substr(0, tab), amount);
  }
  ADD_FAILURE() << "no line \"" << to << "\" after \"" << from << "\"";
  return lines;
}

// Every cash item of the deal has a line of its own under "Due at Signing" of the merged
// Lease report, and the lines ("Less" lines taken off) add up to the total the report
// prints, as LibreOffice reads it. The cash-required report's closing lines do the same.
TEST(ShippedTemplatesInLibreOffice, TheCashLinesAddUpToTheTotalPrinted) {
  const std::string soffice = FindSoffice();
  ASSERT_FALSE(soffice.empty()) << "LibreOffice (soffice) is not on PATH (scripts/setup.sh installs it).";
  UpFrontTaxDeal d;
  ASSERT_NEAR(d.e.res.LCashReqd, UpFrontTaxDeal::kCashDue, 0.001) << "the deal as worked by hand";
  const TempFolder folder("qv-cashlines");
  ASSERT_FALSE(folder.Path().empty());
  const fs::path dir = folder.Path();
  std::vector<std::string> args = {"--convert-to", "txt:Text (encoded):UTF8", "--outdir", (dir / "txt").string()};
  for (const char* t : {"Lease.rtf", "cashreqd.rtf"}) {
    std::string report;
    ASSERT_TRUE(MergeTemplateFile(d.ctx, test::DataFolder() + t, report).ok()) << t;
    ASSERT_TRUE(files::WriteFileAtomic((dir / t).string(), report));
    args.push_back((dir / t).string());
  }
  const SofficeRun run = RunSoffice(dir, args, {soffice});
  ASSERT_TRUE(run.Ok()) << run.Describe();

  const std::string lease = ReadText(dir / "txt" / "Lease.txt");
  double total = 0;
  const auto lines = AmountLines(lease, "Due at Signing", "Total due at signing", total);
  double sum = 0;
  for (const auto& [label, amount] : lines) sum += label.rfind("Less ", 0) == 0 ? -amount : amount;
  EXPECT_NEAR(total, UpFrontTaxDeal::kCashDue, 0.001) << lease;
  EXPECT_NEAR(sum, total, 0.001) << lease;
  for (const char* want : {"First payment\t$335.53", "Security deposit\t$350.00", "Document fee\t$300.00",
                           "Tax on the purchase price\t$1,116.00", "Tax on the capitalized cost reduction\t$60.00",
                           "Pre-paid miles\t$450.00", "Tax on fees and taxes\t$18.00", "Less trade equity\t$1,000.00",
                           "Cash capitalized cost reduction\t$1,000.00", "Adjustments paid in cash\t$250.00"})
    EXPECT_NE(lease.find(want), std::string::npos) << want << "\n" << lease;

  const std::string cash = ReadText(dir / "txt" / "cashreqd.txt");
  EXPECT_NE(cash.find("Tax on the purchase price\t"), std::string::npos) << cash;
  const auto closing = AmountLines(cash, "Start-up costs\t", "Total cash required at signing", total);
  sum = 0;
  for (const auto& [label, amount] : closing) sum += amount;
  EXPECT_NEAR(total, UpFrontTaxDeal::kCashDue, 0.001) << cash;
  EXPECT_NEAR(sum, total, 0.001) << cash;
  // Start-up costs in cash: 335.53 + 350 + 300 + 1116 + 60 + 450 + 18 - 1000 = 1,629.53.
  EXPECT_NE(cash.find("Start-up costs paid in cash\t$1,629.53"), std::string::npos) << cash;
}

// ---- every printed line holds as printed ---------------------------------------------

// Converts the RTF files in `dir` named by `stems` to text with LibreOffice (started the one
// way the tests start it); the texts are in dir / "txt". Empty when it worked, else how
// LibreOffice ended, with its output.
std::string ConvertToText(const std::string& soffice, const fs::path& dir, const std::vector<std::string>& stems) {
  std::vector<std::string> args = {"--convert-to", "txt:Text (encoded):UTF8", "--outdir", (dir / "txt").string()};
  for (const std::string& stem : stems) args.push_back((dir / (stem + ".rtf")).string());
  const SofficeRun run = RunSoffice(dir, args, {soffice, 300});
  return run.Ok() ? std::string() : run.Describe();
}

// A printed line: the text before its last tab and the amounts after each tab.
struct PrintedLine {
  std::string label;
  std::vector<std::string> cells;
  double Amount(size_t k = 0) const { return k < cells.size() ? MoneyText(cells[k]) : 0; }
};

// The lines of a report's text from the line after the one that starts with `from` (the
// whole text when empty); lines without a tab are headings and notes, left out.
std::vector<PrintedLine> PrintedLines(const std::string& text, const std::string& from = "") {
  std::vector<PrintedLine> out;
  std::stringstream in(text);
  std::string line;
  bool on = from.empty();
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!on) {
      on = line.rfind(from, 0) == 0;
      continue;
    }
    size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    PrintedLine l;
    l.label = line.substr(0, tab);
    while (tab != std::string::npos) {
      const size_t next = line.find('\t', tab + 1);
      l.cells.push_back(line.substr(tab + 1, next == std::string::npos ? std::string::npos : next - tab - 1));
      tab = next;
    }
    out.push_back(l);
  }
  return out;
}

// The index of the first line at or after `start` whose label starts with `label`.
size_t LineOf(const std::vector<PrintedLine>& lines, const std::string& label, size_t start = 0) {
  for (size_t k = start; k < lines.size(); ++k)
    if (lines[k].label.rfind(label, 0) == 0) return k;
  ADD_FAILURE() << "no line \"" << label << "\"";
  return lines.size();
}

// A number printed in a label: the first number after `after` ("36.0 months x $120.75").
double NumberAfter(const std::string& label, const std::string& after) {
  const size_t p = label.find(after);
  if (p == std::string::npos) return 0;
  size_t a = p + after.size();
  while (a < label.size() && !(std::isdigit(static_cast<unsigned char>(label[a])) || label[a] == '.')) ++a;
  size_t b = a;
  while (b < label.size() && (std::isdigit(static_cast<unsigned char>(label[b])) || label[b] == '.' || label[b] == ','))
    ++b;
  return MoneyText(label.substr(a, b - a));
}

// Amounts printed with two decimals agree when they are the same number of cents.
void ExpectCents(double printed, double worked, const std::string& what) {
  EXPECT_EQ(std::llround(printed * 100), std::llround(worked * 100)) << what << ": " << printed << " vs " << worked;
}

// The payment block of the Lease report (after its heading "Monthly Payment") or of the
// payment calculations report (after "Depreciation"): the cap less the residual is the
// depreciation, over the term the monthly depreciation; the method's two rent lines give the
// rent charge; the monthly lines add up to the payment before tax and with the tax to the
// payment. Returns the lines for more checks.
std::vector<PrintedLine> CheckPaymentBlock(const std::string& text, const std::string& heading, int method) {
  const std::vector<PrintedLine> l = PrintedLines(text, heading);
  if (l.size() < 15) {
    ADD_FAILURE() << "too few lines after " << heading;
    return l;
  }
  const double cap = l[0].Amount(), residual = l[1].Amount(), depreciation = l[2].Amount();
  EXPECT_EQ(l[1].label.rfind("Less residual value", 0), 0u) << l[1].label;
  ExpectCents(cap - residual, depreciation, "cap less residual");
  const double months = l[3].Amount();
  const double monthly = l[4].Amount();
  EXPECT_EQ(l[4].label, "Monthly depreciation");
  if (months != 0) EXPECT_NEAR(depreciation / months, monthly, 0.005) << "depreciation over the term";
  const PrintedLine &r1 = l[5], &r2 = l[6], &rentLine = l[7];
  EXPECT_EQ(rentLine.label, "Monthly rent charge");
  const double rent = rentLine.Amount();
  if (method == 2) {
    // Cap x first factor less residual x second factor, less the monthly depreciation.
    const double f1 = NumberAfter(r1.label, "Capitalized cost x"), f2 = NumberAfter(r1.label, "less residual x");
    ExpectCents(cap * f1 - residual * f2, r1.Amount(), r1.label);
    ExpectCents(r2.Amount(), monthly, r2.label);
    ExpectCents(r1.Amount() - r2.Amount(), rent, "the method's payment less the depreciation");
  } else {
    // (Cap + residual) or the cap alone, times the factor.
    ExpectCents(r1.Amount(), method == 1 ? cap : cap + residual, r1.label);
    ExpectCents(r1.Amount() * r2.Amount(), rent, r1.label + " x " + r2.label);
  }
  const size_t first = LineOf(l, "Monthly depreciation", 8), nt = LineOf(l, "Monthly payment before tax", first);
  double sum = 0;
  for (size_t k = first; k < nt; ++k) sum += l[k].Amount();
  ExpectCents(sum, l[nt].Amount(), "the lines of the payment before tax");
  const size_t tax = LineOf(l, "Tax on the payment", nt), wt = LineOf(l, "Monthly payment with tax", nt);
  ExpectCents(l[nt].Amount() + l[tax].Amount(), l[wt].Amount(), "payment before tax and tax");
  return l;
}

// The future-cost columns of the lease-or-buy report: from "Initial cost" to "Future cost",
// "Less" lines taken off, in each of the three columns. A column whose future cost is N/A
// (a loan shorter than the lease) has no total to add up to.
void CheckFutureCosts(const std::string& text) {
  const std::vector<PrintedLine> l = PrintedLines(text);
  const size_t first = LineOf(l, "Initial cost"), total = LineOf(l, "Future cost", first);
  for (size_t col = 0; col < 3; ++col) {
    if (total < l.size() && col < l[total].cells.size() && l[total].cells[col] == "N/A") continue;
    double sum = 0;
    for (size_t k = first; k < total && k < l.size(); ++k)
      sum += (l[k].label.rfind("Less ", 0) == 0 ? -1 : 1) * l[k].Amount(col);
    if (total < l.size()) ExpectCents(sum, l[total].Amount(col), "future cost, column " + std::to_string(col + 1));
  }
}

// Sums the lines from the one that starts with `from` to the one before `to` ("Less" lines
// taken off) and checks the sum against the amount of `to`.
void CheckSum(const std::vector<PrintedLine>& l, const std::string& from, const std::string& to) {
  const size_t a = LineOf(l, from), b = LineOf(l, to, a);
  double sum = 0;
  for (size_t k = a; k < b && k < l.size(); ++k) sum += (l[k].label.rfind("Less ", 0) == 0 ? -1 : 1) * l[k].Amount();
  if (b < l.size()) ExpectCents(sum, l[b].Amount(), from + " ... " + to);
}

// One page of each lease method, a luxury car, a page whose lease tax is paid up front and
// the 9 % loan at the shipped investment rate of 5 %, merged into the shipped templates and
// read back by LibreOffice: every line that adds, multiplies or divides holds as printed, and
// no amount prints as "($.00)". The figures named are those worked by hand in
// sample/SampleDeal.h and above.
TEST(ShippedTemplatesInLibreOffice, EveryPrintedLineHoldsAsPrinted) {
  const std::string soffice = FindSoffice();
  ASSERT_FALSE(soffice.empty()) << "LibreOffice (soffice) is not on PATH (scripts/setup.sh installs it).";
  struct Page {
    const char* name;
    std::function<void(Engine&)> set;
    std::vector<std::pair<const char*, std::string>> texts;  // report, a line it prints
  };
  auto method = [](int16_t m) {
    return [m](Engine& e) {
      sample::SetMethodDealFields(e.page);
      sample::SetLeaseMethod(e.page, m);
    };
  };
  const Page pages[] = {
      {"method0", method(0),
       {{"Lease", "Capitalized cost plus residual\t$48,300.00"}, {"Lease", "Times the money factor\t.0025000"},
        {"Lease", "Monthly rent charge\t$120.75"}, {"pmtcalc", "Total rent charge, 36.0 months x $120.75\t$4,347.00"}}},
      // The rent on the cap alone: 30300 x .0025 = 75.75.
      {"method1", method(1),
       {{"Lease", "Capitalized cost\t$30,300.00"}, {"Lease", "Monthly rent charge\t$75.75"},
        {"pmtcalc", "All 36.0 payments of $442.46\t$15,928.56"}}},
      {"method2", method(2),
       {{"Lease", "Capitalized cost x .0300000 less residual x .0250000\t$459.00"},
        {"Lease", "Less the monthly depreciation\t$341.67"}, {"Lease", "Monthly rent charge\t$117.33"}}},
      // The admin fee 30300 x .00111 = 33.63 is printed; the factor is the APR's.
      {"method3", method(3),
       {{"Lease", "Times the money factor of the 6.000% APR\t.0024889"}, {"Lease", "Administration fee\t$33.63"},
        {"Lease", "Monthly payment before tax\t$495.51"}, {"pmtcalc", "Monthly rent charge\t$120.21"}}},
      // 26000 / 39 = 666.67, (56000 + 30000) x .0018 = 154.80, 1200 / 39 = 30.77: 852.24,
      // with 6 % 903.37 (tax 51.13); 39 x 154.80 = 6037.20 of rent.
      {"luxury", [](Engine& e) { sample::SetLuxuryCarFields(e.page); },
       {{"Lease", "Capitalized cost less the luxury tax repaid without rent charge\t$56,000.00"},
        {"Lease", "Depreciation over the term\t$26,000.00"},
        {"Lease", "Capitalized cost plus residual\t$86,000.00"},
        {"pmtcalc", "Monthly depreciation\t$666.67"},
        {"pmtcalc", "Luxury tax repaid monthly without rent charge\t$30.77"},
        {"pmtcalc", "Monthly rent charge\t$154.80"},
        {"pmtcalc", "Tax on the payment\t$51.13"},
        {"pmtcalc", "Monthly payment with tax\t$903.37"},
        {"pmtcalc", "Total rent charge, 39.0 months x $154.80\t$6,037.20"}}},
      // The tax on the purchase price paid up front: no tax in the payment.
      {"upfront",
       [](Engine& e) {
         e.tax.TaxMethod = 1;
         e.tax.DefaultCapCash = 0;
       },
       {{"Lease", "Tax on the payment\tN/A"}}},
      // 36 x 1088.76 = 39195.36; the balance after the last payment is none, not ($.00).
      {"loan",
       [](Engine& e) {
         sample::SetNinePercentLoanFields(e.page);
         e.page.InvestRate = 0.05;
       },
       {{"Loan", "Monthly loan payment\t$1,088.76"}, {"Loan", "36 payments of $1,088.76\t$39,195.36"},
        {"Loan", "Loan balance after 36.0 months\t "}}},
  };
  const char* const templates[] = {"Lease", "pmtcalc", "Loan", "LVB", "Cash", "cashreqd"};

  const TempFolder folder("qv-holds");
  ASSERT_FALSE(folder.Path().empty());
  const fs::path dir = folder.Path();
  std::vector<std::string> stems;
  std::vector<int> methods;
  for (const Page& p : pages) {
    test::SampleDeal d;
    d.e.OptionList.ClearAll();
    d.e.OptionList.SetMaxRow(1);
    p.set(d.e);
    d.e.RecalcPage();
    methods.push_back(d.e.page.LType);
    for (const char* t : templates) {
      std::string report;
      ASSERT_TRUE(MergeTemplateFile(d.ctx, test::DataFolder() + t + ".rtf", report).ok()) << t;
      const std::string stem = std::string(p.name) + "-" + t;
      ASSERT_TRUE(files::WriteFileAtomic((dir / (stem + ".rtf")).string(), report));
      stems.push_back(stem);
    }
  }
  const std::string failed = ConvertToText(soffice, dir, stems);
  ASSERT_TRUE(failed.empty()) << failed;

  for (size_t n = 0; n < std::size(pages); ++n) {
    const Page& p = pages[n];
    SCOPED_TRACE(p.name);
    auto text = [&](const std::string& t) { return ReadText(dir / "txt" / (std::string(p.name) + "-" + t + ".txt")); };
    for (const char* t : templates) EXPECT_EQ(text(t).find("($.00)"), std::string::npos) << t << "\n" << text(t);

    const std::string lease = text("Lease"), calc = text("pmtcalc");
    {
      SCOPED_TRACE("Lease");
      CheckPaymentBlock(lease, "Monthly Payment", methods[n]);
    }
    {
      SCOPED_TRACE("pmtcalc");
      const std::vector<PrintedLine> l = CheckPaymentBlock(calc, "Depreciation", methods[n]);
      // n x rent = total rent; n x payment = all payments; (n - 1) x payment = the rest.
      const PrintedLine& rent = l[LineOf(l, "Total rent charge")];
      const double months = NumberAfter(rent.label, "Total rent charge,");
      ExpectCents(months * NumberAfter(rent.label, " x "), rent.Amount(), rent.label);
      const PrintedLine& all = l[LineOf(l, "All ")];
      const double payment = NumberAfter(all.label, "payments of");
      ExpectCents(payment, l[LineOf(l, "Monthly payment with tax")].Amount(), all.label);
      ExpectCents(NumberAfter(all.label, "All") * payment, all.Amount(), all.label);
      ExpectCents((months - 1) * payment, l[LineOf(l, "The payments after the first")].Amount(), "after the first");
    }
    {
      SCOPED_TRACE("Loan");
      const std::vector<PrintedLine> l = PrintedLines(text("Loan"));
      CheckSum(l, "Sales tax", "Total taxes and fees");
      CheckSum(PrintedLines(text("Loan"), "Amount Financed"), "Selling price", "Amount financed");
      // "36 payments of $1,088.76": the count times the payment printed, which is the monthly
      // loan payment.
      const size_t at = LineOf(l, "Monthly loan payment");
      ASSERT_LT(at + 1, l.size());
      const PrintedLine& sum = l[at + 1];
      ASSERT_NE(sum.label.find(" payments of "), std::string::npos) << sum.label;
      const double payment = NumberAfter(sum.label, "payments of");
      ExpectCents(payment, l[at].Amount(), sum.label);
      ExpectCents(NumberAfter(sum.label, "") * payment, sum.Amount(), sum.label);
    }
    {
      SCOPED_TRACE("Cash");
      const std::vector<PrintedLine> l = PrintedLines(text("Cash"));
      CheckSum(l, "Sales tax", "Total taxes and fees");
      CheckSum(PrintedLines(text("Cash"), "Cash Required"), "Selling price", "Cash required");
      CheckSum(l, "Initial cost", "Future cost of the cash purchase");
    }
    {
      SCOPED_TRACE("LVB");
      CheckFutureCosts(text("LVB"));
    }
    for (const auto& [report, want] : p.texts)
      EXPECT_NE(text(report).find(want), std::string::npos) << report << ": " << want << "\n" << text(report);
  }
}

// The vertical extent of a PDF's text, in points from the top of the first page: where the
// lowest word of the last page ends. Read from pdftotext's word boxes.
double TextExtent(const fs::path& pdf, const fs::path& dir) {
  const fs::path html = dir / (pdf.stem().string() + ".html");
  const std::string cmd = "timeout 60 pdftotext -bbox '" + pdf.string() + "' '" + html.string() + "'";
  if (std::system(cmd.c_str()) != 0) return -1;
  const std::string text = ReadText(html);
  double pageHeight = 0, lowest = 0, pages = 0;
  for (size_t p = 0; (p = text.find("<page ", p)) != std::string::npos; ++p) {
    ++pages;
    pageHeight = std::atof(text.c_str() + text.find("height=\"", p) + 8);
    lowest = 0;
    const size_t next = text.find("<page ", p + 1);
    for (size_t w = p; (w = text.find("yMax=\"", w)) != std::string::npos && w < next; ++w)
      lowest = std::max(lowest, std::atof(text.c_str() + w + 6));
  }
  return (pages - 1) * pageHeight + lowest;
}

// The report with every tab written as a blank: its lines are no longer than with the tabs,
// and a line that fits without them cannot wrap because of them.
std::string WithoutTabs(const std::string& rtf) {
  std::string out;
  for (size_t p = 0;;) {
    const size_t t = rtf.find("\\tab", p);
    if (t == std::string::npos) return out + rtf.substr(p);
    const size_t end = t + 4;
    if (end < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[end]))) {  // \tabsomething
      out += rtf.substr(p, end - p);
      p = end;
      continue;
    }
    out += rtf.substr(p, t - p) + " ";
    p = end < rtf.size() && rtf[end] == ' ' ? end + 1 : end;
  }
}

// Every shipped template, merged for the sample deal and for a deal with a trade-in, rebates
// and two adjustments, is laid out by LibreOffice twice: as merged, and with its tabs written
// as blanks. The text ends at the same height on both: no line wraps because of its tabs (a
// tab past the last tab stop puts the line's end on a line of its own).
TEST(ShippedTemplatesInLibreOffice, NoLineOfAMergedReportWraps) {
  const std::string soffice = FindSoffice();
  ASSERT_FALSE(soffice.empty()) << "LibreOffice (soffice) is not on PATH (scripts/setup.sh installs it).";
  const TempFolder folder("qv-wraps");
  ASSERT_FALSE(folder.Path().empty());
  const fs::path dir = folder.Path();
  test::SampleDeal sample;
  TradeDeal trade;
  std::vector<std::string> args = {"--convert-to", "pdf", "--outdir", (dir / "pdf").string()};
  std::vector<std::string> names;
  for (const auto& [deal, ctx] : {std::pair{"sample", &sample.ctx}, std::pair{"trade", &trade.ctx}}) {
    for (const char* t : kTemplates) {
      std::string report;
      const MergeResult r = MergeTemplateFile(*ctx, test::DataFolder() + t, report);
      ASSERT_TRUE(r.ok()) << t << ": " << r.message;
      const std::string name = std::string(deal) + "-" + fs::path(t).stem().string();
      std::string plain = WithoutTabs(report);
      for (const auto& [suffix, text] : {std::pair{"", &report}, std::pair{"-plain", &plain}}) {
        const fs::path out = dir / (name + suffix + ".rtf");
        ASSERT_TRUE(files::WriteFileAtomic(out.string(), *text));
        args.push_back(out.string());
      }
      names.push_back(name);
    }
  }
  const SofficeRun run = RunSoffice(dir, args, {soffice, 300});
  ASSERT_TRUE(run.Ok()) << run.Describe();
  for (const std::string& name : names) {
    const double narrow = TextExtent(dir / "pdf" / (name + ".pdf"), dir);
    const double plain = TextExtent(dir / "pdf" / (name + "-plain.pdf"), dir);
    ASSERT_GT(narrow, 0) << name << "\n" << run.Describe();
    EXPECT_NEAR(narrow, plain, 1.0) << name << ": a line with tabs wraps (" << narrow << " points of text, "
                                    << plain << " with its tabs written as blanks)";
  }
}

}  // namespace
}  // namespace qv::reports

// The shipped templates merged for a few hundred random pages (every lease method, trades,
// balloons, loans shorter than, as long as and longer than the lease, luxury cars, fees with
// fractions of a cent), read as a customer reads them:
//   - every "n payments of $x" (and "n months x $x") line prints n times x, and a balloon
//     paid with them, as its amount;
//   - every block of taxes and fees adds up to its printed total, and so do the amount
//     financed, the cash required and the three columns of the Lease/Buy comparison;
//   - no loan figure prints where the main window says N/A (a loan shorter than the lease:
//     its future cost and both ratios that use it), and only there;
//   - cents per mile print in cents.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "reports/ReportFields.h"
#include "tests/engine/RandomPages.h"
#include "tests/reports/MergedPage.h"

namespace qv::reports {
namespace {

const char* const kTemplates[] = {"Lease.rtf",   "Loan.rtf",   "Cash.rtf",    "LVB.rtf",      "RovOzevi.rtf",
                                  "Compare.rtf", "Tables.rtf", "pmtcalc.rtf", "cashreqd.rtf", "StdEquip.RTF"};

// A printed amount: "$1,234.50", "($12.00)" (negative), "1,234.50", " " or "" (zero).
// Returns false for text that is no amount ("N/A").
bool ParseAmount(std::string t, double& v) {
  while (!t.empty() && t.back() == ' ') t.pop_back();
  while (!t.empty() && t.front() == ' ') t.erase(0, 1);
  if (t.empty()) {
    v = 0;
    return true;
  }
  bool negative = false;
  if (t.front() == '(' && t.back() == ')') {
    negative = true;
    t = t.substr(1, t.size() - 2);
  }
  if (!t.empty() && t.front() == '-') {
    negative = !negative;
    t.erase(0, 1);
  }
  std::string digits;
  for (char c : t) {
    if (c == '$' || c == ',') continue;
    if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.') return false;
    digits += c;
  }
  if (digits.empty() || digits == ".") return false;
  v = std::stod(digits);
  if (negative) v = -v;
  return true;
}

std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells(1);
  for (char c : line) {
    if (c == '\t') cells.emplace_back();
    else cells.back() += c;
  }
  return cells;
}

// A merged report's lines, looked up by their label (the text before the first tab).
struct Report {
  std::string name;
  std::vector<std::string> lines;

  // Index of the first line whose label is `label` at or after `from`, or lines.size().
  size_t Find(const std::string& label, size_t from = 0) const {
    for (size_t i = from; i < lines.size(); ++i)
      if (Cells(lines[i])[0] == label) return i;
    return lines.size();
  }
  std::string Cell(size_t line, size_t col) const {
    if (line >= lines.size()) return "<no line>";
    const std::vector<std::string> c = Cells(lines[line]);
    return col < c.size() ? c[col] : "<no column>";
  }
  double Amount(size_t line, size_t col) const {
    double v = 0;
    EXPECT_TRUE(ParseAmount(Cell(line, col), v)) << name << " line " << line << ": [" << lines[line] << "]";
    return v;
  }
};

constexpr double kHalfCent = 0.004;

// Every "n payments of $x [and the balloon of $b ...]" and "n months x $x" line: the last
// amount on the line is n times x in cents, plus the balloon.
int CheckPaymentLines(const Report& r) {
  static const std::regex count(R"(([0-9]+(?:\.[0-9]+)?) (?:payments? of|months x) \$([0-9,]*\.[0-9][0-9]))");
  static const std::regex balloon(R"(and the balloon of \$([0-9,]*\.[0-9][0-9]))");
  int checked = 0;
  for (const std::string& line : r.lines) {
    std::smatch m;
    if (!std::regex_search(line, m, count)) continue;
    const double n = std::stod(m[1].str());
    double x = 0, b = 0, total = 0;
    EXPECT_TRUE(ParseAmount(m[2].str(), x)) << line;
    std::smatch mb;
    if (std::regex_search(line, mb, balloon)) ParseAmount(mb[1].str(), b);
    const std::vector<std::string> c = Cells(line);
    EXPECT_GE(c.size(), 2u) << r.name << ": [" << line << "]";
    if (c.size() < 2) continue;
    EXPECT_TRUE(ParseAmount(c.back(), total)) << r.name << ": [" << line << "]";
    EXPECT_NEAR(total, std::round(n * x * 100) / 100 + b, kHalfCent) << r.name << ": [" << line << "]";
    ++checked;
  }
  return checked;
}

// Lines from `first` up to (not including) the line labelled `totalLabel`: their amounts in
// column `col`, those labelled "Less ..." taken off, add up to the total's.
void CheckBlock(const Report& r, const std::string& first, const std::string& totalLabel, size_t col = 1,
                size_t from = 0) {
  const size_t start = r.Find(first, from);
  const size_t end = r.Find(totalLabel, start);
  ASSERT_LT(start, r.lines.size()) << r.name << ": no " << first;
  ASSERT_LT(end, r.lines.size()) << r.name << ": no " << totalLabel;
  double sum = 0;
  for (size_t i = start; i < end; ++i) {
    const std::string label = Cells(r.lines[i])[0];
    if (label.empty()) continue;
    const double v = r.Amount(i, col);
    sum += label.rfind("Less", 0) == 0 ? -v : v;
  }
  EXPECT_NEAR(sum, r.Amount(end, col), kHalfCent) << r.name << ": " << first << " .. " << totalLabel;
}

// The random page: the engine tests' random pages, with balloons, loans of other terms,
// luxury cars, purchase fees with fractions of a cent and a charge per mile at the end.
void RandomReportPage(Engine& e, qv::test::Dice& d) {
  qv::test::RandomPage(e, d);
  PageRecord& p = e.page;
  static const double kTerms[] = {12, 24, 36, 39, 42, 48, 54, 60};
  if (d.Chance(40)) p.LoanMonths = d.Chance(30) ? p.Months : kTerms[d.Pick(8)];
  if (d.Chance(30)) p.Balloon = d.Range(0, 9000, 0.01);
  if (d.Chance(20)) {
    p.BaseInv = d.Range(60000, 120000, 0.5);
    p.BaseMSRP = std::round(p.BaseInv * 1.08);
  }
  if (d.Chance(40)) p.Margin = d.Range(-500, 5000, 0.01);
  if (d.Chance(30)) p.PurchTitle = d.Range(0, 80, 0.001);
  if (d.Chance(30)) p.PurchOther = d.Range(0, 200, 0.001);
  if (d.Chance(30)) {
    p.EOLActualMiles = static_cast<int32_t>(d.Range(10000, 20000, 500));
    p.EOLCentsperMile = d.Range(0.05, 0.30, 0.01);
  }
  p.CarName = "Random car";
}

TEST(PrintedFiguresProperty, ReportsAddUpAndSayWhatTheWindowSays) {
  qv::test::Dice d(20261213);
  int paymentLines = 0, shortLoans = 0, balloonsInTerm = 0;
  for (int page = 0; page < 300; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    Engine e;
    qv::test::CountingHost host;
    e.host = &host;
    RandomReportPage(e, d);
    e.RecalcPage();
    test::PageSources src;
    src.Fill(e);
    const ReportContext ctx(e, src.Sources());

    std::map<std::string, Report> reports;
    for (const char* t : kTemplates) reports[t] = Report{t, test::MergedLines(ctx, t)};
    for (const auto& [name, r] : reports) paymentLines += CheckPaymentLines(r);

    // The main window's rule, worked out here: a loan term of 0 is the lease term; the loan is
    // too short when the lease runs longer.
    const double loanMonths = e.page.LoanMonths == 0 ? e.page.Months : e.page.LoanMonths;
    const bool tooShort = e.page.Months > loanMonths;
    shortLoans += tooShort;
    balloonsInTerm += !tooShort && e.page.Balloon != 0 && loanMonths == e.page.Months;

    // Loan and cash: taxes and fees, the amount financed and the cash required.
    const Report& loan = reports["Loan.rtf"];
    CheckBlock(loan, "Sales tax", "Total taxes and fees");
    CheckBlock(loan, "Selling price", "Amount financed", 1, loan.Find("Amount Financed"));
    const Report& cash = reports["Cash.rtf"];
    CheckBlock(cash, "Sales tax", "Total taxes and fees");
    CheckBlock(cash, "Selling price", "Cash required", 1, cash.Find("Cash Required"));
    CheckBlock(cash, "Initial cost", "Future cost of the cash purchase");

    // Lease/Buy: the three columns add up to their future costs; the loan's does only when it
    // is compared over the term.
    const Report& lvb = reports["LVB.rtf"];
    const size_t fc = lvb.Find("Future cost");
    for (size_t col : {1u, 3u}) CheckBlock(lvb, "Initial cost", "Future cost", col);
    const size_t leaseLoan = lvb.Find("Lease cost to loan cost"), loanCash = lvb.Find("Loan cost to cash cost");
    const size_t lostOnPayments = lvb.Find("Plus interest lost on the payments");
    if (tooShort) {
      EXPECT_EQ(lvb.Cell(fc, 2), "N/A");
      EXPECT_EQ(lvb.Cell(lostOnPayments, 2), "N/A");
      EXPECT_EQ(lvb.Cell(leaseLoan, 1), "N/A");
      EXPECT_EQ(lvb.Cell(loanCash, 1), "N/A");
    } else {
      CheckBlock(lvb, "Initial cost", "Future cost", 2);
      EXPECT_NE(lvb.Cell(leaseLoan, 1), "N/A");
      EXPECT_NE(lvb.Cell(loanCash, 1), "N/A");
    }
    const Report& compare = reports["Compare.rtf"];
    const size_t ratio = compare.Find("Lease / Loan Ratio");
    ASSERT_LT(ratio, compare.lines.size());
    EXPECT_EQ(compare.Cell(ratio, 1) == "N/A", tooShort) << compare.lines[ratio];
    // Nowhere else does a loan figure read N/A.
    for (const auto& [name, r] : reports)
      for (size_t i = 0; i < r.lines.size(); ++i)
        if (r.lines[i].find("N/A") != std::string::npos &&
            !(tooShort && name == "LVB.rtf" && (i == fc || i == leaseLoan || i == loanCash || i == lostOnPayments)) &&
            !(tooShort && name == "Compare.rtf" && i == ratio) && name != "pmtcalc.rtf" && name != "Lease.rtf")
          ADD_FAILURE() << name << ": [" << r.lines[i] << "]";

    // The loan's payments as it has them within the term: a loan that ends within the term
    // makes its own payments (the last one replaced by a balloon it carries), a longer one the
    // term's months; never more payments than the loan has.
    const size_t loanLine = loan.Find("Monthly loan payment") + 1;
    ASSERT_LT(loanLine, loan.lines.size());
    static const std::regex loanCount(R"(^([0-9]+(?:\.[0-9]+)?) payments? of )");
    std::smatch lm;
    const std::string loanPayments = Cells(loan.lines[loanLine])[0];
    if (std::regex_search(loanPayments, lm, loanCount)) {
      const bool endsInTerm = loanMonths <= e.page.Months;
      const bool balloonInTerm = endsInTerm && e.page.Balloon != 0;
      const double expected = !endsInTerm ? e.page.Months : balloonInTerm && loanMonths > 1 ? loanMonths - 1 : loanMonths;
      EXPECT_DOUBLE_EQ(std::stod(lm[1].str()), expected) << loanPayments;
      EXPECT_EQ(loanPayments.find("balloon") != std::string::npos, balloonInTerm) << loanPayments;
    } else {
      ADD_FAILURE() << "Loan.rtf: no payments line: [" << loan.lines[loanLine] << "]";
    }

    // Cents per mile in cents.
    const Report& lease = reports["Lease.rtf"];
    const size_t cpm = lease.Find("Excess mileage charge in cents per mile");
    if (cpm < lease.lines.size() && e.page.EOLCentsperMile != 0) {
      double cents = 0;
      ASSERT_TRUE(ParseAmount(lease.Cell(cpm, 1), cents)) << lease.lines[cpm];
      EXPECT_NEAR(cents, e.page.EOLCentsperMile * 100, 1e-9);
    }
  }
  // The sweep met every kind of page it is about.
  EXPECT_GT(paymentLines, 600);
  EXPECT_GT(shortLoans, 10);
  EXPECT_GT(balloonsInTerm, 10);
}

}  // namespace
}  // namespace qv::reports

// Every figure of a few thousand random pages against a record kept beside this test
// (FiguresGolden.txt): a change of how the calculation is done (faster rounding, placements
// worked out once, figures worked out where they are shown) keeps every result bit for bit.
//
// For each page the record holds digests of five groups of figures, so that a change that
// is meant shows which group it moves:
//   lease    the lease results (totals, cap cost, payment and its parts, rent, flags);
//   compare  the lease / loan / cash comparison and the page fields it writes;
//   items    the start-up items as the calculation leaves them (parts, amounts, taxes), the
//            start-up sheet and its labels;
//   shown    the figures as the windows and reports show them (ShownPaymentLines, the loan
//            payments over the term, the deposit);
//   again    the results and items of one more CalcLease on the settled page, as the field
//            editors and the benchmarks run it.
//
// A change that moves figures on purpose (for example the purchase taxes and fees held in
// cents) rewrites the record: run
//
//   QV_REWRITE_FIGURES_GOLDEN=1 build/tests/engine_tests --gtest_filter='FiguresGolden.*'
//
// from the source folder (the file is written into tests/engine of the source tree), check
// with `git diff --stat` that only the groups meant to move did (a line per page: page
// number, then the five digests in the order above), and commit the file with the change.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/RandomPages.h"

namespace qv {
namespace {

using test::Dice;

constexpr int kPages = 4000;
constexpr uint32_t kSeed = 20261213;
const char* const kGroups[] = {"lease", "compare", "items", "shown", "again"};
constexpr int kGroupCount = 5;

std::string GoldenPath() { return std::string(QV_SOURCE_DIR) + "/tests/engine/FiguresGolden.txt"; }

// FNV-1a over the bits of the figures.
class Digest {
 public:
  void Bits(uint64_t v) {
    for (int k = 0; k < 8; ++k) {
      h_ ^= (v >> (8 * k)) & 0xFF;
      h_ *= 0x100000001B3ull;
    }
  }
  void Add(double v) { Bits(std::bit_cast<uint64_t>(v)); }
  // A part of a start-up item: a zero counts as zero whatever its sign (the sign of a zero
  // part keeps the side of an item whose amount is 0, an input of the page, not a figure).
  void Part(double v) { Add(v == 0 ? 0.0 : v); }
  void Add(const Var& v) {
    if (v.IsEmpty()) Bits(0x7FF8DEADBEEF0000ull);
    else Add(static_cast<double>(v));
  }
  void Add(bool b) { Bits(b ? 1 : 0); }
  void Add(const std::string& s) {
    Bits(s.size());
    for (char c : s) Bits(static_cast<unsigned char>(c));
  }
  uint64_t Value() const { return h_; }

 private:
  uint64_t h_ = 0xCBF29CE484222325ull;
};

void AddLease(Digest& d, const PageResults& r) {
  for (double v : {r.TotalOptInv, r.TotalOptMSRP, r.TotalInvoice, r.TotalMSRP, r.MSRP, r.MarginPerc, r.PurchPrice,
                   r.TotalTradeEquity, r.GrossCapCost, r.CapCost, r.OptionDiscountTotal, r.PaymentNT, r.PaymentWT,
                   r.Payment.Cap, r.Payment.Factor, r.Payment.Depreciation, r.Payment.RentCharge, r.Payment.AdminFee,
                   r.Payment.LuxuryTax, r.Payment.Taxed, r.Payment.Tax, r.TotalRent, r.TotalStartUps.Cap,
                   r.TotalStartUps.Cash})
    d.Add(v);
  d.Add(r.ResPerc);
  d.Add(r.FirstPaymentUnsettled);
  d.Add(r.StartUpsUnsettled);
  d.Add(r.NonFinite);
}

void AddCompare(Digest& d, const Engine& e) {
  const PageResults& r = e.res;
  for (double v : {r.LCashReqd, r.LInitCost, r.PInitCost, r.CInitCost, r.LLIIC, r.PLIIC, r.CLIIC, r.LLIPmt, r.PLIPmt,
                   r.LeaseFC, r.PurchFC, r.CashFC, r.TotalTaxFee, r.LoanPrinciple, r.PurPmnt, r.PCashReqd,
                   r.CCashReqd, e.page.LoanMonths, e.page.EndLoan})
    d.Add(v);
  for (const Var* v : {&r.Payoff, &r.LeaseCashRatio, &r.LeaseLoanRatio, &r.LoanCashRatio, &e.page.PurchSales,
                       &e.page.PurchLuxuryTax})
    d.Add(*v);
}

void AddItems(Digest& d, const Engine& e) {
  for (StartUpItem PageItems::*m : test::kPageItems) {
    const StartUpItem& it = e.items.*m;
    d.Part(it.Cap);
    d.Part(it.Cash);
    d.Add(it.Amount);
    d.Add(it.Tax);
  }
  d.Add(e.items.TotalEOLFees);
  d.Add(e.page.Factor);
}

void AddSheet(Digest& d, const Engine& e) {
  for (int row = 2; row <= 17; ++row) {
    d.Part(e.StartUpsSheet.NumberRC(row, 2));
    d.Part(e.StartUpsSheet.NumberRC(row, 3));
    d.Add(e.StartUpsSheet.TextRC(row, 1));
    d.Add(e.StartUpsSheet.TextRC(row, 5));
  }
  d.Add(e.StartUpsLabel2[0]);
  d.Add(e.StartUpsLabel2[1]);
}

void AddShown(Digest& d, const Engine& e) {
  const PaymentLines l = e.ShownPaymentLines();
  for (double v : {l.Depreciation, l.RentCharge, l.LuxuryTax, l.AdminFee, l.Tax, l.Base, l.PaymentNT, l.PaymentWT,
                   l.Taxed, l.Cap, l.Factor, l.MethodPayment, l.TotalPayments, l.RemainingPayments, l.TotalRent,
                   e.ShownLoanLines().Payments, e.ShownLoanLines().Balance, e.RoundSecurityDeposit()})
    d.Add(v);
}

// The random pages of the sweep, with now and then a page the other sweeps seldom give: a
// one-month term, no term, a cap reduction that leaves the payment below 0, a payment near
// a half cent.
void SweepPage(Engine& e, Dice& dice) {
  test::RandomPage(e, dice);
  PageRecord& p = e.page;
  switch (dice.Pick(25)) {
    case 0: p.Months = 1; break;
    case 1: p.Months = 0; break;
    case 2: p.CapRd = p.BaseInv + dice.Range(0, 8000, 0.5); break;
    case 3: p.Margin += dice.Range(0, 0.99, 0.01); break;
    default: break;
  }
}

std::vector<std::string> Lines() {
  std::vector<std::string> lines;
  Dice dice(kSeed);
  test::CountingHost host;
  for (int n = 0; n < kPages; ++n) {
    Engine e;
    e.host = &host;
    SweepPage(e, dice);
    e.RecalcPage();
    Digest g[kGroupCount];
    AddLease(g[0], e.res);
    AddCompare(g[1], e);
    AddItems(g[2], e);
    AddSheet(g[2], e);
    AddShown(g[3], e);
    e.SkipItemReload = -1;
    e.CalcLease();
    AddLease(g[4], e.res);
    AddCompare(g[4], e);
    AddItems(g[4], e);
    std::ostringstream line;
    line << n << std::hex;
    for (const Digest& d : g) line << ' ' << d.Value();
    lines.push_back(line.str());
  }
  return lines;
}

TEST(FiguresGolden, EveryFigureOfRandomPagesIsAsRecorded) {
  const std::vector<std::string> got = Lines();
  if (const char* rewrite = std::getenv("QV_REWRITE_FIGURES_GOLDEN"); rewrite != nullptr && *rewrite != '\0') {
    std::ofstream out(GoldenPath(), std::ios::binary | std::ios::trunc);
    ASSERT_TRUE(out) << "cannot write " << GoldenPath();
    out << "# page lease compare items shown again (tests/engine/FiguresGoldenTest.cpp)\n";
    for (const std::string& l : got) out << l << '\n';
    ASSERT_TRUE(out.good());
    GTEST_SKIP() << "rewrote " << GoldenPath();
  }
  std::ifstream in(GoldenPath(), std::ios::binary);
  ASSERT_TRUE(in) << "cannot read " << GoldenPath();
  std::vector<std::string> want;
  for (std::string l; std::getline(in, l);)
    if (!l.empty() && l[0] != '#') want.push_back(l);
  ASSERT_EQ(want.size(), got.size()) << "the record holds another number of pages";
  int differing = 0;
  int byGroup[kGroupCount] = {};
  std::ostringstream first;
  for (size_t n = 0; n < got.size(); ++n) {
    if (got[n] == want[n]) continue;
    std::istringstream a(want[n]), b(got[n]);
    std::string wa, wb;
    a >> wa;
    b >> wb;
    std::string groups;
    for (int k = 0; k < kGroupCount; ++k) {
      a >> wa;
      b >> wb;
      if (wa != wb) {
        ++byGroup[k];
        groups += std::string(groups.empty() ? "" : ", ") + kGroups[k];
      }
    }
    if (differing++ < 10) first << "page " << n << ": " << groups << "\n";
  }
  std::ostringstream counts;
  for (int k = 0; k < kGroupCount; ++k) counts << kGroups[k] << " " << byGroup[k] << "  ";
  EXPECT_EQ(differing, 0) << "pages whose figures differ from the record (" << counts.str() << "):\n"
                          << first.str();
}

}  // namespace
}  // namespace qv

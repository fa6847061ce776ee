// A page's figures are a function of its inputs and the tax setting alone: random pages
// calculated alone, against the same page calculated after other pages, after a payment
// table, after each solver's trials (then Cancel), and after a store into the workbook and
// a load back. Every figure must agree to the last bit, and every run of trials must leave
// the page's inputs exactly as they were.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/LoanSolver.h"
#include "engine/PaymentTable.h"
#include "engine/Solvers.h"
#include "tests/engine/PageFigures.h"

namespace qv {
namespace {

using test::Dice;
using test::Differences;
using test::Figures;
using test::RandomPage;
using test::Take;

// A page with its tax setting, as typed.
struct Deal {
  PageRecord page;
  PageItems items;
  TaxSetting tax;
};

Deal RandomDeal(Dice& d) {
  Engine scratch;
  RandomPage(scratch, d);
  return {scratch.page, scratch.items, scratch.tax};
}

// Puts a deal into an engine as the current page, leaving whatever else the engine holds.
void Enter(Engine& e, const Deal& deal) {
  e.page = deal.page;
  e.items = deal.items;
  e.tax = deal.tax;
}

// The searches of the forced-payment and loan windows, each run on the page as it stands
// and given up (Cancel). Lease searches use the window's base values of the page.
using Search = std::function<void(Engine&, double desired)>;

std::vector<std::pair<const char*, Search>> Searches() {
  auto base = [](Engine& e) { return std::tuple{e.page.Months, e.page.Factor, e.page.Residual, e.res.CapCost}; };
  return {
      {"margin",
       [=](Engine& e, double t) {
         auto [n, F, R, C] = base(e);
         PaymentSolver(e, t, 1).SolveMargin(n, F, R);
       }},
      {"cap reduction",
       [=](Engine& e, double t) {
         auto [n, F, R, C] = base(e);
         PaymentSolver s(e, t, 1);
         const SolveResult m = s.SolveMargin(n, F, R);
         s.AdjustCapReduction(m.value);
       }},
      {"factor",
       [=](Engine& e, double t) {
         auto [n, F, R, C] = base(e);
         PaymentSolver(e, t, 0).SolveFactor(n, C, R);
       }},
      {"Ford APR",
       [=](Engine& e, double t) {
         auto [n, F, R, C] = base(e);
         PaymentSolver(e, t, 1).NFordAPR(n, C, R);
       }},
      {"residual",
       [=](Engine& e, double t) {
         auto [n, F, R, C] = base(e);
         PaymentSolver(e, t, 1).SolveResidual(n, F, C);
       }},
      {"months",
       [=](Engine& e, double t) {
         auto [n, F, R, C] = base(e);
         PaymentSolver(e, t, 0).SolveMonths(C, R, F);
       }},
      {"loan margin", [](Engine& e, double t) { LoanSolver(e).LoanMargin(t); }},
      {"loan rate", [](Engine& e, double t) { LoanSolver(e).LoanIntRate(t); }},
      {"loan months", [](Engine& e, double t) { LoanSolver(e).NewLoanMonths(t); }},
      {"loan down payment", [](Engine& e, double t) { LoanSolver(e).LoanDownPmt(t); }},
      {"loan balloon", [](Engine& e, double t) { LoanSolver(e).LoanBalloon(t); }},
  };
}

TEST(OneAnswer, EveryPageGivesTheSameFiguresWhateverCameBefore) {
  constexpr int kPages = 2500;
  Dice dice(20240917);
  // One engine that has calculated everything before: pages, tables, searches.
  Engine busy;
  test::CountingHost host;
  busy.host = &host;
  const auto searches = Searches();
  grid::Sheet table;
  int failures = 0;
  for (int n = 0; n < kPages && failures < 5; ++n) {
    const Deal deal = RandomDeal(dice);
    auto fail = [&](const std::string& when, const std::string& what) {
      ++failures;
      ADD_FAILURE() << "page " << n << " (method " << deal.page.LType << ", tax method " << deal.tax.TaxMethod
                    << ") " << when << ": " << what;
    };

    // The page calculated alone, on an engine that never calculated anything else.
    Engine alone;
    Enter(alone, deal);
    alone.RecalcPage();
    const Figures want = Take(alone);
    const PageInputs settled = alone.SnapshotInputs();

    // The same page after one or two other pages, each perhaps tabled or searched.
    for (int k = 0, others = 1 + dice.Pick(2); k < others; ++k) {
      Enter(busy, RandomDeal(dice));
      busy.RecalcPage();
      if (dice.Chance(30)) searches[static_cast<size_t>(dice.Pick(static_cast<int>(searches.size())))].second(
          busy, Engine::RoundNum(busy.res.PaymentWT, 2) + 10);
    }
    Enter(busy, deal);
    busy.RecalcPage();
    if (std::string d = Differences(want, Take(busy)); !d.empty()) {
      fail("after other pages", d);
      continue;
    }
    if (!(busy.SnapshotInputs() == settled)) fail("after other pages", "the page is not left as alone");

    // A payment table over the page's own margin and term and another set: the cell of the
    // page's own margin and set shows the page's own figures, and the page is as it was.
    for (int i = 1; i <= 4; ++i) busy.TableMonths[i] = busy.TableFactors[i] = busy.TableResiduals[i] = 0.0;
    busy.TableMonths[1] = deal.page.Months;
    busy.TableFactors[1] = busy.page.Factor;
    busy.TableResiduals[1] = deal.page.Residual;
    busy.TableMonths[2] = 24;
    busy.TableFactors[2] = 0.0021;
    busy.TableResiduals[2] = std::round(deal.page.Residual * 1.1);
    busy.TableMarginStart = deal.page.Margin;
    busy.TableMarginEnd = deal.page.Margin + 100;
    busy.TableMarginStep = 50;
    FillPaymentTableSheet(busy, table, false);
    if (table.NumberRC(1, 3) != Engine::RoundNum(alone.res.PaymentNT, 2) || table.NumberRC(1, 2) != alone.res.CapCost)
      fail("in the payment table", "the cell of the page's own margin and term is not the page");
    if (!(busy.SnapshotInputs() == settled)) fail("after a payment table", "the page's inputs moved");
    if (std::string d = Differences(want, Take(busy)); !d.empty()) fail("after a payment table", d);

    // Each search in turn, given up: the inputs are as they were (a loan search leaves the
    // results too); the window's recalculation shows the page's own figures.
    const auto& [name, search] = searches[static_cast<size_t>(n) % searches.size()];
    const double target = Engine::RoundNum(alone.res.PaymentWT, 2) + dice.Range(-40, 40, 0.01);
    search(busy, target);
    if (!(busy.SnapshotInputs() == settled)) fail(std::string("after the ") + name + " search", "the page's inputs moved");
    if (std::string(name).starts_with("loan"))
      if (std::string d = Differences(want, Take(busy)); !d.empty()) fail(std::string("after the ") + name + " search", d);
    busy.RecalcPage();
    if (std::string d = Differences(want, Take(busy)); !d.empty())
      fail(std::string("after the ") + name + " search and a recalculation", d);

    // Stored into the workbook, another page calculated, then loaded back and calculated.
    busy.CurrentPage = 1;
    busy.StorePage();
    Enter(busy, RandomDeal(dice));
    busy.RecalcPage();
    busy.tax = deal.tax;
    for (StartUpItem PageItems::*m : test::kPageItems) (busy.items.*m).AlsoTax = (deal.items.*m).AlsoTax;
    busy.LoadPage();
    if (std::string d = Differences(want, Take(busy)); !d.empty()) fail("after a store and load", d);
  }
}

// The page of a capitalised first payment, worked by hand: invoice 20,000, MSRP 22,000,
// destination 500, margin 1,000, factor .0025, 36 months, residual 12,000, no lease tax,
// lease method 0, the first payment capitalised (as the start-up window leaves it: its
// capitalised part holds an amount).
void CapitalisedFirstPaymentPage(Engine& e) {
  test::SetUpCommonPage(e);
  e.tax.LeaseTaxRate = 0;
  e.items.FirstPayment.Cap = 1;
}

// A page typed into a fresh program and calculated.
Figures Fresh(const std::function<void(Engine&)>& type) {
  Engine e;
  type(e);
  e.RecalcPage();
  return Take(e);
}

// A payment below 0 leaves a capitalised first payment nothing to capitalise; it stays
// capitalised all the same, and the page given its cap reduction back shows the figures of
// the same page typed fresh. The payment of the page: cap 21,500 + 358.49 = 21,858.49,
// (21,858.49 - 12,000) / 36 + (21,858.49 + 12,000) x .0025 = 273.846944 + 84.646225 =
// 358.493169. With a cap reduction of 20,000 the first payment can not be capitalised: cap
// 1,500, (1,500 - 12,000) / 36 + 13,500 x .0025 = -291.666667 + 33.75 = -257.916667, shown
// as 0.00 capitalised and -257.92 in cash.
TEST(OneAnswer, ACapitalisedFirstPaymentStaysCapitalisedThroughANegativePayment) {
  const Figures want = Fresh(CapitalisedFirstPaymentPage);
  Engine e;
  CapitalisedFirstPaymentPage(e);
  e.RecalcPage();
  EXPECT_NEAR(e.res.PaymentWT, 358.493169, 5e-7);
  EXPECT_NEAR(e.items.FirstPayment.Cap, 358.493169, 5e-7);
  EXPECT_EQ(e.items.FirstPayment.Cash, 0);
  EXPECT_NEAR(e.res.CapCost, 21858.49, 1e-9);

  e.page.CapRd = 20000;
  e.RecalcPage();
  EXPECT_NEAR(e.res.PaymentWT, -257.916667, 5e-7);
  EXPECT_EQ(e.items.FirstPayment.Cap, 0);
  EXPECT_NEAR(e.items.FirstPayment.Cash, -257.916667, 5e-7);
  EXPECT_TRUE(Engine::PlacementSidesOf(e.items, e.tax).firstPayment) << "the first payment is still capitalised";
  EXPECT_NEAR(e.res.CapCost, 1500, 1e-9);

  // A second calculation of the same page changes nothing.
  const Figures negative = Take(e);
  e.RecalcPage();
  EXPECT_EQ(Differences(negative, Take(e)), "");

  e.page.CapRd = 0;
  e.RecalcPage();
  EXPECT_NEAR(e.res.PaymentWT, 358.493169, 5e-7);
  EXPECT_NEAR(e.items.FirstPayment.Cap, 358.493169, 5e-7);
  EXPECT_EQ(Differences(want, Take(e)), "");
}

// A one-month term with a payment below 0 leaves the capitalised first payment the same
// way by itself: (21,500 - 30,000) / 1 + 51,500 x .0025 = -8,371.25. The term and residual
// of the page typed back (with the loan term and the value at the end the comparison took
// from them) give the figures of the page typed fresh.
TEST(OneAnswer, AOneMonthTermWithANegativePaymentKeepsTheFirstPaymentCapitalised) {
  const Figures want = Fresh(CapitalisedFirstPaymentPage);
  Engine e;
  CapitalisedFirstPaymentPage(e);
  e.page.Months = 1;
  e.page.Residual = 30000;
  e.RecalcPage();
  EXPECT_NEAR(e.res.PaymentWT, -8371.25, 1e-9);
  EXPECT_NEAR(e.items.FirstPayment.Cash, -8371.25, 1e-9);
  EXPECT_TRUE(Engine::PlacementSidesOf(e.items, e.tax).firstPayment);
  e.page.Months = 36;
  e.page.Residual = 12000;
  e.page.LoanMonths = 0;
  e.page.EndLoan = 0;
  e.RecalcPage();
  EXPECT_EQ(Differences(want, Take(e)), "");
}

// Where the user put an item is an input of the page, never read from an amount a
// calculation left: random pages calculated first with other amounts or another tax
// setting that leave items with nothing on their side (a cap reduction or a residual that
// takes the payment below 0, a term of one month or none, a price below the luxury
// threshold, no cap reduction, no lease tax, the tax method without up-front tax), then
// given their own amounts and setting back, give the figures of the same page typed fresh.
TEST(OneAnswer, APageGivesItsOwnFiguresAgainAfterOtherAmounts) {
  Dice dice(20261213);
  int failures = 0;
  const char* const kWhat[] = {"payment below 0 by a cap reduction", "one-month term", "no term",
                               "price below the luxury threshold", "no cap reduction", "no lease tax",
                               "tax method 0", "payment below 0 by a residual"};
  for (int n = 0; n < 3000 && failures < 5; ++n) {
    const Deal deal = RandomDeal(dice);
    Engine alone;
    Enter(alone, deal);
    alone.RecalcPage();
    const Figures want = Take(alone);

    Engine e;
    Enter(e, deal);
    if (dice.Chance(50)) e.RecalcPage();
    std::string what;
    for (int k = 0, changes = 1 + dice.Pick(2); k < changes; ++k) {
      const int v = dice.Pick(8);
      what += std::string(what.empty() ? "" : ", ") + kWhat[v];
      PageRecord& p = e.page;
      switch (v) {
        case 0: p.CapRd = p.BaseInv + p.Margin + dice.Range(0, 8000, 0.5); break;
        case 1: p.Months = 1; break;
        case 2: p.Months = 0; break;
        case 3:
          p.BaseInv = dice.Range(12000, 20000, 0.5);
          p.Margin = 0;
          break;
        case 4: p.CapRd = 0; break;
        case 5: e.tax.LeaseTaxRate = 0; break;
        case 6: e.tax.TaxMethod = 0; break;
        default: p.Residual = p.BaseMSRP * 2; break;
      }
      e.RecalcPage();
    }
    e.page = deal.page;
    e.tax = deal.tax;
    e.RecalcPage();
    if (std::string d = Differences(want, Take(e)); !d.empty()) {
      ++failures;
      ADD_FAILURE() << "page " << n << " (method " << deal.page.LType << ", tax method " << deal.tax.TaxMethod
                    << ") after " << what << ": " << d;
    }
  }
}

// The trials of the searches and tables start from the page by putting back what the
// calculation wrote (Engine::RestoreCalculated): a calculation writes nothing else.
TEST(OneAnswer, ACalculationWritesNothingRestoreCalculatedDoesNotPutBack) {
  Dice dice(515);
  Engine e;
  for (int n = 0; n < 500; ++n) {
    Enter(e, RandomDeal(dice));
    const PageInputs typed = e.SnapshotInputs();
    e.RecalcPage();
    e.RestoreCalculated(typed);
    ASSERT_TRUE(e.SnapshotInputs() == typed) << "page " << n;
  }
}

}  // namespace
}  // namespace qv

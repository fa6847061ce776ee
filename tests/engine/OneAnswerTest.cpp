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

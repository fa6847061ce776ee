// RecalcPage: brings every result of the current page up to date, fills the start-up costs
// sheet with its labels and hands over to the result display.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/NumText.h"
#include "engine/PageStore.h"
#include "engine/Runtime.h"

namespace qv {

namespace {

constexpr const char* kMoneyPattern = "$#,###.00;; ";

// Settling. The payment depends on what the calculation writes back into the page: a
// capitalised first payment and deposit count in the cap cost, the taxes on the payments
// and on the fees are worked from the capitalised amounts and the rent of the pass before.
// Each pass moves a capitalised first payment to the payment the last pass gave, lets the
// deposit and the taxes follow, and calculates again, until a pass starts from the state
// the one before it started from. Every settling starts from the same state, worked out from
// the page's inputs (StartFromInputs), and runs the same passes, so its answer does not
// depend on what an earlier calculation left in the page.
//
// Rounding to cents and the $25 steps of the deposit, fed back through the start-up taxes,
// can leave a page without any state that reproduces itself: the passes then go round a
// cycle of states, of which one is chosen by a fixed rule.
constexpr int kMaxPasses = 200;
// Changes that grow this many passes running move away from any answer (a capitalised first
// payment over a one-month term, a tax that grows faster than what it taxes); a cycle
// repeats before that.
constexpr int kDivergingSteps = 8;

constexpr StartUpItem PageItems::*kAllItems[16] = {
    &PageItems::Security,     &PageItems::Registration, &PageItems::Title,           &PageItems::SalesTax,
    &PageItems::CapRedTax,    &PageItems::FirstPayment, &PageItems::Acquisition,     &PageItems::PrePaidMileFee,
    &PageItems::LuxuryTax,    &PageItems::TradeEquity,  &PageItems::LeaseRebate,     &PageItems::DocumentFee,
    &PageItems::RebateTax,    &PageItems::OtherFee,     &PageItems::STaxOnFeesTaxes, &PageItems::STaxSumPmt};
constexpr size_t kSecurity = 0, kFirstPayment = 5;

// What one pass of the page calculation starts from: the start-up items (their taxes and the
// cap cost depend on the amounts the pass before placed) and the rent charge of the pass
// before.
struct PassState {
  // The state the page is in now.
  explicit PassState(const Engine& e) : PassState(e, std::make_index_sequence<16>()) {}
  std::array<StartUpItem, 16> items;
  double totalRent;

 private:
  // The items copied one by one, each from its own place (a few moves each: a settling
  // takes the state on every pass).
  template <size_t... I>
  PassState(const Engine& e, std::index_sequence<I...>) : items{{e.items.*kAllItems[I]...}}, totalRent(e.res.TotalRent) {}
};

template <size_t... I>
void CopyIn(const std::array<StartUpItem, 16>& from, PageItems& to, std::index_sequence<I...>) {
  ((to.*kAllItems[I] = from[I]), ...);
}

void Restore(Engine& e, const PassState& s) {
  CopyIn(s.items, e.items, std::make_index_sequence<16>());
  e.res.TotalRent = s.totalRent;
}

// The same starting point for a pass: the split of every item and the rent charge, exactly.
bool Same(const PassState& a, const PassState& b) {
  for (size_t n = 0; n < 16; ++n)
    if (a.items[n].Cap != b.items[n].Cap || a.items[n].Cash != b.items[n].Cash) return false;
  return a.totalRent == b.totalRent;
}

// Whether every split of `a` and its rent are finite numbers, and the largest change from
// the starting point `b` before it to `a`.
struct Step {
  bool finite;
  double change;
};

Step StepFrom(const PassState& a, const PassState& b) {
  // A value times 0 is 0 for a finite value, not a number else.
  double zero = a.totalRent * 0.0;
  double most = std::fabs(a.totalRent - b.totalRent);
  for (size_t n = 0; n < 16; ++n) {
    zero += a.items[n].Cap * 0.0 + a.items[n].Cash * 0.0;
    const double cap = std::fabs(a.items[n].Cap - b.items[n].Cap), cash = std::fabs(a.items[n].Cash - b.items[n].Cash);
    if (most < cap) most = cap;
    if (most < cash) most = cash;
  }
  return {zero == 0, most};
}

// A fixed order of states (item by item, capitalised part before cash part), the last
// tie-break when two states of a cycle are otherwise equal.
bool Before(const PassState& a, const PassState& b) {
  for (size_t n = 0; n < 16; ++n) {
    if (a.items[n].Cap != b.items[n].Cap) return a.items[n].Cap < b.items[n].Cap;
    if (a.items[n].Cash != b.items[n].Cash) return a.items[n].Cash < b.items[n].Cash;
  }
  return a.totalRent < b.totalRent;
}

// Makes the figures of the pass just run from `from` agree with one state: the deposit
// stays the one the taxes and totals were computed with, and whatever of the payment the
// capitalised part of the first payment does not hold is paid in cash, so that the first
// payment is the payment. Returns the change of the first payment's cash part.
double FinishPass(Engine& e, const PassState& from) {
  StartUpItem& sec = e.items.Security;
  const StartUpItem& sec0 = from.items[kSecurity];
  sec.Cap = sec0.Cap;
  sec.Cash = sec0.Cash;
  sec.Amount = sec0.Amount;
  StartUpItem& fp = e.items.FirstPayment;
  const StartUpItem& fp0 = from.items[kFirstPayment];
  fp.Cap = fp0.Cap;
  fp.Cash = fp0.Cash;
  double moved = 0;
  const double payment = e.res.PaymentWT;
  if (fp.ManualSplit == 0 && std::isfinite(payment)) {
    const double cash = e.sides.firstPayment ? payment - fp.Cap : payment;
    if (fp.Cash != cash) {
      moved = cash - fp.Cash;
      fp.Cash = cash;
    }
  }
  e.SumStartUps();
  return moved;
}

// How one state of a cycle ends: preferred are states whose first payment does not take
// back cash, then the lower cash required at signing, the lower payment, the lower cap cost.
struct CycleEnd {
  size_t index = 0;
  bool takesCash = false;
  double cash = 0, payment = 0, capCost = 0;
};

CycleEnd Judge(const Engine& e, size_t index, double moved) {
  auto rn = [](double x) { return Engine::RoundNum(x, 2); };
  CycleEnd c;
  c.index = index;
  c.takesCash = e.sides.firstPayment && moved < 0;
  c.cash = rn(e.page.CapRd) + rn(e.res.TotalStartUps.Cash) + rn(e.items.TotalAdjust.Cash);
  c.payment = e.res.PaymentWT;
  c.capCost = e.res.CapCost;
  return c;
}

bool Better(const CycleEnd& a, const CycleEnd& b, const std::vector<PassState>& states) {
  if (a.takesCash != b.takesCash) return !a.takesCash;
  if (a.cash != b.cash) return a.cash < b.cash;
  if (a.payment != b.payment) return a.payment < b.payment;
  if (a.capCost != b.capCost) return a.capCost < b.capCost;
  return Before(states[a.index], states[b.index]);
}

// Every number the calculation writes: its results, the parts, amounts and taxes of the
// items, the totals of the lists and the page fields it sets; and the values of them that
// can be empty.
constexpr double PageResults::*kResultNumbers[] = {
    &PageResults::TotalOptInv,   &PageResults::TotalOptMSRP,    &PageResults::TotalInvoice, &PageResults::TotalMSRP,
    &PageResults::MSRP,          &PageResults::MarginPerc,      &PageResults::PurchPrice,   &PageResults::TotalTradeEquity,
    &PageResults::GrossCapCost,  &PageResults::CapCost,         &PageResults::OptionDiscountTotal,
    &PageResults::PaymentNT,     &PageResults::PaymentWT,       &PageResults::TotalRent,    &PageResults::LCashReqd,
    &PageResults::LInitCost,     &PageResults::PInitCost,       &PageResults::CInitCost,    &PageResults::LLIIC,
    &PageResults::PLIIC,         &PageResults::CLIIC,           &PageResults::LLIPmt,       &PageResults::PLIPmt,
    &PageResults::LeaseFC,       &PageResults::PurchFC,         &PageResults::CashFC,       &PageResults::TotalTaxFee,
    &PageResults::LoanPrinciple, &PageResults::PurPmnt,         &PageResults::PCashReqd,    &PageResults::CCashReqd};
constexpr double PaymentParts::*kPaymentNumbers[] = {
    &PaymentParts::Cap,       &PaymentParts::Factor,    &PaymentParts::Depreciation, &PaymentParts::RentCharge,
    &PaymentParts::AdminFee,  &PaymentParts::LuxuryTax, &PaymentParts::Taxed,        &PaymentParts::Tax};
constexpr Var PageResults::*kResultVars[] = {&PageResults::ResPerc, &PageResults::Payoff, &PageResults::LeaseCashRatio,
                                             &PageResults::LeaseLoanRatio, &PageResults::LoanCashRatio};

// Calls `number` with every number the calculation writes and `maybe` with every value of
// them that can be empty (each member named once, so that the calls are a few moves each).
template <class Number, class Maybe>
void EveryFigure(Engine& e, Number number, Maybe maybe) {
  PageResults& r = e.res;
  [&]<size_t... I>(std::index_sequence<I...>) {
    (number(r.*kResultNumbers[I]), ...);
  }(std::make_index_sequence<std::size(kResultNumbers)>());
  [&]<size_t... I>(std::index_sequence<I...>) {
    (number(r.Payment.*kPaymentNumbers[I]), ...);
  }(std::make_index_sequence<std::size(kPaymentNumbers)>());
  number(r.TotalStartUps.Cap);
  number(r.TotalStartUps.Cash);
  [&]<size_t... I>(std::index_sequence<I...>) {
    (maybe(r.*kResultVars[I]), ...);
  }(std::make_index_sequence<std::size(kResultVars)>());
  [&]<size_t... I>(std::index_sequence<I...>) {
    ((number((e.items.*kAllItems[I]).Cap), number((e.items.*kAllItems[I]).Cash),
      number((e.items.*kAllItems[I]).Amount), number((e.items.*kAllItems[I]).Tax)),
     ...);
  }(std::make_index_sequence<16>());
  number(e.items.TotalAdjust.Cap);
  number(e.items.TotalAdjust.Cash);
  number(e.items.TotalEOLFees);
  // The page fields the calculation writes.
  number(e.page.Factor);
  number(e.page.LoanMonths);
  number(e.page.EndLoan);
  maybe(e.page.PurchSales);
  maybe(e.page.PurchLuxuryTax);
}

// Clears what the calculation could not compute as a finite number (inputs that overflow
// the arithmetic); true when there was any.
bool ClearNonFinite(Engine& e) {
  // First whether there is any: a value times 0 is 0 for a finite value, not a number else.
  double zero = 0;
  EveryFigure(
      e, [&zero](double v) { zero += v * 0.0; },
      [&zero](const Var& v) {
        if (!v.IsEmpty()) zero += static_cast<double>(v) * 0.0;
      });
  if (zero == 0) return false;
  bool cleared = false;
  EveryFigure(
      e,
      [&cleared](double& v) {
        if (!std::isfinite(v)) {
          v = 0;
          cleared = true;
        }
      },
      [&cleared](Var& v) {
        if (!v.IsEmpty() && !std::isfinite(static_cast<double>(v))) {
          v = 0.0;
          cleared = true;
        }
      });
  return cleared;
}

const std::string kCaptionPurchasePrice = "Tax on Purchase Price";
const std::string kCaptionSumOfPayments = "Tax on Sum of Pmts";

// Rows of the start-up sheet whose column 5 shows the item's tax.
constexpr int kTaxRows[] = {3, 4, 5, 6, 8, 9, 10, 11, 12, 14, 15};

// The text of an item's tax in column 5. Most items are untaxed: their text, the pattern's
// zero section, is formatted once.
std::string ItemTaxText(double tax) {
  static const std::string kZeroText = Format(0, kMoneyPattern);
  return tax == 0 ? kZeroText : Format(tax, kMoneyPattern);
}

// The state every settling starts from: the amounts the calculation writes back into the
// page (the parts of the items it places, unless split by hand) and the rent of the pass
// before are 0; what stays is the side each item is on (`sides`, kept in the parts as
// PlaceAmount keeps it) and every amount the user gave.
void StartFromInputs(Engine& e) {
  auto clear = [](StartUpItem& it, bool parts, bool capitalised, bool byDefault) {
    it.Amount = 0;
    if (!parts || it.ManualSplit != 0) return;
    Engine::PlaceAmount(it, capitalised, byDefault);
  };
  PageItems& it = e.items;
  const PlacementSides& s = e.sides;
  clear(it.FirstPayment, true, s.firstPayment, false);
  clear(it.Security, !s.depositSplit, s.deposit, false);
  clear(it.LuxuryTax, true, s.luxuryTax, e.tax.LuxuryTaxCapCash != 0);
  clear(it.STaxSumPmt, true, s.sumPmtTax, e.tax.DefaultCapCash != 0);
  clear(it.CapRedTax, true, s.capRedTax, false);
  clear(it.RebateTax, true, s.rebateTax, false);
  clear(it.STaxOnFeesTaxes, true, s.feeTaxes, false);
  e.res.TotalRent = 0;
}

// Moves a capitalised first payment to the payment of the pass just run. The capitalised
// part takes the payment itself (its cash part is 0 all through a settling: CalcLease fills
// only the cash part of a first payment paid in cash), so the same payment leaves the same
// part. False when there is nothing to capitalise (a payment below 0, or no number): the
// first payment is then left as it is and paid in cash at the end, and stays capitalised
// (its capitalised part a zero of minus sign, as StartFromInputs left it).
bool StepFirstPayment(Engine& e) {
  const double payment = e.res.PaymentWT;
  if (!(payment >= 0)) return false;
  e.items.FirstPayment.Cap = payment == 0 ? -0.0 : payment;
  return true;
}

enum class Settled { Yes, Stopped, Diverges };

// The passes from the state StartFromInputs gave, until a state comes back. The results are
// those of one state (a settled one, or the chosen state of a cycle).
Settled Settle(Engine& e, bool settleFirst) {
  // The states seen, kept from one settling to the next so that a settling allocates
  // nothing (a settling runs no other).
  thread_local std::vector<PassState> seen;
  seen.clear();
  seen.emplace_back(e);
  e.CalcLease();

  int growing = 0;
  double lastChange = 0;
  size_t repeatOf = SIZE_MAX;
  bool stopped = false;
  for (int pass = 0; pass < kMaxPasses && repeatOf == SIZE_MAX; ++pass) {
    if (settleFirst) settleFirst = StepFirstPayment(e);
    // The state now, taken in its place at the end of the states seen; it stays there only
    // when it is a new one.
    seen.emplace_back(e);
    const PassState& now = seen.back();
    const size_t before = seen.size() - 1;
    const Step step = StepFrom(now, seen[before - 1]);
    if (!step.finite) {
      // Inputs that overflow the arithmetic: the last pass stands (NonFinite tells).
      seen.pop_back();
      stopped = true;
      break;
    }
    const double change = step.change;
    growing = (pass > 0 && change > lastChange) ? growing + 1 : 0;
    lastChange = change;
    if (growing >= kDivergingSteps) return Settled::Diverges;
    for (size_t j = before; j-- > 0;) {
      if (Same(now, seen[j])) {
        repeatOf = j;
        break;
      }
    }
    if (repeatOf != SIZE_MAX) {
      seen.pop_back();
      break;
    }
    e.CalcLease();
  }
  if (repeatOf == SIZE_MAX && !stopped) return Settled::Diverges;

  // The current calculation is the one of the last state seen.
  const size_t last = seen.size() - 1;
  if (stopped || repeatOf == last) {
    FinishPass(e, seen[last]);
    return stopped ? Settled::Stopped : Settled::Yes;
  }
  // A cycle of the states from repeatOf to last: every state of it is calculated and judged
  // by the same rule.
  CycleEnd best = Judge(e, last, FinishPass(e, seen[last]));
  size_t current = last;
  for (size_t j = repeatOf; j < last; ++j) {
    Restore(e, seen[j]);
    e.CalcLease();
    current = j;
    const CycleEnd c = Judge(e, j, FinishPass(e, seen[j]));
    if (Better(c, best, seen)) best = c;
  }
  if (best.index != current) {
    Restore(e, seen[best.index]);
    e.CalcLease();
    FinishPass(e, seen[best.index]);
  }
  return Settled::Yes;
}

// The answer of a page whose passes do not settle: one step from the inputs. The first pass
// works the payment, the deposit and the taxes from the state StartFromInputs gave; a
// capitalised first payment takes that payment; the second pass calculates the page with
// them.
void OneStep(Engine& e, bool settleFirst) {
  e.CalcLease();
  if (settleFirst) StepFirstPayment(e);
  const PassState first(e);
  e.CalcLease();
  FinishPass(e, first);
}

// Marks a settling for its whole run, also when a pass throws.
class SettlingScope {
 public:
  explicit SettlingScope(Engine& e) : e_(e) { e_.settling = true; }
  ~SettlingScope() { e_.settling = false; }
  SettlingScope(const SettlingScope&) = delete;
  SettlingScope& operator=(const SettlingScope&) = delete;

 private:
  Engine& e_;
};

}  // namespace

void Engine::SettlePage() {
  SkipItemReload = -1;
  SkipCompare = -1;
  {
    SettlingScope scope(*this);
    sides = PlacementSidesOf(items, tax);
    const bool settleFirst = items.FirstPayment.ManualSplit == 0 && sides.firstPayment;
    StartFromInputs(*this);
    const Settled settled = Settle(*this, settleFirst);
    if (settled == Settled::Diverges) {
      StartFromInputs(*this);
      OneStep(*this, settleFirst);
    }
    // (A payment below 0 leaves nothing to capitalise: that first payment is paid in cash.)
    res.FirstPaymentUnsettled = settleFirst && items.FirstPayment.Cap != 0 && items.FirstPayment.Cash != 0;
    res.StartUpsUnsettled = settled == Settled::Diverges || sumPmtTaxUnbounded;
  }
  CompareBlock();
  SkipCompare = 0;
  SkipItemReload = 0;
  res.NonFinite = ClearNonFinite(*this);
}

void Engine::RestoreCalculated(const PageInputs& in) {
  for (StartUpItem PageItems::*m : kAllItems) items.*m = in.items.*m;
  page.Factor = in.page.Factor;
  page.LoanMonths = in.page.LoanMonths;
  page.EndLoan = in.page.EndLoan;
  page.PurchSales = in.page.PurchSales;
  page.PurchLuxuryTax = in.page.PurchLuxuryTax;
}

namespace {

bool SameBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

// The ids of the check boxes of the start-up sheet's rows 2..16 (StartUpCheckBoxId), as
// RecalcPage walks the rows on every call.
const std::array<int, 15>& RowCheckBoxes() {
  static const std::array<int, 15> ids = [] {
    std::array<int, 15> a{};
    for (int row = 2; row <= 16; ++row) a[static_cast<size_t>(row - 2)] = StartUpCheckBoxId(row);
    return a;
  }();
  return ids;
}

}  // namespace

void Engine::RecalcPage() {
  SettlePage();

  // The start-up costs sheet and its labels. Only what differs from what they show is
  // written (StartUpSheetShown): the sheet as it stands is known while its revision is the
  // one RecalcPage left.
  StartUpSheetShown& shown = startUpsShown;
  const bool known = shown.revision != 0 && shown.revision == StartUpsSheet.Revision();
  auto amount = [&](int row, int col, double v) {
    double& was = shown.amounts[static_cast<size_t>(row - 2)][static_cast<size_t>(col - 2)];
    if (known && SameBits(was, v)) return;
    StartUpsSheet.SetNumberRC(row, col, v);
    was = v;
  };
  const bool purchasePriceCaption = tax.TaxMethod == 1;
  bool splitsAsFormatted = known && shown.formatted;
  const std::array<int, 15>& boxes = RowCheckBoxes();
  for (int row = 2; row <= 16; ++row) {
    const size_t k = static_cast<size_t>(row - 2);
    const StartUpItem* item = &(items.*kStartUpRowItems[k]);
    if (row == static_cast<int>(StartUpRow::STaxSumPmt) && !(known && shown.purchasePriceCaption == purchasePriceCaption)) {
      StartUpsSheet.SetTextRC(row, 1, purchasePriceCaption ? kCaptionPurchasePrice : kCaptionSumOfPayments);
      shown.purchasePriceCaption = purchasePriceCaption;
    }
    amount(row, 2, item->Cap);
    amount(row, 3, item->Cash);
    // The taxable check boxes (ShowTaxableChecks).
    const int box = boxes[k];
    const int16_t alsoTax = item->AlsoTax != 0 ? 1 : 0;
    if (box != 0 && !(known && shown.alsoTax[k] == alsoTax)) {
      StartUpsSheet.SetObjValue(box, alsoTax);
      shown.alsoTax[k] = alsoTax;
    }
    if (shown.manualSplit[k] != item->ManualSplit) splitsAsFormatted = false;
  }
  if (!(shown.revision != 0 && SameBits(shown.capRd, page.CapRd) && StartUpsLabel2[0] == shown.labels[0])) {
    StartUpsLabel2[0] = Format(page.CapRd, kMoneyPattern);
    shown.capRd = page.CapRd;
    shown.labels[0] = StartUpsLabel2[0];
  }
  // The items' taxes.
  for (size_t n = 0; n < std::size(kTaxRows); ++n) {
    const double itemTax = (items.*kStartUpRowItems[kTaxRows[n] - 2]).Tax;
    if (known && SameBits(shown.taxes[n], itemTax)) continue;
    StartUpsSheet.SetTextRC(kTaxRows[n], 5, ItemTaxText(itemTax));
    shown.taxes[n] = itemTax;
  }
  SumStartUps();
  for (double* total : {&res.TotalStartUps.Cap, &res.TotalStartUps.Cash})
    if (!std::isfinite(*total)) *total = 0;  // items too large to add up (NonFinite is set)
  const int totals = static_cast<int>(StartUpRow::Totals);
  amount(totals, 2, res.TotalStartUps.Cap);
  amount(totals, 3, res.TotalStartUps.Cash);
  // The whole cash required at signing, cash adjustments included: the main window's figure.
  if (!(shown.revision != 0 && SameBits(shown.cashRequired, res.LCashReqd) && StartUpsLabel2[1] == shown.labels[1])) {
    StartUpsLabel2[1] = Format(res.LCashReqd, kMoneyPattern);
    shown.cashRequired = res.LCashReqd;
    shown.labels[1] = StartUpsLabel2[1];
  }
  if (SkipSheetFormat == 0) {
    // Fonts are set by FormatStartUpsSheet alone; no value written above changes one.
    if (!splitsAsFormatted) FormatStartUpsSheet();
    for (size_t k = 0; k < 15; ++k) shown.manualSplit[k] = (items.*kStartUpRowItems[k]).ManualSplit;
    shown.formatted = true;
  } else {
    shown.formatted = false;
  }
  shown.revision = StartUpsSheet.Revision();
  if (host != nullptr) host->ShowPageResults();
}

namespace {

// Calls `f` with every number of a page's inputs and the form its cell stores it in; stops
// at the first for which it is false. The items' amounts and taxes are worked out again by
// every calculation and never stored: they are checked as they are.
template <class F>
bool EveryInputNumber(const PageInputs& in, F f) {
  const PageRecord& p = in.page;
  for (double v : {p.BaseInv, p.BaseMSRP, p.Dest, p.Margin, p.Factor, p.Factor2, p.Months, p.Residual, p.CapRd,
                   p.CashMonths, p.LoanMonths, p.DownPmt, p.EndLoan, p.LoanRate, p.InvestRate,
                   p.PrePaidCentsPerMile, p.EOLCentsperMile, p.Profit, p.Incentive, p.Advertising, p.Holdback,
                   p.Other, static_cast<double>(p.PurchRebate), static_cast<double>(p.PurchRegistration),
                   static_cast<double>(p.PurchTitle), static_cast<double>(p.PurchSales),
                   static_cast<double>(p.PurchUseTax), static_cast<double>(p.PurchPropertyTax),
                   static_cast<double>(p.PurchLuxuryTax), static_cast<double>(p.PurchOther), p.Balloon, p.FordAPR,
                   p.FordAdminFactor, static_cast<double>(p.AllowedMiles), static_cast<double>(p.PrePaidActualMiles),
                   static_cast<double>(p.EOLActualMiles)})
    if (!f(v, StoredForm::Exact)) return false;
  const PageItems& it = in.items;
  for (StartUpItem PageItems::*m : kAllItems) {
    const StartUpItem& item = it.*m;
    if (!f(item.Cap, StoredForm::ThreeDecimals) || !f(item.Cash, StoredForm::ThreeDecimals)) return false;
    if (!f(item.Amount, StoredForm::Exact) || !f(item.Tax, StoredForm::Exact)) return false;
  }
  if (!f(it.TradePayoff, StoredForm::ThreeDecimals) || !f(it.TradeAllowance, StoredForm::ThreeDecimals))
    return false;
  for (double v : {it.TotalAdjust.Cap, it.TotalAdjust.Cash, it.TotalEOLFees})
    if (!f(v, StoredForm::FifteenDigits)) return false;
  for (int n = 1; n <= 10; ++n) {
    if (!f(it.Adjustments[n].Cap, StoredForm::FifteenDigits) || !f(it.Adjustments[n].Cash, StoredForm::FifteenDigits))
      return false;
    if (!f(it.EOLFees[n].Amount, StoredForm::FifteenDigits)) return false;
  }
  return true;
}

}  // namespace

bool Engine::IsFinite(const PageInputs& in) {
  return EveryInputNumber(in, [](double v, StoredForm) { return std::isfinite(v); });
}

Engine::InputFault Engine::CheckDealInputs(const PageInputs& in) {
  const PageRecord& p = in.page;
  if (!EveryInputNumber(in, [](double v, StoredForm form) { return IsStoredDealValue(v, form); }))
    return InputFault::TooLarge;
  if (p.Months < 0 || p.LoanMonths < 0 || p.CashMonths < 0) return InputFault::NegativeTerm;
  return InputFault::None;
}

bool Engine::GivesFiniteResults(const PageInputs& candidate) {
  if (!IsFinite(candidate)) return false;
  // Everything the calculation changes is put back afterwards.
  const PageInputs savedInputs = SnapshotInputs();
  const PageResults savedResults = res;
  const std::vector<std::string> savedHeadings = OptionList.Headings();
  const int16_t savedReload = SkipItemReload, savedCompare = SkipCompare;
  page = candidate.page;
  items = candidate.items;
  SettlePage();
  // What the calculation writes into the page (the first payment, the taxes) is saved with
  // it: it too must be a value a deal can hold.
  // (A candidate that is no deal is only asked whether its results are finite.)
  const bool finite = !res.NonFinite && (CheckDealInputs(candidate) != InputFault::None ||
                                         CheckDealInputs(SnapshotInputs()) == InputFault::None);
  page = savedInputs.page;
  items = savedInputs.items;
  res = savedResults;
  const std::vector<std::string>& headings = OptionList.Headings();
  for (size_t col = 0; col < savedHeadings.size(); ++col)
    if (col >= headings.size() || headings[col] != savedHeadings[col])
      OptionList.SetColText(static_cast<int>(col + 1), savedHeadings[col]);
  SkipItemReload = savedReload;
  SkipCompare = savedCompare;
  return finite;
}

void Engine::ShowTaxableChecks() {
  for (int row = 2; row <= 16; ++row) {
    const int id = StartUpCheckBoxId(row);
    if (id == 0) continue;
    StartUpsSheet.SetObjValue(id, ItemOfRow(row)->AlsoTax != 0 ? 1 : 0);
  }
}

// Amounts split by hand are shown in bold.
void Engine::FormatStartUpsSheet() {
  static const grid::CellFont kPlain{"MS Sans Serif", 8, false, false, false, false, 0};
  static const grid::CellFont kBold{"MS Sans Serif", 8, true, false, false, false, 0};
  const int row0 = StartUpsSheet.ActiveRow();
  const int col0 = StartUpsSheet.ActiveCol();
  bool changed = false;
  for (int row = 2; row <= 16; ++row) {
    const grid::CellFont& font = ItemOfRow(row)->ManualSplit == 1 ? kBold : kPlain;
    // Rows already in their type are left alone (most recalculations change none).
    const grid::Cell* cap = StartUpsSheet.CellAt(row, 2);
    const grid::Cell* cash = StartUpsSheet.CellAt(row, 3);
    if (cap != nullptr && cash != nullptr && cap->font == font && cash->font == font) continue;
    StartUpsSheet.SetSelection(row, 2, row, 3);
    StartUpsSheet.SetSelectionFont(font);
    changed = true;
  }
  if (changed) StartUpsSheet.SetActiveCell(row0, col0);
}

}  // namespace qv

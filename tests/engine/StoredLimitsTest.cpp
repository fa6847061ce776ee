// A value is taken into a page as the worksheet stores it: the parts of the start-up items
// and the trade values are written to three decimals, the adjustments and fees to fifteen
// significant digits, the page fields exactly. What a cell would give back as $100,000,000
// or more is refused when it is entered, so every page taken can be saved and opened again.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/Engine.h"
#include "engine/PageStore.h"

namespace qv {
namespace {

TEST(StoredLimits, AValueIsCheckedAsItsCellStoresIt) {
  struct Case {
    const char* what;
    std::function<void(PageInputs&, double)> set;
    double value;
    bool taken;
  };
  auto trade = [](PageInputs& in, double v) { in.items.TradeAllowance = v; };
  auto payoff = [](PageInputs& in, double v) { in.items.TradePayoff = v; };
  auto itemCap = [](PageInputs& in, double v) { in.items.Acquisition.Cap = v; };
  auto itemCash = [](PageInputs& in, double v) { in.items.DocumentFee.Cash = v; };
  auto adjustment = [](PageInputs& in, double v) { in.items.Adjustments[3].Cash = v; };
  auto fee = [](PageInputs& in, double v) { in.items.EOLFees[7].Amount = v; };
  auto feeTotal = [](PageInputs& in, double v) { in.items.TotalEOLFees = v; };
  auto invoice = [](PageInputs& in, double v) { in.page.BaseInv = v; };
  const Case cases[] = {
      // Written as "100000000." in three decimals.
      {"trade allowance 99999999.9996", trade, 99999999.9996, false},
      {"trade payoff -99999999.9996", payoff, -99999999.9996, false},
      {"start-up item amount 99999999.9999", itemCap, 99999999.9999, false},
      {"start-up item amount -99999999.9995", itemCash, -99999999.9995, false},
      // Written as "99999999.99." and "99999999.996".
      {"trade allowance 99999999.99", trade, 99999999.99, true},
      {"trade allowance 99999999.996", trade, 99999999.996, true},
      {"start-up item amount -99999999.999", itemCash, -99999999.999, true},
      // Fifteen significant digits: 99999999.99999999 is written as 100000000.
      {"adjustment 99999999.99999999", adjustment, 99999999.99999999, false},
      {"fee -99999999.99999999", fee, -99999999.99999999, false},
      {"fee total 99999999.99999999", feeTotal, 99999999.99999999, false},
      {"adjustment 99999999.9999999", adjustment, 99999999.9999999, true},
      {"fee -99999999.9999999", fee, -99999999.9999999, true},
      // A number cell keeps the double itself.
      {"invoice 99999999.99999999", invoice, 99999999.99999999, true},
      {"invoice 100000000", invoice, 1e8, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PageInputs in;
    c.set(in, c.value);
    EXPECT_EQ(Engine::CheckDealInputs(in) == Engine::InputFault::None, c.taken);
  }
}

// The value a cell gives back, worked out by its digits.
TEST(StoredLimits, StoredValue) {
  EXPECT_EQ(StoredValue(99999999.9996, StoredForm::ThreeDecimals), 1e8);
  EXPECT_EQ(StoredValue(-99999999.9996, StoredForm::ThreeDecimals), -1e8);
  EXPECT_EQ(StoredValue(1234.5678, StoredForm::ThreeDecimals), 1234.568);
  EXPECT_EQ(StoredValue(99999999.99999999, StoredForm::FifteenDigits), 1e8);
  EXPECT_EQ(StoredValue(0.123456789012345678, StoredForm::FifteenDigits), 0.123456789012346);
  EXPECT_EQ(StoredValue(99999999.99999999, StoredForm::Exact), 99999999.99999999);
  for (StoredForm f : {StoredForm::Exact, StoredForm::ThreeDecimals, StoredForm::FifteenDigits}) {
    EXPECT_FALSE(IsStoredDealValue(NAN, f));
    EXPECT_FALSE(IsStoredDealValue(INFINITY, f));
    EXPECT_FALSE(IsStoredDealValue(-1e8, f));
    EXPECT_TRUE(IsStoredDealValue(99999999.99, f));
    EXPECT_TRUE(IsStoredDealValue(-12.5, f));
  }
}

// A page of the largest invoice and margin over one month pays about $200,000,000 at
// signing: the first payment the calculation writes into the page could not be saved. The
// same page over 36 months is a deal.
PageInputs HugeOneMonthLease(double months) {
  PageInputs in;
  in.page.BaseInv = 99999999;
  in.page.BaseMSRP = 99999999;
  in.page.Margin = 99999999;
  in.page.Months = months;
  in.page.Factor = 0.0025;
  return in;
}

TEST(StoredLimits, AnEntryWhosePageCalculatesPastTheLimitIsRefused) {
  Engine e;
  EXPECT_EQ(Engine::CheckDealInputs(HugeOneMonthLease(1)), Engine::InputFault::None);
  EXPECT_FALSE(e.GivesFiniteResults(HugeOneMonthLease(1)));
  EXPECT_TRUE(e.GivesFiniteResults(HugeOneMonthLease(36)));
  EXPECT_EQ(e.page, PageRecord{}) << "the engine is as it was";
}

// A worksheet whose page would be saved holding such an amount, once shown, is refused at
// opening, as one holding the amount already; the same page over 36 months opens.
TEST(StoredLimits, AWorksheetWhosePageCalculatesPastTheLimitIsRefused) {
  for (double months : {1.0, 36.0}) {
    SCOPED_TRACE(months);
    Engine e;
    e.RestoreInputs(HugeOneMonthLease(months));
    e.StorePage();
    std::string why;
    EXPECT_EQ(HoldsDealValues(e.WKS, why), months == 36);
    // Price 99,999,999 + 99,999,999 = 199,999,998 over one month at .0025, no tax:
    // 199,999,998 x .0025 + 199,999,998 = 200,499,997.995; the deposit, rounded up to the
    // next $25, is the first value named (the first column of the start-up sheet).
    EXPECT_EQ(why, months == 36 ? ""
                                : "page 1 holds an amount too large for a deal (security deposit, cash part: "
                                  "200,500,000.000)");
    EXPECT_EQ(e.WKS.SheetAt(1).NumberRC(1, 6), 99999999) << "the workbook is given back";
  }
}

// The options of a page are part of its calculation: a one-month lease of no base price
// with options of $60,000,000 pays some $60,150,000 at signing for one of them, and more
// than $100,000,000 for two.
TEST(StoredLimits, APageIsCalculatedWithItsOptions) {
  Engine e;
  PageInputs in;
  in.page.Months = 1;
  in.page.Factor = 0.0025;
  e.RestoreInputs(in);
  e.StorePage();
  grid::Sheet& options = e.WKS.SheetAt(2);
  struct Case {
    int options;
    bool fits;
  } cases[] = {{0, true}, {1, true}, {2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    for (int r = 1; r <= c.options; ++r) {
      options.SetNumberRC(r, 1, 1);
      options.SetNumberRC(r, 3, 60000000);
      options.SetNumberRC(r, 4, 60000000);
    }
    // A row of another page does not count.
    options.SetNumberRC(c.options + 1, 1, 2);
    options.SetNumberRC(c.options + 1, 3, 60000000);
    std::string why;
    EXPECT_EQ(HoldsDealValues(e.WKS, why), c.fits);
    // Two options: a cap of 120,000,000 pays 120,000,000 x .0025 + 120,000,000 =
    // 120,300,000 at signing, which the deposit follows.
    EXPECT_EQ(why, c.fits ? ""
                          : "page 1 holds an amount too large for a deal (security deposit, cash part: "
                            "120,300,000.000)");
  }
}

}  // namespace
}  // namespace qv

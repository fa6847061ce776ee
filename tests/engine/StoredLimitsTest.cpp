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
      {"item part 99999999.9999", itemCap, 99999999.9999, false},
      {"item part -99999999.9995", itemCash, -99999999.9995, false},
      // Written as "99999999.99." and "99999999.996".
      {"trade allowance 99999999.99", trade, 99999999.99, true},
      {"trade allowance 99999999.996", trade, 99999999.996, true},
      {"item part -99999999.999", itemCash, -99999999.999, true},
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

}  // namespace
}  // namespace qv

#pragma once
// Random pages for the tests that sweep the page calculation: every lease method and tax
// method, first payments and deposits capitalised, paid in cash and split, taxes placed on
// either side, luxury taxes, trades, pre-paid miles, adjustments and items split by hand.
// Every amount has at most two decimals, so a worksheet file keeps it exactly.
#include <cmath>
#include <cstdint>
#include <random>

#include "tests/engine/CommonPage.h"

namespace qv::test {

// A small deterministic source of page values (the same pages on every platform).
class Dice {
 public:
  explicit Dice(uint32_t seed) : gen_(seed) {}
  // A value from lo to hi in steps of `step`.
  double Range(double lo, double hi, double step) {
    const auto steps = static_cast<uint32_t>(std::llround((hi - lo) / step));
    return lo + step * static_cast<double>(gen_() % (steps + 1));
  }
  int Pick(int n) { return static_cast<int>(gen_() % static_cast<uint32_t>(n)); }
  bool Chance(int percent) { return Pick(100) < percent; }

 private:
  std::mt19937 gen_;
};

inline constexpr StartUpItem PageItems::*kPageItems[] = {
    &PageItems::Security,     &PageItems::Registration, &PageItems::Title,           &PageItems::SalesTax,
    &PageItems::CapRedTax,    &PageItems::FirstPayment, &PageItems::Acquisition,     &PageItems::PrePaidMileFee,
    &PageItems::LuxuryTax,    &PageItems::TradeEquity,  &PageItems::LeaseRebate,     &PageItems::DocumentFee,
    &PageItems::RebateTax,    &PageItems::OtherFee,     &PageItems::STaxOnFeesTaxes, &PageItems::STaxSumPmt};

// A random page with its tax setting on the common page's engine: the page, its items and
// the tax setting are set, nothing is calculated.
inline void RandomPage(Engine& e, Dice& d) {
  SetUpCommonPage(e);
  PageRecord& p = e.page;
  p.BaseInv = d.Range(12000, 60000, 0.5);
  p.BaseMSRP = std::round(p.BaseInv * d.Range(1.04, 1.15, 0.001));
  p.Dest = d.Range(0, 1500, 5);
  p.Margin = d.Range(-500, 5000, 0.5);
  p.LType = static_cast<int16_t>(d.Pick(4));
  p.Factor = d.Range(0.0005, 0.004, 0.00001);
  p.Factor2 = p.LType == 2 ? std::round(p.Factor * d.Range(0.3, 0.9, 0.01) * 1e6) / 1e6 : 0;
  p.FordAPR = d.Range(0.005, 0.12, 0.0005);
  p.FordAdminFactor = d.Chance(50) ? d.Range(0, 0.0004, 0.00001) : 0;
  static const double kTerms[] = {12, 24, 36, 39, 42, 48, 60};
  p.Months = kTerms[d.Pick(7)];
  p.Residual = std::round((p.BaseMSRP + p.Dest) * d.Range(0.3, 0.65, 0.01));
  p.CapRd = d.Chance(50) ? d.Range(0, 6000, 0.5) : 0;
  p.InvestRate = d.Range(0, 0.08, 0.005);
  p.LoanRate = d.Range(0, 0.1, 0.005);
  p.DownPmt = d.Range(0, 5000, 100);
  if (d.Chance(20)) p.LoanMonths = kTerms[d.Pick(7)];
  if (d.Chance(20)) p.PurchRegistration = d.Range(0, 300, 0.5);
  if (d.Chance(20)) {
    p.AllowedMiles = 12000;
    p.PrePaidActualMiles = static_cast<int32_t>(d.Range(10000, 20000, 500));
    p.PrePaidCentsPerMile = d.Range(0.05, 0.25, 0.01);
  }

  TaxSetting& t = e.tax;
  t.TaxMethod = static_cast<float>(d.Pick(4));
  t.LeaseTaxRate = static_cast<float>(d.Range(0, 10, 0.125));
  // Now and then a rate at which a capitalised tax grows as fast as what it taxes.
  if (d.Chance(3)) t.LeaseTaxRate = static_cast<float>(d.Range(50, 100, 10));
  t.DefaultCapCash = static_cast<int16_t>(d.Pick(2));
  t.AlsoTaxCapRedCash = static_cast<int16_t>(d.Pick(2));
  t.AlsoTaxRebateCash = static_cast<int16_t>(d.Pick(2));
  t.LuxuryTaxCapCash = static_cast<int16_t>(d.Pick(2));
  t.NoInterestOnLuxuryTax = static_cast<int16_t>(d.Pick(2));
  t.LuxuryThreshold = d.Chance(50) ? 36000 : 30000;
  t.LuxuryTaxRate = static_cast<float>(d.Range(0, 10, 0.5));
  t.MaxTax = d.Chance(40) ? static_cast<float>(d.Range(200, 2000, 1)) : 0;
  t.BuyTaxRate = static_cast<float>(d.Range(0, 8, 0.25));
  t.LocalTaxRate = static_cast<float>(d.Range(0, 2, 0.25));
  t.MaxLocalTax = d.Chance(50) ? 150 : 0;

  PageItems& it = e.items;
  for (StartUpItem PageItems::*m : kPageItems) (it.*m).AlsoTax = static_cast<int16_t>(d.Chance(35) ? 1 : 0);
  it.Security.AlsoTax = static_cast<int16_t>(d.Chance(50) ? 1 : 0);
  // The first payment capitalised on half the pages; the deposit now and then capitalised,
  // now and then split between both sides.
  if (d.Chance(50)) it.FirstPayment.Cap = 1;
  if (d.Chance(15)) it.Security.Cap = 1;
  if (d.Chance(5)) it.Security = StartUpItem{100, 250, 0, 0, 0, it.Security.AlsoTax, 0};
  // Fees typed by the user on either side.
  auto fee = [&](StartUpItem& item, double hi) {
    if (!d.Chance(50)) return;
    const double v = d.Range(0, hi, 0.5);
    (d.Chance(50) ? item.Cap : item.Cash) = v;
  };
  fee(it.Registration, 400);
  fee(it.Title, 100);
  fee(it.DocumentFee, 300);
  fee(it.Acquisition, 700);
  fee(it.OtherFee, 500);
  fee(it.LeaseRebate, 1500);
  // A trade-in: its equity (a balance owed is negative) on one side.
  if (d.Chance(20)) {
    it.TradeAllowance = d.Range(0, 12000, 50);
    it.TradePayoff = d.Range(0, 12000, 50);
    const double equity = it.TradeAllowance - it.TradePayoff;
    (d.Chance(50) ? it.TradeEquity.Cap : it.TradeEquity.Cash) = equity;
  }
  // The pre-paid miles fee as the mileage window places it.
  if (p.PrePaidActualMiles > p.AllowedMiles) {
    const double fee = std::round((p.PrePaidActualMiles - p.AllowedMiles) * p.Months / 12 * p.PrePaidCentsPerMile * 100) / 100;
    (d.Chance(50) ? it.PrePaidMileFee.Cap : it.PrePaidMileFee.Cash) = fee;
  }
  if (d.Chance(20)) {
    it.Adjustments[1] = {"Adjustment", d.Range(-500, 1500, 0.5), d.Range(0, 500, 0.5)};
    it.TotalAdjust = {it.Adjustments[1].Cap, it.Adjustments[1].Cash};
  }
  // Taxes already placed on one side by an earlier calculation.
  if (d.Chance(30)) it.STaxSumPmt.Cap = 1;
  if (d.Chance(20)) it.STaxSumPmt.Cash = 1;
  if (d.Chance(20)) it.CapRedTax.Cap = 1;
  if (d.Chance(20)) it.RebateTax.Cap = 1;
  if (d.Chance(20)) it.STaxOnFeesTaxes.Cap = 1;
  if (d.Chance(20)) it.LuxuryTax.Cash = 1;
  // Items split by hand: the user's parts stay whatever the calculation gives.
  for (StartUpItem* item : {&it.FirstPayment, &it.Security, &it.STaxSumPmt, &it.LuxuryTax, &it.CapRedTax,
                            &it.STaxOnFeesTaxes, &it.Registration}) {
    if (!d.Chance(6)) continue;
    item->ManualSplit = 1;
    item->Cap = d.Range(0, 40000, 1) / 100;
    item->Cash = d.Range(0, 40000, 1) / 100;
  }
}

}  // namespace qv::test

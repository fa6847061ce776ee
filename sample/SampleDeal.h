#pragma once
// The sample deal: one page worked by hand, used by the tests, the benchmarks and the
// screenshot program (standard C++, no test framework).
//
// SetUpCommonPage(e) gives a fresh page:
//   BaseInv 20000, BaseMSRP 22000, Dest 500, no options, Margin 1000, Factor 0.0025,
//   Months 36, Residual 12000, CapRd 0, LType 0 (constant yield), DownPmt 2000, loan and
//   investment rates 0, DaysToFirstPayment 30; every start-up item 0 and placed by the
//   calculation (ManualSplit 0); no adjustments, fees or trade.
// and the "Home" tax setting with the default values of a new setting:
//   LeaseTaxRate 6, TaxMethod 0, DefaultCapCash 1, AlsoTaxCapRedCash 1, BuyTaxRate 6,
//   LocalTaxRate 0, MaxLocalTax 0, ExclTradeFromLocal 1, LuxuryTaxRate 6,
//   LuxuryTaxCapCash 1, LuxuryThreshold 36000, NoInterestOnLuxuryTax 1, MaxTax 0,
//   AlsoTaxRebateCash 0; of the items only RebateTax and LeaseRebate are also taxed.
//
// Worked by hand for that page: TotalInvoice 20500, TotalMSRP 22500, PurchPrice 21500,
// CapCost 21500, PaymentNT 347.638889, PaymentWT 368.497222, TotalRent 3015.00, security
// deposit 375 in cash, LInitCost 743.50, LeaseFC 743.50 + 35 x 368.50 - 375 = 13266.00.
//
// The helpers set values only; they call no engine procedure, so a test of one procedure
// does not depend on another.
#include "engine/Engine.h"

namespace qv::sample {

// The deal fields of the common page (the values above); the other fields stay as they are.
inline void SetCommonDealFields(PageRecord& p) {
  p.BaseInv = 20000;
  p.BaseMSRP = 22000;
  p.Dest = 500;
  p.Margin = 1000;
  p.Factor = 0.0025;
  p.Months = 36;
  p.Residual = 12000;
  p.CapRd = 0;
  p.LType = 0;
  p.DownPmt = 2000;
  p.LoanRate = 0;
  p.InvestRate = 0;
  p.DaysToFirstPayment = 30;
}

// The luxury car of the "Home" tax setting, worked by hand: invoice 52000 + destination 1000
// + margin 3000 = price 56000, 20000 above the 36000 threshold, so a luxury tax of 6 % of it
// (1200), capitalised and repaid without rent charge: cap cost 57200; 39 months, residual
// 30000, factor .0018. Depreciation 26000 / 39 = 666.67, rent (56000 + 30000) x .0018 =
// 154.80, luxury tax 1200 / 39 = 30.77: 852.2359 before tax, 903.37 with 6 %. The other
// fields stay as they are.
inline void SetLuxuryCarFields(PageRecord& p) {
  p.BaseInv = 52000;
  p.BaseMSRP = 58000;
  p.Dest = 1000;
  p.Margin = 3000;
  p.Months = 39;
  p.Residual = 30000;
  p.Factor = 0.0018;
}

// The deal of the lease-method examples, worked by hand under the "Home" tax setting:
// invoice 30000 + destination 800 + margin 1500 = price 32300, cap reduction 2000 (its 6 %
// tax, 120, paid in cash), so a cap cost of 30300; 36 months, residual 18000, factor .0025.
// Depreciation 12300 / 36 = 341.666667 (341.67) a month, and by lease method:
//   0: (30300 + 18000) x .0025 = 120.75 rent: 462.416667 (462.42), with tax 490.161667
//      (490.16);
//   1 (factor .0025): 30300 x .0025 = 75.75 rent: 417.416667 (417.42), with tax 442.461667
//      (442.46);
//   2 (factors .03 and .025): 30300 x .03 - 18000 x .025 = 909 - 450 = 459.00, of which
//      459.00 - 341.67 = 117.33 rent; with tax 486.54;
//   3 (Ford APR 6 %, admin factor .00111): the APR's factor (the level payment at the start
//      of each month at .5 % that pays 30300 down to 18000, less the depreciation, over 48300)
//      .0024888978; rent 48300 x that = 120.213762, admin fee 30300 x .00111 = 33.633:
//      495.513429 (495.51), with tax 525.244234 (525.24).
// The other fields stay as they are.
inline void SetMethodDealFields(PageRecord& p) {
  p.BaseInv = 30000;
  p.BaseMSRP = 33000;
  p.Dest = 800;
  p.Margin = 1500;
  p.CapRd = 2000;
  p.Months = 36;
  p.Residual = 18000;
  p.Factor = 0.0025;
}

// Puts the page on a lease method with the factors (or APR) of the examples above.
inline void SetLeaseMethod(PageRecord& p, int16_t method) {
  p.LType = method;
  if (method == 1) p.Factor = 0.0025;
  if (method == 2) {
    p.Factor = 0.03;
    p.Factor2 = 0.025;
  }
  if (method == 3) {
    p.FordAPR = 0.06;
    p.FordAdminFactor = 0.00111;
  }
}

// The 9 % loan: invoice 30000, MSRP 33000, destination 800, margin 1500, no down payment,
// 36 months at 9 %. Price 32300, purchase tax 6 % (single precision) 1938.00, principal
// 34238.00, payment 34238 x .0075 x 1.0075^36 / (1.0075^36 - 1) = 1088.759245 (1088.76);
// paid off by the 36th payment (the balance works out to a few 1E-12). The other fields
// stay as they are.
inline void SetNinePercentLoanFields(PageRecord& p) {
  p.BaseInv = 30000;
  p.BaseMSRP = 33000;
  p.Dest = 800;
  p.Margin = 1500;
  p.DownPmt = 0;
  p.LoanRate = 0.09;
  p.LoanMonths = 36;
}

// The vehicle of the sample guide (data-src/guide) that the screens show: vehicle line 1 of
// the car guide, "2000 Tarvic Solvane", type "4dr Sedan Plus" under the heading "Sedans"
// (invoice 17301, MSRP 18995, destination 485), with its residual line TARVIC
// "SOLVANE 4DR PLUS" of the 2000 residual guide (36 months: 52 %).
inline constexpr const char* kGuideCarName = "2000 Tarvic Solvane: Sedans 4dr Sedan Plus";
inline constexpr int16_t kGuideMfgNum = 1;

// Names the page's vehicle as the guide's vehicle (class, vehicle line, vehicle text) and
// keeps its figures: the deal figures worked by hand above stay as they are.
inline void SetGuideVehicle(PageRecord& p) {
  p.CT = "C";
  p.MfgNum = kGuideMfgNum;
  p.CarName = kGuideCarName;
}

inline void SetHomeTaxSetting(Engine& e) {
  TaxSetting& t = e.tax;
  t = TaxSetting{};
  t.TaxSetName = "Home";
  t.LeaseTaxRate = 6;
  t.TaxMethod = 0;
  t.DefaultCapCash = 1;
  t.AlsoTaxCapRedCash = 1;
  t.BuyTaxRate = 6;
  t.LocalTaxRate = 0;
  t.MaxLocalTax = 0;
  t.ExclTradeFromLocal = 1;
  t.LuxuryTaxRate = 6;
  t.LuxuryTaxCapCash = 1;
  t.LuxuryThreshold = 36000;
  t.NoInterestOnLuxuryTax = 1;
  t.MaxTax = 0;
  t.AlsoTaxRebateCash = 0;
  PageItems& it = e.items;
  for (StartUpItem* item : {&it.Security, &it.Registration, &it.Title, &it.SalesTax, &it.CapRedTax,
                            &it.FirstPayment, &it.Acquisition, &it.PrePaidMileFee, &it.LuxuryTax, &it.TradeEquity,
                            &it.LeaseRebate, &it.DocumentFee, &it.RebateTax, &it.OtherFee, &it.STaxOnFeesTaxes,
                            &it.STaxSumPmt})
    item->AlsoTax = 0;
  it.RebateTax.AlsoTax = 1;
  it.LeaseRebate.AlsoTax = 1;
}

inline void SetUpCommonPage(Engine& e) {
  e.page = PageRecord{};
  e.items = PageItems{};
  e.res = PageResults{};
  PageRecord& p = e.page;
  p.CT = "C";
  p.CarName = "Common test page";
  SetCommonDealFields(p);
  e.OptionList.ClearAll();
  e.OptionList.SetMaxRow(1);
  SetHomeTaxSetting(e);
  e.SkipItemReload = 0;
  e.SkipCompare = 0;
  e.SkipSheetFormat = 0;
}

// A result display that only counts its calls.
class CountingHost : public EngineHost {
 public:
  void ShowPageResults() override { ++shown; }
  int shown = 0;
};

}  // namespace qv::sample

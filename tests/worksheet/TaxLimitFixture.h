#pragma once
// A page that the deal limit allows under one tax setting and not under another, worked by
// hand, for the tests of a tax-setting change.
//
// Invoice and MSRP 99,000,000, no destination, margin, options or cap reduction, nothing
// down, constant yield at factor 0 over one month, residual 0: the payment is the
// depreciation alone, (99,000,000 - 0) / 1 = 99,000,000, and the tax on the payment stream
// (method 0) makes it 99,000,000 x (1 + rate). Under 0 % the first payment is 99,000,000;
// under 1 % 99,990,000, still below $100,000,000; under 2 % 100,980,000, past it.
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace qv::test {

inline const std::string kTaxSetHeader =
    "Name,LeaseTaxRate,TaxMethod,DefaultCapCash,AlsoTaxCapRedCash,Security,Registration,Title,DocumentFee,"
    "CapRedTax,RebateTax,LuxuryTax,TradeEquity,Acquisition,LeaseRebate,PrePaidMileFee,OtherFee,BuyTaxRate,"
    "LocalTaxRate,MaxLocalTax,ExclTradeFromLocal,LuxuryTaxRate,LuxuryTaxCapCash,LuxuryThreshold,"
    "NoInterestOnLuxuryTax,MaxTax,AlsoTaxRebateCash";
// "Home" taxes nothing (lease, purchase and luxury rates 0); "High" taxes leases and
// purchases at 2 %; "Low" at 1 %.
inline const std::string kZeroHome = "Home,0,0,1,1,0,0,0,0,0,1,0,0,0,1,0,0,0,0,0,1,0,1,36000,1,0,0";
inline const std::string kHighRate = "High,2,0,1,1,0,0,0,0,0,1,0,0,0,1,0,0,2,0,0,1,0,1,36000,1,0,0";
inline const std::string kLowRate = "Low,1,0,1,1,0,0,0,0,0,1,0,0,0,1,0,0,1,0,0,1,0,1,36000,1,0,0";

inline std::string TaxSetText() { return kTaxSetHeader + "\r\n" + kZeroHome + "\r\n" + kHighRate + "\r\n" + kLowRate + "\r\n"; }

inline constexpr double kLargePayment = 99000000;

// The page of the large payment (see above); its other fields stay as they are.
inline void SetLargeLeaseFields(PageRecord& p) {
  p.BaseInv = kLargePayment;
  p.BaseMSRP = kLargePayment;
  p.Dest = 0;
  p.Margin = 0;
  p.Factor = 0;
  p.Months = 1;
  p.Residual = 0;
  p.CapRd = 0;
  p.LType = 0;
  p.DownPmt = 0;
}

}  // namespace qv::test

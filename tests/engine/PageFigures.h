#pragma once
// Every figure a page calculation leaves behind, for tests that compare two calculations
// of a page bit for bit.
#include <bit>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "tests/engine/RandomPages.h"

namespace qv::test {

// Every figure the page calculation leaves: its results and flags, every item's parts and
// tax, the amounts of the items it works out, and the page fields it writes.
struct Figures {
  std::vector<double> numbers;
  std::vector<std::string> texts;
};

inline Figures Take(const Engine& e) {
  Figures f;
  const PageResults& r = e.res;
  f.numbers = {r.TotalOptInv, r.TotalOptMSRP, r.TotalInvoice, r.TotalMSRP, r.MSRP, r.MarginPerc, r.PurchPrice,
               r.TotalTradeEquity, r.GrossCapCost, r.CapCost, r.OptionDiscountTotal, r.ResPerc, r.PaymentNT,
               r.PaymentWT, r.Payment.Cap, r.Payment.Factor, r.Payment.Depreciation, r.Payment.RentCharge,
               r.Payment.AdminFee, r.Payment.LuxuryTax, r.Payment.Taxed, r.Payment.Tax, r.TotalRent,
               r.TotalStartUps.Cap, r.TotalStartUps.Cash, r.LCashReqd, r.LInitCost, r.PInitCost, r.CInitCost,
               r.LLIIC, r.PLIIC, r.CLIIC, r.LLIPmt, r.PLIPmt, r.LeaseFC, r.PurchFC, r.CashFC, r.TotalTaxFee,
               r.LoanPrinciple, r.PurPmnt, r.Payoff, r.PCashReqd, r.CCashReqd, r.LeaseCashRatio, r.LeaseLoanRatio,
               r.LoanCashRatio, static_cast<double>(r.Payoff.IsEmpty()),
               static_cast<double>(r.FirstPaymentUnsettled), static_cast<double>(r.StartUpsUnsettled),
               static_cast<double>(r.NonFinite), e.page.Factor, e.page.LoanMonths, e.page.EndLoan,
               e.page.PurchSales, e.page.PurchLuxuryTax, e.items.TotalEOLFees};
  const PageItems& it = e.items;
  for (StartUpItem PageItems::*m : kPageItems) {
    const StartUpItem& item = it.*m;
    f.numbers.insert(f.numbers.end(), {item.Cap, item.Cash, item.Tax});
  }
  for (const StartUpItem* item : {&it.FirstPayment, &it.Security, &it.LuxuryTax, &it.STaxSumPmt, &it.CapRedTax,
                                  &it.RebateTax, &it.STaxOnFeesTaxes})
    f.numbers.push_back(item->Amount);
  f.texts = {e.StartUpsLabel2[0], e.StartUpsLabel2[1]};
  for (int row = 2; row <= 17; ++row)
    for (int col = 2; col <= 3; ++col) f.numbers.push_back(e.StartUpsSheet.NumberRC(row, col));
  return f;
}

// The first figure that differs in any bit, or empty.
inline std::string Differences(const Figures& want, const Figures& got) {
  if (want.numbers.size() != got.numbers.size()) return "a different number of figures";
  for (size_t n = 0; n < want.numbers.size(); ++n) {
    if (std::bit_cast<uint64_t>(want.numbers[n]) != std::bit_cast<uint64_t>(got.numbers[n])) {
      std::ostringstream out;
      out.precision(17);
      out << "figure " << n << ": " << got.numbers[n] << " instead of " << want.numbers[n];
      return out.str();
    }
  }
  for (size_t n = 0; n < want.texts.size(); ++n)
    if (want.texts[n] != got.texts[n]) return "label " + std::to_string(n) + ": " + got.texts[n] + " instead of " + want.texts[n];
  return {};
}

}  // namespace qv::test

#pragma once
// Comparing two pages as the program shows them: what a page holds (its inputs) and every
// figure of its calculation, bit for bit, with a description of what differs.
#include <bit>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace qv::test {

// Every figure of a calculation, as the bits of its double (an empty value as its own mark),
// so that two calculations are compared bit for bit.
inline std::vector<uint64_t> FigureBits(const PageResults& r) {
  std::vector<uint64_t> bits;
  auto d = [&bits](double v) { bits.push_back(std::bit_cast<uint64_t>(v)); };
  for (double v : {r.TotalOptInv, r.TotalOptMSRP, r.TotalInvoice, r.TotalMSRP, r.MSRP, r.MarginPerc, r.PurchPrice,
                   r.TotalTradeEquity, r.GrossCapCost, r.CapCost, r.OptionDiscountTotal, r.PaymentNT, r.PaymentWT,
                   r.TotalRent, r.TotalStartUps.Cap, r.TotalStartUps.Cash, r.LCashReqd, r.LInitCost, r.PInitCost,
                   r.CInitCost, r.LLIIC, r.PLIIC, r.CLIIC, r.LLIPmt, r.PLIPmt, r.LeaseFC, r.PurchFC, r.CashFC,
                   r.TotalTaxFee, r.LoanPrinciple, r.PurPmnt, r.PCashReqd, r.CCashReqd, r.Payment.Cap,
                   r.Payment.Factor, r.Payment.Depreciation, r.Payment.RentCharge, r.Payment.AdminFee,
                   r.Payment.LuxuryTax, r.Payment.Taxed, r.Payment.Tax})
    d(v);
  for (const Var* v : {&r.ResPerc, &r.Payoff, &r.LeaseCashRatio, &r.LeaseLoanRatio, &r.LoanCashRatio}) {
    if (v->IsEmpty()) bits.push_back(0x7FF8DEADBEEF0000ull);
    else d(*v);
  }
  bits.push_back(r.FirstPaymentUnsettled ? 1 : 0);
  bits.push_back(r.NonFinite ? 1 : 0);
  return bits;
}

inline constexpr StartUpItem PageItems::*kAllItems[] = {
    &PageItems::Security,     &PageItems::Registration, &PageItems::Title,           &PageItems::SalesTax,
    &PageItems::CapRedTax,    &PageItems::FirstPayment, &PageItems::Acquisition,     &PageItems::PrePaidMileFee,
    &PageItems::LuxuryTax,    &PageItems::TradeEquity,  &PageItems::LeaseRebate,     &PageItems::DocumentFee,
    &PageItems::RebateTax,    &PageItems::OtherFee,     &PageItems::STaxOnFeesTaxes, &PageItems::STaxSumPmt};

// What a page holds: its inputs without the items' Amount, a working value that is neither
// stored nor worked out again by every calculation (the trade equity's and the pre-paid
// miles' amounts are set by their windows only; an item split by hand keeps the amount of
// its last calculation), and with a purchase amount never given (empty, read as 0) as the 0
// its cell keeps.
inline PageInputs Held(PageInputs in) {
  for (StartUpItem PageItems::*m : kAllItems) (in.items.*m).Amount = 0;
  PageRecord& p = in.page;
  for (Var* v : {&p.PurchRebate, &p.PurchRegistration, &p.PurchTitle, &p.PurchSales, &p.PurchUseTax,
                 &p.PurchPropertyTax, &p.PurchLuxuryTax, &p.PurchOther})
    if (v->IsEmpty()) *v = 0.0;
  return in;
}

// What differs between two pages' inputs, for the message of a failure.
inline std::string Difference(const PageInputs& a, const PageInputs& b) {
  std::ostringstream out;
  out.precision(17);
  Engine ea, eb;
  ea.RestoreInputs(a);
  eb.RestoreInputs(b);
  ea.SavePageFields();
  eb.SavePageFields();
  for (int c = 1; c <= 50; ++c)
    if (ea.WKS.SheetAt(1).TextRC(1, c) != eb.WKS.SheetAt(1).TextRC(1, c))
      out << "field " << c << ": " << ea.WKS.SheetAt(1).TextRC(1, c) << " / " << eb.WKS.SheetAt(1).TextRC(1, c) << "\n";
  const Var* va[] = {&a.page.PurchRebate, &a.page.PurchRegistration, &a.page.PurchTitle, &a.page.PurchSales,
                     &a.page.PurchUseTax, &a.page.PurchPropertyTax, &a.page.PurchLuxuryTax, &a.page.PurchOther};
  const Var* vb[] = {&b.page.PurchRebate, &b.page.PurchRegistration, &b.page.PurchTitle, &b.page.PurchSales,
                     &b.page.PurchUseTax, &b.page.PurchPropertyTax, &b.page.PurchLuxuryTax, &b.page.PurchOther};
  for (int k = 0; k < 8; ++k)
    if (va[k]->IsEmpty() != vb[k]->IsEmpty()) out << "purchase field " << 34 + k << " empty in one\n";
  for (int row = 2; row <= 16; ++row) {
    const StartUpItem& x = *ea.ItemOfRow(row);
    const StartUpItem& y = *eb.ItemOfRow(row);
    if (x == y) continue;
    out << StartUpCaption(row) << ": cap " << x.Cap << " / " << y.Cap << ", cash " << x.Cash << " / " << y.Cash
        << ", amount " << x.Amount << " / " << y.Amount << ", tax " << x.Tax << " / " << y.Tax << ", split "
        << x.ManualSplit << " / " << y.ManualSplit << ", also tax " << x.AlsoTax << " / " << y.AlsoTax << "\n";
  }
  if (!(a.items.SalesTax == b.items.SalesTax)) out << "sales tax item\n";
  if (a.items.TradeAllowance != b.items.TradeAllowance || a.items.TradePayoff != b.items.TradePayoff)
    out << "trade " << a.items.TradeAllowance << " - " << a.items.TradePayoff << " / " << b.items.TradeAllowance
        << " - " << b.items.TradePayoff << "\n";
  if (a.items.Adjustments != b.items.Adjustments || !(a.items.TotalAdjust == b.items.TotalAdjust))
    out << "adjustments\n";
  if (a.items.EOLFees != b.items.EOLFees || a.items.TotalEOLFees != b.items.TotalEOLFees) out << "fees\n";
  return out.str();
}

}  // namespace qv::test

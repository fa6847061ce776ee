// The figures as windows and reports show them: the payment's parts in cents and the totals
// of payments the customer makes. A payment is paid in cents, so a total of payments is the
// count times the payment as shown, never the count times the unrounded payment.
#include <cmath>

#include "engine/Engine.h"
#include "engine/Runtime.h"

namespace qv {

double rounding::CentsAsThePatternShows(double v) {
  if (!std::isfinite(v)) return 0;
  return TextValue(Format(v, "0.00"));
}

PaymentLines Engine::ShownPaymentLines() const {
  const PaymentParts& p = res.Payment;
  PaymentLines l;
  l.PaymentNT = Cents(res.PaymentNT);
  l.PaymentWT = Cents(res.PaymentWT);
  l.Depreciation = Cents(p.Depreciation);
  l.LuxuryTax = Cents(p.LuxuryTax);
  l.AdminFee = Cents(p.AdminFee);
  l.RentCharge = Cents(l.PaymentNT - l.AdminFee - l.LuxuryTax - l.Depreciation);
  l.Base = Cents(l.Depreciation + l.RentCharge + l.LuxuryTax);
  l.Tax = Cents(l.PaymentWT - l.PaymentNT);
  l.Taxed = Cents(p.Taxed);
  l.Cap = p.Cap;
  l.Factor = p.Factor;
  l.MethodPayment = Cents(l.Depreciation + l.RentCharge);
  l.TotalPayments = PaymentsTotal(page.Months, l.PaymentWT);
  l.RemainingPayments = PaymentsTotal(page.Months - 1, l.PaymentWT);
  l.TotalRent = PaymentsTotal(page.Months, l.RentCharge);
  return l;
}

bool Engine::LoanTooShort() const {
  // A loan term of 0 stands for the lease term (the comparison block makes it so).
  const double loanMonths = page.LoanMonths == 0 ? page.Months : page.LoanMonths;
  return page.Months > loanMonths;
}

LoanLines Engine::ShownLoanLines() const {
  LoanLines l;
  l.TooShort = LoanTooShort();
  l.Payment = Cents(res.PurPmnt);
  const double loanMonths = page.LoanMonths == 0 ? page.Months : page.LoanMonths;
  if (loanMonths <= 0) return l;
  if (loanMonths <= page.Months) {
    // The loan ends within the term: its own payments, the balloon in place of the last one
    // (a loan of one month pays the balloon beside its one payment), and nothing owed.
    if (page.Balloon != 0) {
      l.Count = loanMonths > 1 ? loanMonths - 1 : loanMonths;
      l.Balloon = Cents(page.Balloon);
      l.BalloonMonth = loanMonths;
    } else {
      l.Count = loanMonths;
    }
  } else {
    l.Count = page.Months;
    l.Balance = Cents(res.Payoff);
  }
  l.Payments = Cents(PaymentsTotal(l.Count, l.Payment) + l.Balloon);
  return l;
}

double Engine::ShownTaxFeeTotal() const {
  double total = 0;
  for (double v : {double(page.PurchRegistration), double(page.PurchTitle), double(page.PurchSales),
                   double(page.PurchUseTax), double(page.PurchPropertyTax), double(page.PurchLuxuryTax),
                   double(page.PurchOther)})
    if (v != 0) total += Cents(v);  // a line of 0 adds nothing (and total starts at +0)
  return Cents(total);
}

double Engine::PurchaseBalance(double price, double downPmt) const {
  return PurchaseBalance(price, downPmt, ShownTaxFeeTotal());
}

double Engine::PurchaseBalance(double price, double downPmt, double taxFeeTotal) const {
  // The amounts typed (or solved for) are taken as they are, so that a solved down payment
  // gives back its payment; the taxes and fees are the cents shown.
  return price - items.TradeAllowance + taxFeeTotal + items.TradePayoff - page.PurchRebate - downPmt;
}

}  // namespace qv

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

}  // namespace qv

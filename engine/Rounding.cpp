// The default security deposit and the two totals of the start-up cost items; and the
// powers of ten beyond the table of RoundNum, the program's one rounding operation (inline
// in Engine.h).
#include <cmath>

#include "engine/Engine.h"

namespace qv {

double rounding::PowerOfTenBeyondTable(int16_t digits) { return std::pow(10.0, digits); }

// The payment with tax the customer pays, in cents as it is shown (Cents), rounded up to
// the next multiple of 25 dollars (a negative payment rounds up too, toward zero). A payment
// of 450.0016 is $450.00 a month, so its deposit is $450, not $475.
double Engine::RoundSecurityDeposit() const {
  const double q = Cents(res.PaymentWT) / 25;
  const double whole = rounding::Floor(q);
  if (q != whole) return (whole + 1) * 25;
  return q * 25;
}

// The items the program computes are rounded to cents, the amounts the user types are not;
// trade equity and the lease rebate are credits.
void Engine::SumStartUps() {
  const PageItems& it = items;
  auto rn = [](double x) { return RoundNum(x, 2); };
  res.TotalStartUps.Cap = rn(it.FirstPayment.Cap) + it.Security.Cap + it.Registration.Cap + it.Title.Cap +
                          rn(it.STaxSumPmt.Cap) + rn(it.CapRedTax.Cap) + rn(it.PrePaidMileFee.Cap) +
                          rn(it.LuxuryTax.Cap) + it.DocumentFee.Cap + rn(it.RebateTax.Cap) - it.TradeEquity.Cap +
                          it.Acquisition.Cap - it.LeaseRebate.Cap + it.OtherFee.Cap + rn(it.STaxOnFeesTaxes.Cap);
  res.TotalStartUps.Cash = rn(it.FirstPayment.Cash) + it.Security.Cash + it.Registration.Cash + it.Title.Cash +
                           rn(it.STaxSumPmt.Cash) + rn(it.CapRedTax.Cash) + rn(it.PrePaidMileFee.Cash) +
                           rn(it.LuxuryTax.Cash) + it.DocumentFee.Cash + rn(it.RebateTax.Cash) - it.TradeEquity.Cash +
                           it.Acquisition.Cash - it.LeaseRebate.Cash + it.OtherFee.Cash +
                           rn(it.STaxOnFeesTaxes.Cash);
}

}  // namespace qv

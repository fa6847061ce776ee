// The annual rate a lease's payments come to: the rate at which the payments before tax,
// made at the start of each month, and the residual at the end of the term are worth the
// capitalised cost. Worked from the payment itself, so whatever the lease method charges
// (a luxury tax repaid without rent charge, an admin fee) is in it.
#include <cmath>

#include "engine/Engine.h"

namespace qv {

namespace {

// What the payments in advance and the residual are worth at the monthly rate r, less the
// cap: falls as the rate rises.
double Surplus(double r, double cap, double payment, double residual, double months) {
  const double v = 1 / (1 + r);
  const double vn = std::pow(v, months);
  // Payments at the start of months 1..n: 1 + v + ... + v^(n-1).
  const double annuity = std::fabs(r) < 1e-12 ? months : (1 - vn) / (1 - v);
  return payment * annuity + residual * vn - cap;
}

}  // namespace

double Engine::PaymentsAnnualRate() const {
  const double cap = res.CapCost, payment = res.PaymentNT, residual = page.Residual, months = page.Months;
  if (!(months > 0) || !std::isfinite(cap) || !std::isfinite(payment) || !std::isfinite(residual)) return 0;
  // Bisection between -50 % and 100 % a month: the rate is where the surplus changes sign.
  double lo = -0.5, hi = 1.0;
  const double atLo = Surplus(lo, cap, payment, residual, months);
  const double atHi = Surplus(hi, cap, payment, residual, months);
  if (!std::isfinite(atLo) || !std::isfinite(atHi) || atLo < 0 || atHi > 0) return 0;  // no such rate
  for (int k = 0; k < 200 && hi - lo > 1e-15; ++k) {
    const double mid = (lo + hi) / 2;
    (Surplus(mid, cap, payment, residual, months) > 0 ? lo : hi) = mid;
  }
  return 12 * (lo + hi) / 2;
}

}  // namespace qv

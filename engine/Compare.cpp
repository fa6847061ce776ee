// The lease / loan / cash comparison: cash at signing, initial cost, interest lost on money
// paid out and the total future cost of each way after the lease term, with their ratios;
// the loan as it is paid within the term and the purchase taxes and fees, in the cents every
// window and report shows; and the loan payment with odd days to the first payment and a
// balloon.
#include <cmath>

#include "engine/Engine.h"

namespace qv {

namespace {

double Finite(double v) { return std::isfinite(v) ? v : 0; }

}  // namespace

void Engine::CompareBlock() {
  CompareLoanAndCash();
  CompareLease();
}

// Each future cost is the sum of its lines in cents, the lines the details sheets show: the
// payments as the customer makes them (the count times the payment in cents), the interest
// those payments and the money paid at the start could have earned, and what is refunded,
// owed or recovered at the end. So a sheet adds up to its total as shown, and the main
// window, the sheets, the comparison and the reports show one figure.

void Engine::CompareLoanAndCash() {
  PageResults& r = res;

  // Loan.
  if (page.LoanMonths == 0) page.LoanMonths = page.Months;
  CalcSalesTax(r.PurchPrice - items.TradeAllowance);  // refreshes PurchSales and PurchLuxuryTax
  // Each tax and fee is money in cents: the total is the sum of the lines shown, and the
  // amount financed and the cash price are built from the same cents.
  r.TotalTaxFee = ShownTaxFeeTotal();
  r.LoanPrinciple = PurchaseBalance(r.PurchPrice, page.DownPmt, r.TotalTaxFee);
  r.PurPmnt = CalcLoanPayment(page.LoanRate, page.LoanMonths);
  r.PCashReqd = page.DownPmt;
  r.PInitCost = page.DownPmt + r.TotalTradeEquity;
  const double loanPayment = Cents(r.PurPmnt);
  r.PLIIC = LostInterestLump(r.PInitCost, page.InvestRate, page.Months);
  r.PLIPmt = LostInterestStream(loanPayment, page.InvestRate, page.Months, 0);
  if (page.EndLoan == 0) page.EndLoan = page.Residual;
  const double endLoan = Cents(page.EndLoan);
  // The loan as it is paid within the term: a loan that ends within it pays its balloon on
  // its own in its last month and owes nothing after it. (A loan shorter than the lease is
  // not compared over the term; its figure is kept as the sum of the term's months.)
  const LoanLines loan = LoanLinesOf(loanPayment);
  if (loan.TooShort)
    r.PurchFC = Cents(r.PInitCost) + PaymentsTotalOfCents(page.Months, loanPayment) + Cents(r.PLIIC) + Cents(r.PLIPmt) -
                endLoan + Cents(r.Payoff);
  else
    r.PurchFC = Cents(r.PInitCost) + loan.Payments + Cents(r.PLIIC) + Cents(r.PLIPmt) - endLoan + loan.Balance;

  // Cash.
  r.CCashReqd = PurchaseBalance(r.PurchPrice, 0, r.TotalTaxFee);
  r.CInitCost = r.CCashReqd + r.TotalTradeEquity;
  r.CLIIC = LostInterestLump(r.CInitCost, page.InvestRate, page.Months);
  r.CashFC = Cents(r.CInitCost) + Cents(r.CLIIC) - endLoan;
}

void Engine::CompareLease() {
  auto rn = [](double x) { return RoundNum(x, 2); };
  PageResults& r = res;
  const double leasePayment = Cents(r.PaymentWT);
  r.LCashReqd = rn(page.CapRd) + rn(r.TotalStartUps.Cash) + rn(items.TotalAdjust.Cash);
  r.LInitCost = r.LCashReqd + r.TotalTradeEquity;
  r.LLIIC = LostInterestLump(r.LInitCost, page.InvestRate, page.Months);
  r.LLIPmt = LostInterestStream(leasePayment, page.InvestRate, page.Months, 1);
  r.LeaseFC = Cents(r.LInitCost) + PaymentsTotalOfCents(page.Months - 1, leasePayment) + Cents(r.LLIIC) +
              Cents(r.LLIPmt) - Cents(items.Security.Cap + items.Security.Cash) + Cents(items.TotalEOLFees);

  if (r.CashFC != 0) {
    r.LeaseCashRatio = r.LeaseFC / r.CashFC;
    r.LoanCashRatio = r.PurchFC / r.CashFC;
  } else {
    r.LeaseCashRatio = 0.0;
    r.LoanCashRatio = 0.0;
  }
  r.LeaseLoanRatio = r.PurchFC != 0 ? Var(r.LeaseFC / r.PurchFC) : Var(0.0);
}

LoanLines Engine::ShownLoanLines() const { return LoanLinesOf(Cents(res.PurPmnt)); }

LoanLines Engine::LoanLinesOf(double payment) const {
  LoanLines l;
  l.TooShort = LoanTooShort();
  l.Payment = payment;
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
  // (A total of payments is already in cents.)
  const double payments = PaymentsTotalOfCents(l.Count, l.Payment);
  l.Payments = l.Balloon == 0 ? payments : Cents(payments + l.Balloon);
  return l;
}

double Engine::ShownTaxFeeTotal() const {
  double total = 0;
  // A line of 0 adds nothing (and the total starts at +0).
  const auto add = [&total](double v) {
    if (v != 0) total += Cents(v);
  };
  add(page.PurchRegistration);
  add(page.PurchTitle);
  add(page.PurchSales);
  add(page.PurchUseTax);
  add(page.PurchPropertyTax);
  add(page.PurchLuxuryTax);
  add(page.PurchOther);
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

double Engine::CalcLoanPayment(double rate, double months, bool* finite) {
  if (finite) *finite = true;
  // No loan term: no payment and nothing owed (a kept Payoff would belong to an earlier
  // calculation, possibly of another page).
  if (months == 0) {
    res.Payoff.Clear();
    return 0;
  }
  const double i = rate / 12;
  // Odd days: 30 days to the first payment leave the principal as it is. (The powers are
  // skipped where they are exactly 1: no odd days, no rate.)
  const int days = page.DaysToFirstPayment - 30;
  const double principal = days == 0 ? res.LoanPrinciple : res.LoanPrinciple * std::pow(1 + rate / 365, days);
  const bool balloon = page.Balloon != 0;
  const double g = i == 0 ? 1 : std::pow(1 + i, months);
  const bool zeroRate = i == 0 || g - 1 == 0;

  double payment;
  if (balloon && months == 1) {
    // One payment: the principal with its interest, the balloon owed beside it.
    payment = principal * (zeroRate ? 1 : 1 + i) - page.Balloon;
  } else if (zeroRate) {
    payment = balloon ? (principal - page.Balloon) / (months - 1) : principal / months;
  } else if (balloon) {
    // months - 1 level payments, the balloon in place of the last one.
    const double denominator = (g - 1) / i - 1;
    payment = denominator != 0 ? (principal * g - page.Balloon) / denominator : 0;
  } else {
    payment = principal * g * i / (g - 1);
  }
  if (finite) *finite = std::isfinite(payment);
  payment = Finite(payment);

  // The balance still owed after the lease term, when the loan runs that long.
  if (page.Months <= months) {
    double owed;
    if (zeroRate) {
      owed = principal - payment * page.Months;
    } else {
      const double gl = std::pow(1 + i, page.Months);
      owed = principal * gl - payment * (gl - 1) / i;
    }
    res.Payoff = Finite(owed);
  } else {
    res.Payoff.Clear();
  }
  return payment;
}

double Engine::LostInterestLump(double amount, double rate, double months) {
  if (rate == 0) return 0;  // no interest (the growth would be exactly 1)
  return Finite(amount * std::pow(1 + rate / 12, months) - amount);
}

double Engine::LostInterestStream(double payment, double rate, double months, int16_t inAdvance) {
  const double i = rate / 12;
  if (i == 0) return 0;
  double v;
  if (inAdvance == 1)
    v = payment * ((1 + i) * (std::pow(1 + i, months - 1) - 1) / i - (months - 1));
  else
    v = payment * ((std::pow(1 + i, months) - 1) / i - months);
  return Finite(v);
}

}  // namespace qv

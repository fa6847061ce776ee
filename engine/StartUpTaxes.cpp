// The start-up items whose amount the program derives (luxury tax, lease taxes, each
// item's own tax, trade equity, pre-paid miles and the excess-mileage fee), the rules by
// which a computed amount goes to the capitalised or the cash side, and the purchase sales
// tax of the loan and cash comparison.
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/Engine.h"
#include "engine/PageStore.h"

namespace qv {

namespace {

// A 0 / 1 setting read as 0 or 1 whatever a hand-edited settings file holds.
double Flag01(int16_t v) { return v != 0 ? 1 : 0; }

// An item that has no amount under the page as it stands: 0 on its side.
void ClearItem(StartUpItem& it, bool capitalised, bool byDefault) {
  it.Amount = 0;
  Engine::PlaceAmount(it, capitalised, byDefault);
}

// Miles over the allowance for the term; never negative.
double ExcessMiles(int32_t actualPerYear, int32_t allowedPerYear, double months) {
  const double excess = (static_cast<double>(actualPerYear) - allowedPerYear) * months / 12;
  return excess < 0 ? 0 : excess;
}

// The fee for the miles paid for in advance beyond the allowance.
double PrePaidMileFeeAmount(const PageRecord& p) {
  return ExcessMiles(p.PrePaidActualMiles, p.AllowedMiles, p.Months) * p.PrePaidCentsPerMile;
}

// A part that holds an amount, or the zero of minus sign that keeps a side: any part but a
// zero of plus sign.
bool HoldsSide(double part) { return std::bit_cast<uint64_t>(part) != 0; }

}  // namespace

bool Engine::SideOf(const StartUpItem& item, bool byDefault) {
  if (HoldsSide(item.Cap)) return true;
  if (HoldsSide(item.Cash)) return false;
  return byDefault;
}

void Engine::PlaceAmount(StartUpItem& it, bool capitalised, bool byDefault) {
  PlaceAmount(it, it.Amount, capitalised, byDefault);
}

void Engine::PlaceAmount(StartUpItem& it, double amount, bool capitalised, bool byDefault) {
  if (capitalised) {
    it.Cap = amount;
    it.Cash = 0;
  } else {
    it.Cash = amount;
    it.Cap = 0;
  }
  // An amount of 0 on the side the item would not take when empty: the side is kept as the
  // sign of that zero.
  if (amount == 0 && capitalised != byDefault) (capitalised ? it.Cap : it.Cash) = -0.0;
}

PlacementSides Engine::PlacementSidesOf(const PageItems& it, const TaxSetting& tax) {
  // An item is on the side its parts show (SideOf): the side that holds its amount, or the
  // side a zero of minus sign keeps; an item that shows none is on its default side: the
  // setting's for the luxury tax and the tax on the payments, cash for the others.
  PlacementSides s;
  // A capitalised first payment that the calculation could not capitalise (a payment below
  // 0) shows the payment on the cash side: its capitalised part, a zero of minus sign, says
  // where it is.
  s.firstPayment = HoldsSide(it.FirstPayment.Cap);
  // A deposit with both parts keeps its split; otherwise it is where it is, cash when empty.
  s.depositSplit = it.Security.Cap != 0 && it.Security.Cash != 0;
  s.deposit = !s.depositSplit && SideOf(it.Security, false);
  s.luxuryTax = SideOf(it.LuxuryTax, tax.LuxuryTaxCapCash != 0);
  s.sumPmtTax = SideOf(it.STaxSumPmt, tax.DefaultCapCash != 0);
  s.capRedTax = SideOf(it.CapRedTax, false);
  s.rebateTax = SideOf(it.RebateTax, false);
  s.feeTaxes = SideOf(it.STaxOnFeesTaxes, false);
  return s;
}

double Engine::SumOfTaxedPayments(bool method3) {
  const PageItems& it = items;
  double b = res.PurchPrice - page.CapRd + it.TotalAdjust.Cap + it.FirstPayment.Cap;
  if (it.Security.AlsoTax != 0) b += it.Security.Cap;
  if (it.Registration.AlsoTax != 0) b += it.Registration.Cap;
  if (it.Title.AlsoTax != 0) b += it.Title.Cap;
  if (it.DocumentFee.AlsoTax != 0) b += it.DocumentFee.Cap;
  if (method3 || it.CapRedTax.AlsoTax != 0) b += it.CapRedTax.Cap;
  if (method3 || it.RebateTax.AlsoTax != 0) b += it.RebateTax.Cap;
  if (it.LuxuryTax.AlsoTax != 0) b += it.LuxuryTax.Cap;
  if (it.TradeEquity.AlsoTax == 0) b -= it.TradeEquity.Cap;
  if (it.Acquisition.AlsoTax != 0) b += it.Acquisition.Cap;
  if (tax.AlsoTaxCapRedCash != 0) b -= it.LeaseRebate.Cap;
  if (it.PrePaidMileFee.AlsoTax != 0) b += it.PrePaidMileFee.Cap;
  if (it.OtherFee.AlsoTax != 0) b += it.OtherFee.Cap;
  b += it.STaxOnFeesTaxes.Cap;
  if (method3) b += it.STaxSumPmt.Cap;
  return RoundNum(CalcBasePayment(b, page.Residual, page.Factor, page.Factor2, page.Months), 2) * page.Months;
}

void Engine::CalcStartUpTaxes() {
  // Outside a settling the items are placed on the sides they now show.
  if (!settling) sides = PlacementSidesOf(items, tax);
  CalcStartUpTaxesOnSides();
}

void Engine::CalcStartUpTaxesOnSides() {
  PageItems& it = items;
  const double r = tax.LeaseTaxRate;
  const float method = tax.TaxMethod;
  sumPmtTaxUnbounded = false;

  // The lease tax on the sum of payments: no up-front item under method 0.
  const bool sumPmtDefault = tax.DefaultCapCash != 0;
  auto placeSumPmt = [&] {
    if (method == 0)
      ClearItem(it.STaxSumPmt, sides.sumPmtTax, sumPmtDefault);
    else
      PlaceAmount(it.STaxSumPmt, sides.sumPmtTax, sumPmtDefault);
  };

  // 1. Luxury tax on the price above the threshold (rate fraction in single precision).
  double over = res.PurchPrice - tax.LuxuryThreshold;
  if (over < 0) over = 0;
  it.LuxuryTax.Amount = over * static_cast<double>(tax.LuxuryTaxRate / 100.0f);
  if (it.LuxuryTax.ManualSplit == 0) PlaceAmount(it.LuxuryTax, sides.luxuryTax, tax.LuxuryTaxCapCash != 0);

  // 2. and 3. The sum of the payments on the capitalised amount whose payments carry the
  // lease tax: only methods 2 and 3 tax it. (Under the APR lease method the payment also
  // works out the money factor for that amount, which a caller outside the page
  // calculation reads; the page calculation works it out again for the cap cost.)
  const bool method3 = method == 3;
  double s = 0;
  if (method == 2 || method3 || page.LType == 3) s = SumOfTaxedPayments(method3);

  // 4. Lease tax by method; never below 0.
  double sumPmtTax = 0;
  if (method == 1) {
    if (it.TradeAllowance <= res.PurchPrice)
      sumPmtTax = (res.PurchPrice - it.TradeAllowance) * r / 100;
    else
      sumPmtTax = tax.ExclTradeFromLocal == 1 ? 0 : res.PurchPrice * r / 100;
  } else if (method == 2) {
    const bool capitalised = it.STaxSumPmt.ManualSplit == 0 ? sides.sumPmtTax : it.STaxSumPmt.Cap != 0;
    if (capitalised) {
      // The capitalised tax is itself part of the payments: S * r / (100 - r). At a rate of
      // 100 % or more that tax has no finite amount: the page takes the tax on the payments
      // without it, S * r / 100, and says so.
      const float divisor = 1.0f - tax.LeaseTaxRate / 100.0f;
      sumPmtTaxUnbounded = !(divisor > 0);
      sumPmtTax = divisor > 0 ? s / static_cast<double>(divisor) * r / 100 : s * r / 100;
    } else {
      sumPmtTax = s * r / 100;
    }
  } else if (method3) {
    // Sum of payments less the rent charge (of the previous calculation).
    sumPmtTax = (s - res.TotalRent) * r / 100;
  }
  if (!(sumPmtTax > 0)) sumPmtTax = 0;
  it.STaxSumPmt.Amount = sumPmtTax;
  if (it.STaxSumPmt.ManualSplit == 0) placeSumPmt();

  // 5. Tax on the cash cap reduction. An item split by hand keeps its parts, but its amount
  // is still this page's own, so that a split is judged against it (never against the
  // amount a page shown before left).
  if (it.CapRedTax.ManualSplit == 0) {
    if (tax.AlsoTaxCapRedCash == 0) {
      ClearItem(it.CapRedTax, sides.capRedTax, false);
    } else {
      it.CapRedTax.Amount = r * page.CapRd / 100;
      PlaceAmount(it.CapRedTax, sides.capRedTax, false);
    }
  } else {
    it.CapRedTax.Amount = tax.AlsoTaxCapRedCash == 0 ? 0 : r * page.CapRd / 100;
  }

  // 6. Tax on the factory-to-customer rebate.
  const double rebateTax =
      it.LeaseRebate.AlsoTax == 0
          ? 0
          : (Flag01(tax.AlsoTaxRebateCash) * it.LeaseRebate.Cash * r + r * it.LeaseRebate.Cap) / 100;
  if (it.RebateTax.ManualSplit == 0) {
    if (it.LeaseRebate.AlsoTax == 0) {
      ClearItem(it.RebateTax, sides.rebateTax, false);
    } else {
      it.RebateTax.Amount = rebateTax;
      PlaceAmount(it.RebateTax, sides.rebateTax, false);
    }
  } else {
    it.RebateTax.Amount = rebateTax;
  }

  // The trade equity and the pre-paid mileage fee are placed when the trade or the miles
  // change; their amounts are the page's own on every calculation.
  it.TradeEquity.Amount = it.TradeAllowance - it.TradePayoff;
  it.PrePaidMileFee.Amount = PrePaidMileFeeAmount(page);

  // 7. Each taxed item's own tax; under methods 2 and 3 the capitalised parts are already
  // taxed through the payments.
  const double k = (method != 2 && method != 3) ? 1 : 0;
  StartUpItem* const taxed[] = {&it.Security,    &it.Registration, &it.Title,      &it.DocumentFee,
                                &it.CapRedTax,   &it.RebateTax,    &it.LuxuryTax,  &it.TradeEquity,
                                &it.Acquisition, &it.PrePaidMileFee, &it.OtherFee};
  double feeTaxes = 0;
  for (StartUpItem* item : taxed) {
    item->Tax = item->AlsoTax != 0 ? (item->Cap * k + item->Cash) * r / 100 : 0;
    feeTaxes += item->Tax;
  }

  // 8. Tax on fees and taxes.
  it.STaxOnFeesTaxes.Amount = feeTaxes;
  if (it.STaxOnFeesTaxes.ManualSplit == 0) PlaceAmount(it.STaxOnFeesTaxes, sides.feeTaxes, false);

  // 9. Maximum lease tax: the tax on payments takes what the other taxes leave, not below 0.
  // A tax on the payments without end is over any maximum, and the maximum bounds it.
  const double others = (it.CapRedTax.Cap + it.CapRedTax.Cash) + (it.RebateTax.Cap + it.RebateTax.Cash) +
                        (it.STaxOnFeesTaxes.Cap + it.STaxOnFeesTaxes.Cash);
  const double total = (it.STaxSumPmt.Cap + it.STaxSumPmt.Cash) + others;
  if (tax.MaxTax > 0 && (total > tax.MaxTax || sumPmtTaxUnbounded)) {
    double capped = tax.MaxTax - others;
    if (!(capped > 0)) capped = 0;
    it.STaxSumPmt.Amount = capped;
    if (it.STaxSumPmt.ManualSplit == 0) placeSumPmt();
    sumPmtTaxUnbounded = false;
  }
}

double Engine::CalcSalesTax(double amount) {
  // Rate fractions in single precision.
  const double buyRate = static_cast<double>(tax.BuyTaxRate / 100.0f);
  const double localRate = static_cast<double>(tax.LocalTaxRate / 100.0f);
  const double state = amount < 0 ? 0 : amount * buyRate;
  double local;
  if (tax.ExclTradeFromLocal == 1)
    local = amount < 0 ? 0 : amount * localRate;
  else
    local = (amount + items.TradeAllowance) * localRate;  // the trade allowance is added back
  if (local > tax.MaxLocalTax && tax.MaxLocalTax != 0) local = tax.MaxLocalTax;
  double total = state + local;
  if (tax.MaxTax > 0 && total > tax.MaxTax) total = tax.MaxTax;
  if (page.PurchSalesOverride == 0) page.PurchSales = total;
  if (page.PurchLuxuryTaxOverride == 0) page.PurchLuxuryTax = items.LuxuryTax.Cap + items.LuxuryTax.Cash;
  return total;
}

void Engine::CalcTradeEquity() {
  StartUpItem& te = items.TradeEquity;
  te.Amount = items.TradeAllowance - items.TradePayoff;
  if (te.ManualSplit != 0) return;
  if (te.Cap == 0) {
    te.Cash = te.Amount;
  } else {
    te.Cap = te.Amount;
    te.Cash = 0;
  }
}

void Engine::PlaceTypedTradeEquity() {
  StartUpItem& te = items.TradeEquity;
  te.Amount = items.TradeAllowance - items.TradePayoff;
  // The difference of two amounts of three decimals need not be one.
  const double kept = KeptValue(te.Amount, StoredForm::ThreeDecimals);
  if (te.Cash != 0) {
    te.Cash = kept;
    te.Cap = 0;
  } else {
    te.Cap = kept;
    te.Cash = 0;
  }
}

void Engine::CalcMileageFees() {
  StartUpItem& fee = items.PrePaidMileFee;
  fee.Amount = PrePaidMileFeeAmount(page);
  // Cash unless the fee is already capitalised.
  if (fee.ManualSplit == 0) PlaceAmount(fee, SideOf(fee, false), false);

  items.EOLFees[1].Amount = ExcessMiles(page.EOLActualMiles, page.AllowedMiles, page.Months) * page.EOLCentsperMile;

  items.TotalEOLFees = 0;
  for (int n = 1; n <= 10; ++n) items.TotalEOLFees += items.EOLFees[n].Amount;

  SavePageItems();
}

}  // namespace qv

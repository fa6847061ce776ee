#include "reports/ReportFields.h"

#include <array>
#include <functional>
#include <unordered_map>

#include "engine/CostComparison.h"
#include "engine/MarginParts.h"
#include "engine/PaymentTable.h"
#include "engine/Runtime.h"

namespace qv::reports {

namespace {

constexpr const char* kMoney = "$#,###.00;($#,###.00); ";

struct Env {
  Engine& e;
  const CustomerRecord& c;
  const Date& today;
};

using Rule = std::function<std::string(const Env&)>;

std::string Money(double v) { return Format(v, kMoney); }

// The APR method's rate as the Lease view shows it.
constexpr const char* kFordAPR = "0.000%;; ";
constexpr const char* kFactor = ".0000000;; ";

std::string PaymentCapCaption(const Engine& e) {
  return e.res.Payment.LuxuryTax != 0 ? "Capitalized cost less the luxury tax repaid without rent charge"
                                      : "Adjusted capitalized cost";
}

struct Line {
  std::string caption, value;
};

// The two lines before the monthly rent charge, by lease method:
//   0 (constant yield): (cap + residual) x factor;
//   1: cap x factor;
//   2: cap x factor less residual x second factor, less the monthly depreciation;
//   3 (APR): (cap + residual) x the factor its APR gives.
std::array<Line, 2> RentLines(const Engine& e) {
  const PaymentLines l = e.ShownPaymentLines();
  const double residual = e.page.Residual;
  switch (e.page.LType) {
    case 1:
      return {{{"Capitalized cost", Money(l.Cap)}, {"Times the money factor", Format(l.Factor, kFactor)}}};
    case 2:
      return {{{"Capitalized cost x " + Format(l.Factor, kFactor) + " less residual x " +
                    Format(e.page.Factor2, kFactor),
                Money(l.MethodPayment)},
               {"Less the monthly depreciation", Money(l.Depreciation)}}};
    case 3:
      return {{{"Capitalized cost plus residual", Money(l.Cap + residual)},
               {"Times the money factor of the " + Format(e.page.FordAPR, kFordAPR) + " APR",
                Format(l.Factor, kFactor)}}};
    default:
      return {{{"Capitalized cost plus residual", Money(l.Cap + residual)},
               {"Times the money factor", Format(l.Factor, kFactor)}}};
  }
}

// The money-pattern rule of a value read from the engine.
template <class F>
Rule MoneyOf(F get) {
  return [get](const Env& env) { return Money(get(env.e)); };
}
template <class F>
Rule PatternOf(const char* pattern, F get) {
  return [get, pattern](const Env& env) { return Format(get(env.e), pattern); };
}
template <class F>
Rule GeneralOf(F get) {
  return [get](const Env& env) { return GeneralNumber(static_cast<double>(get(env.e))); };
}

// A figure of the loan's comparison over the lease term: N/A when the loan is shorter than
// the lease.
template <class F>
Rule LoanComparedOf(const char* pattern, F get) {
  return [get, pattern](const Env& env) {
    return env.e.LoanTooShort() ? std::string(kNotApplicable) : Format(get(env.e), pattern);
  };
}

// Dollars as cents, without the binary noise of the product (0.2 x 100 is 20).
double InCents(double dollars) { return Engine::RoundNum(dollars * 100, 6); }

using Table = std::unordered_map<std::string, Rule>;

void AddStartUpItem(Table& t, const std::string& stem, StartUpItem PageItems::*item, bool withTotal = true) {
  t[stem + ".Cap"] = MoneyOf([item](const Engine& e) { return (e.items.*item).Cap; });
  t[stem + ".Cash"] = MoneyOf([item](const Engine& e) { return (e.items.*item).Cash; });
  if (withTotal)
    t[stem + ".Total"] = MoneyOf([item](const Engine& e) { return (e.items.*item).Cap + (e.items.*item).Cash; });
}

Table BuildTable() {
  Table t;
  // ---- page fields and results, money pattern
  t["PaymentNT"] = MoneyOf([](const Engine& e) { return e.res.PaymentNT; });
  t["PaymentWT"] = MoneyOf([](const Engine& e) { return e.res.PaymentWT; });
  t["Margin"] = MoneyOf([](const Engine& e) { return e.page.Margin; });
  t["PurchPrice"] = MoneyOf([](const Engine& e) { return e.res.PurchPrice; });
  t["CapCost"] = MoneyOf([](const Engine& e) { return e.res.CapCost; });
  t["GrossCapCost"] = MoneyOf([](const Engine& e) { return e.res.GrossCapCost; });
  t["MSRP"] = MoneyOf([](const Engine& e) { return e.res.MSRP; });
  t["Residual"] = MoneyOf([](const Engine& e) { return e.page.Residual; });
  t["BaseInv"] = MoneyOf([](const Engine& e) { return e.page.BaseInv; });
  t["BaseMSRP"] = MoneyOf([](const Engine& e) { return e.page.BaseMSRP; });
  t["Dest"] = MoneyOf([](const Engine& e) { return e.page.Dest; });
  t["CapRd"] = MoneyOf([](const Engine& e) { return e.page.CapRd; });
  t["DownPmt"] = MoneyOf([](const Engine& e) { return e.page.DownPmt; });
  t["EndLoan"] = MoneyOf([](const Engine& e) { return e.page.EndLoan; });
  t["Balloon"] = MoneyOf([](const Engine& e) { return e.page.Balloon; });
  t["Profit"] = MoneyOf([](const Engine& e) { return e.page.Profit; });
  t["Advertising"] = MoneyOf([](const Engine& e) { return e.page.Advertising; });
  t["Incentive"] = MoneyOf([](const Engine& e) { return e.page.Incentive; });
  t["Holdback"] = MoneyOf([](const Engine& e) { return e.page.Holdback; });
  // Whatever of the margin the other parts leave: the printed parts add up to the margin.
  t["Other"] = MoneyOf([](const Engine& e) { return MarginOther(e.page); });
  t["PurchRebate"] = MoneyOf([](const Engine& e) { return double(e.page.PurchRebate); });
  t["PurchRegistration"] = MoneyOf([](const Engine& e) { return double(e.page.PurchRegistration); });
  t["PurchTitle"] = MoneyOf([](const Engine& e) { return double(e.page.PurchTitle); });
  t["PurchSales"] = MoneyOf([](const Engine& e) { return double(e.page.PurchSales); });
  t["PurchLuxuryTax"] = MoneyOf([](const Engine& e) { return double(e.page.PurchLuxuryTax); });
  t["PurchOther"] = MoneyOf([](const Engine& e) { return double(e.page.PurchOther); });
  t["PurchUseTax"] = MoneyOf([](const Engine& e) { return double(e.page.PurchUseTax); });
  t["PurchPropertyTax"] = MoneyOf([](const Engine& e) { return double(e.page.PurchPropertyTax); });
  t["TotalTaxFee"] = MoneyOf([](const Engine& e) { return e.res.TotalTaxFee; });
  t["TradePayoff"] = MoneyOf([](const Engine& e) { return e.items.TradePayoff; });
  t["TradeAllowance"] = MoneyOf([](const Engine& e) { return e.items.TradeAllowance; });
  t["TotalTradeEquity"] = MoneyOf([](const Engine& e) { return e.res.TotalTradeEquity; });

  // ---- lease / loan / cash comparison
  t["LeaseFC"] = MoneyOf([](const Engine& e) { return e.res.LeaseFC; });
  t["LLIIC"] = MoneyOf([](const Engine& e) { return e.res.LLIIC; });
  t["LLIPmt"] = MoneyOf([](const Engine& e) { return e.res.LLIPmt; });
  t["LCashReqd"] = MoneyOf([](const Engine& e) { return e.res.LCashReqd; });
  // The loan's future cost, the interest its payments over the term could have earned and
  // the ratios that use the future cost do not apply to a loan shorter than the lease: N/A,
  // as the main window shows them.
  t["PurchFC"] = LoanComparedOf(kMoney, [](const Engine& e) { return e.res.PurchFC; });
  t["PLIIC"] = MoneyOf([](const Engine& e) { return e.res.PLIIC; });
  t["PLIPmt"] = LoanComparedOf(kMoney, [](const Engine& e) { return e.res.PLIPmt; });
  t["PurPmnt"] = MoneyOf([](const Engine& e) { return e.res.PurPmnt; });
  t["PCashReqd"] = MoneyOf([](const Engine& e) { return e.res.PCashReqd; });
  t["PInitCost"] = MoneyOf([](const Engine& e) { return e.res.PInitCost; });
  t["LoanPrinciple"] = MoneyOf([](const Engine& e) { return e.res.LoanPrinciple; });
  // What the loan still owes after the lease term: nothing once it has ended within it.
  t["Payoff"] = MoneyOf([](const Engine& e) { return e.ShownLoanLines().Balance; });
  t["CashFC"] = MoneyOf([](const Engine& e) { return e.res.CashFC; });
  t["CLIIC"] = MoneyOf([](const Engine& e) { return e.res.CLIIC; });
  t["CCashReqd"] = MoneyOf([](const Engine& e) { return e.res.CCashReqd; });
  t["CInitCost"] = MoneyOf([](const Engine& e) { return e.res.CInitCost; });
  t["LInitCost"] = MoneyOf([](const Engine& e) { return e.res.LInitCost; });
  t["LeaseCashRatio"] = PatternOf("#.00", [](const Engine& e) { return double(e.res.LeaseCashRatio); });
  t["LeaseLoanRatio"] = LoanComparedOf("#.00", [](const Engine& e) { return double(e.res.LeaseLoanRatio); });
  t["LoanCashRatio"] = LoanComparedOf("#.00", [](const Engine& e) { return double(e.res.LoanCashRatio); });

  // ---- page values with their own pattern
  t["Months"] = PatternOf("##.0;; ", [](const Engine& e) { return e.page.Months; });
  // The factor the rent was charged at (under the APR method the page's factor holds the
  // effective factor, admin fee included, once the page is shown).
  t["Factor"] = PatternOf(kFactor, [](const Engine& e) { return e.res.Payment.Factor; });
  // What that factor is: under the APR method the factor its APR gives, before the admin fee
  // (the comparison and the payment tables show the factor with the fee as the money factor).
  t["Factor.Caption"] = [](const Env& env) {
    return env.e.page.LType == 3 ? "Money factor of the " + Format(env.e.page.FordAPR, kFordAPR) + " APR, before the admin fee"
                                 : std::string("Money factor");
  };
  t["ResPerc"] = PatternOf("##.0%;; ", [](const Engine& e) { return double(e.res.ResPerc); });
  t["LoanRate"] = PatternOf("##.00%;; ", [](const Engine& e) { return e.page.LoanRate; });
  t["InvestRate"] = PatternOf("##.00%;; ", [](const Engine& e) { return e.page.InvestRate; });
  t["CashMonths"] = PatternOf("#.00;; ", [](const Engine& e) { return e.page.CashMonths; });
  t["LoanMonths"] = PatternOf("#.00;; ", [](const Engine& e) { return e.page.LoanMonths; });
  t["MarginPerc"] = PatternOf("0.00%", [](const Engine& e) { return e.res.MarginPerc; });
  t["APR"] = [](const Env& env) {
    Engine& e = env.e;
    double factor = e.page.Factor;  // the rate search may change the factor it is given
    return Format(e.APRFromFactor(e.res.CapCost, e.page.Residual, factor, e.page.Months), "##.00%");
  };
  // The rate the payments before tax come to: in advance each month, with the residual at
  // the end, worth the cap cost.
  t["PaymentsRate"] = PatternOf("##.00%", [](const Engine& e) { return e.PaymentsAnnualRate(); });
  t["CarName"] = [](const Env& env) { return env.e.page.CarName; };
  t["Memo"] = [](const Env& env) { return env.e.page.Memo; };
  t["Pagenum"] = GeneralOf([](const Engine& e) { return e.CurrentPage; });
  t["LType"] = GeneralOf([](const Engine& e) { return e.page.LType; });
  t["CustomerID"] = GeneralOf([](const Engine& e) { return e.page.CustomerID; });

  // ---- computed lease figures
  // The parts of the payment are those the page calculation recorded, in the cents a
  // breakdown shows: depreciation, rent charge, a luxury tax repaid without rent charge, the
  // admin fee and the tax add up to the payment without and with tax. The cap and factor are
  // those the rent was charged on and at (less a luxury tax repaid without rent charge; the
  // APR method's factor is the one its APR gives), so each line's arithmetic holds as printed.
  // Totals of payments are the count times the payment in cents, as the customer pays them.
  t["PaymentTax"] = [](const Env& env) {
    const Engine& e = env.e;
    return e.tax.TaxMethod == 0 ? Money(e.ShownPaymentLines().Tax) : std::string("N/A");
  };
  t["SumLeasePayments"] = MoneyOf([](const Engine& e) { return e.ShownPaymentLines().TotalPayments; });
  t["SumRemLsePmts"] = MoneyOf([](const Engine& e) { return e.ShownPaymentLines().RemainingPayments; });
  // The loan's payments within the lease term as it has them: a loan shorter than the lease
  // its own payments, a balloon paid within the term with them.
  t["SumLoanPmts"] = MoneyOf([](const Engine& e) { return e.ShownLoanLines().Payments; });
  t["SumLoanPmts.Caption"] = [](const Env& env) { return LoanPaymentsText(env.e.ShownLoanLines()); };
  t["TotalRent"] = MoneyOf([](const Engine& e) { return e.ShownPaymentLines().TotalRent; });
  t["Depreciation"] = MoneyOf([](const Engine& e) { return e.res.Payment.Cap - e.page.Residual; });
  // With no term there is no monthly share: the zero section (a blank).
  t["MonthlyDepreciation"] = MoneyOf([](const Engine& e) { return e.ShownPaymentLines().Depreciation; });
  t["Cap+Residual"] = MoneyOf([](const Engine& e) { return e.res.Payment.Cap + e.page.Residual; });
  t["MonthlyRentChg"] = MoneyOf([](const Engine& e) { return e.ShownPaymentLines().RentCharge; });
  t["MonthlyLuxuryTax"] = MoneyOf([](const Engine& e) { return e.ShownPaymentLines().LuxuryTax; });
  t["TotalTaxable"] = MoneyOf([](const Engine& e) { return e.res.PurchPrice - e.items.TradeAllowance; });
  t["Ford APR"] = [](const Env& env) {
    return env.e.page.LType == 3 ? Format(env.e.page.FordAPR, kFordAPR) : std::string("N/A");
  };
  t["FordAdminFee"] = [](const Env& env) {
    const Engine& e = env.e;
    return e.page.LType == 3 ? Money(e.ShownPaymentLines().AdminFee) : std::string("N/A");
  };
  // The cap the payment was worked on, and the lines by which the page's lease method comes
  // to its rent charge (each with its caption).
  t["PaymentCap"] = MoneyOf([](const Engine& e) { return e.res.Payment.Cap; });
  t["PaymentCap.Caption"] = [](const Env& env) { return PaymentCapCaption(env.e); };
  t["RentLine1"] = [](const Env& env) { return RentLines(env.e)[0].value; };
  t["RentLine1.Caption"] = [](const Env& env) { return RentLines(env.e)[0].caption; };
  t["RentLine2"] = [](const Env& env) { return RentLines(env.e)[1].value; };
  t["RentLine2.Caption"] = [](const Env& env) { return RentLines(env.e)[1].caption; };

  // ---- start-up cost items
  AddStartUpItem(t, "FirstPayment", &PageItems::FirstPayment);
  AddStartUpItem(t, "Security", &PageItems::Security);
  AddStartUpItem(t, "Registration", &PageItems::Registration);
  AddStartUpItem(t, "TitleFee", &PageItems::Title);
  AddStartUpItem(t, "DocumentFee", &PageItems::DocumentFee);
  AddStartUpItem(t, "STaxSumPmt", &PageItems::STaxSumPmt);
  // What the up-front lease tax is charged on under the setting's method.
  t["STaxSumPmt.Caption"] = [](const Env& env) {
    return std::string(env.e.tax.TaxMethod == 1 ? "Tax on the purchase price" : "Tax on the sum of payments");
  };
  AddStartUpItem(t, "CapRedTax", &PageItems::CapRedTax);
  AddStartUpItem(t, "RebateTax", &PageItems::RebateTax);
  AddStartUpItem(t, "LuxuryTax", &PageItems::LuxuryTax);
  AddStartUpItem(t, "Acquisition", &PageItems::Acquisition);
  AddStartUpItem(t, "LeaseRebate", &PageItems::LeaseRebate);
  AddStartUpItem(t, "PrePaidMileFee", &PageItems::PrePaidMileFee);
  AddStartUpItem(t, "OtherFee", &PageItems::OtherFee);
  AddStartUpItem(t, "STaxOnFeesTaxes", &PageItems::STaxOnFeesTaxes);
  AddStartUpItem(t, "TradeEquity", &PageItems::TradeEquity, false);
  t["TotalStartUps.Cap"] = MoneyOf([](const Engine& e) { return e.res.TotalStartUps.Cap; });
  t["TotalStartUps.Cash"] = MoneyOf([](const Engine& e) { return e.res.TotalStartUps.Cash; });
  t["TotalStartUps.Total"] =
      MoneyOf([](const Engine& e) { return e.res.TotalStartUps.Cap + e.res.TotalStartUps.Cash; });
  t["TotalStartUpsCapNTE"] =
      MoneyOf([](const Engine& e) { return e.res.TotalStartUps.Cap + e.items.TradeEquity.Cap; });
  t["STartupsCashWOtrade"] =
      MoneyOf([](const Engine& e) { return e.res.TotalStartUps.Cash + e.items.TradeEquity.Cash; });

  // ---- adjustments and end-of-lease fees
  t["TotalAdjust.Cap"] = MoneyOf([](const Engine& e) { return e.items.TotalAdjust.Cap; });
  t["TotalAdjust.Cash"] = MoneyOf([](const Engine& e) { return e.items.TotalAdjust.Cash; });
  t["TotalAdjust.Total"] = MoneyOf([](const Engine& e) { return e.items.TotalAdjust.Cap + e.items.TotalAdjust.Cash; });
  t["TotalEOLFees"] = MoneyOf([](const Engine& e) { return e.items.TotalEOLFees; });

  // ---- mileage
  t["AllowedMiles"] = GeneralOf([](const Engine& e) { return e.page.AllowedMiles; });
  t["AllowedMilesTotal"] = GeneralOf([](const Engine& e) { return e.page.AllowedMiles * e.page.Months / 12; });
  t["Years"] = PatternOf("#.0", [](const Engine& e) { return e.page.Months / 12; });
  t["PrePaidAdditionalMiles"] = [](const Env& env) {
    const PageRecord& p = env.e.page;
    if (p.PrePaidActualMiles > p.AllowedMiles)
      return GeneralNumber((static_cast<double>(p.PrePaidActualMiles) - p.AllowedMiles) / 12 * p.Months);
    return std::string("0");
  };
  t["TotalMiles"] = GeneralOf([](const Engine& e) {
    const PageRecord& p = e.page;
    return p.PrePaidActualMiles > p.AllowedMiles ? static_cast<double>(p.PrePaidActualMiles) / 12 * p.Months
                                                 : static_cast<double>(p.AllowedMiles) / 12 * p.Months;
  });
  // The page keeps the charge per mile in dollars (0.20 is twenty cents); the fields print it
  // in the cents their names and labels say.
  t["PrePaidCentsPerMile"] = GeneralOf([](const Engine& e) { return InCents(e.page.PrePaidCentsPerMile); });
  t["EOLActualMiles"] = GeneralOf([](const Engine& e) { return e.page.EOLActualMiles; });
  t["EOLCentsPerMile"] = GeneralOf([](const Engine& e) { return InCents(e.page.EOLCentsperMile); });

  // ---- payment tables window columns A, B, C, D (column sets 1 to 4); a set the table
  // does not use prints nothing
  const char* const cols[] = {"A", "B", "C", "D"};
  for (int i = 1; i <= 4; ++i) {
    const std::string c = cols[i - 1];
    auto inUse = [i](const Env& env) { return TableSetInUse(env.e, i); };
    const Rule months = PatternOf("#.00", [i](const Engine& e) { return double(e.TableMonths[i]); });
    const Rule factor = PatternOf(".000000", [i](const Engine& e) { return double(e.TableFactors[i]); });
    const Rule residual = MoneyOf([i](const Engine& e) { return double(e.TableResiduals[i]); });
    t["MonthsCol" + c] = [=](const Env& env) { return inUse(env) ? months(env) : std::string(); };
    t["FactorCol" + c] = [=](const Env& env) { return inUse(env) ? factor(env) : std::string(); };
    t["ResCol" + c] = [=](const Env& env) { return inUse(env) ? residual(env) : std::string(); };
  }

  // ---- customer
  t["Name"] = [](const Env& env) { return env.c.Name; };
  t["Address"] = [](const Env& env) { return env.c.Address; };
  t["City"] = [](const Env& env) { return env.c.City; };
  t["State"] = [](const Env& env) { return env.c.State; };
  t["Zip"] = [](const Env& env) { return env.c.Zip; };
  t["HomePhone"] = [](const Env& env) { return env.c.HomePhone; };
  t["DayPhone"] = [](const Env& env) { return env.c.DayPhone; };
  t["Fax"] = [](const Env& env) { return env.c.Fax; };
  t["Notes"] = [](const Env& env) { return env.c.Notes; };
  t["ContactDate"] = [](const Env& env) { return env.c.ContactDate; };

  // ---- date
  t["Date"] = [](const Env& env) { return FormatDateLong(env.today); };
  return t;
}

const Table& FieldTable() {
  static const Table t = BuildTable();
  return t;
}

}  // namespace

std::string ReportFieldValue(const ReportContext& ctx, std::string_view name, const CustomerRecord& customer) {
  const Table& t = FieldTable();
  const auto it = t.find(std::string(name));
  if (it == t.end()) return {};
  const Date today = ctx.today ? *ctx.today : Today();
  return it->second(Env{ctx.e, customer, today});
}

std::string ReportFieldValue(const ReportContext& ctx, std::string_view name) {
  return ReportFieldValue(ctx, name, AttachedCustomer(ctx));
}

CustomerRecord AttachedCustomer(const ReportContext& ctx) {
  const int32_t id = ctx.e.page.CustomerID;
  if (id == 0) return {};
  const CustomerList* list = ctx.sources.customers ? ctx.sources.customers() : nullptr;
  if (list) return list->Lookup(id).value_or(CustomerRecord{});
  // The customer window is not loaded: read the list from its file.
  CustomerList fromFile;
  std::string error;
  if (fromFile.Load(ctx.e.AppFolder, error) != CustomerList::LoadResult::Loaded) return {};
  return fromFile.Lookup(id).value_or(CustomerRecord{});
}

bool IsReportFieldName(std::string_view name) { return FieldTable().count(std::string(name)) != 0; }

std::vector<std::string> ReportFieldNames() {
  std::vector<std::string> out;
  for (const auto& [k, v] : FieldTable()) out.push_back(k);
  return out;
}

}  // namespace qv::reports

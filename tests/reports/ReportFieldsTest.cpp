// The single-value report fields: each name's value and pattern, the computed figures, the
// start-up items, mileage, payment-table columns, the attached customer and the date. The
// expected texts are worked out by hand from the values set in each case.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include <unistd.h>

#include "reports/ReportFields.h"
#include "reports/SampleDeal.h"

namespace qv::reports {
namespace {

struct FieldCase {
  const char* name;
  std::function<void(Engine&)> set;
  const char* expected;
};

class ReportFieldsTest : public ::testing::Test {
 protected:
  std::string Value(const char* name) { return ReportFieldValue(ctx, name, customer); }
  Engine e;
  ReportContext ctx{e};
  CustomerRecord customer;
};

TEST_F(ReportFieldsTest, ValuesAndTheirPatterns) {
  const FieldCase cases[] = {
      {"PaymentNT", [](Engine& e) { e.res.PaymentNT = 347.638889; }, "$347.64"},
      {"PaymentWT", [](Engine& e) { e.res.PaymentWT = 1234567.891; }, "$1,234,567.89"},
      {"Margin", [](Engine& e) { e.page.Margin = -123.45; }, "($123.45)"},
      {"Margin", [](Engine& e) { e.page.Margin = 0; }, " "},
      {"CapCost", [](Engine& e) { e.res.CapCost = 21500; }, "$21,500.00"},
      {"MSRP", [](Engine& e) { e.res.MSRP = 0.5; }, "$.50"},
      {"PurchRebate", [](Engine& e) { e.page.PurchRebate = 750; }, "$750.00"},
      {"PurchRebate", [](Engine& e) { e.page.PurchRebate.Clear(); }, " "},
      // The balance after the lease term of a loan that runs past it.
      {"Payoff", [](Engine& e) { e.page.Months = 36; e.page.LoanMonths = 48; e.res.Payoff = 9876.5; }, "$9,876.50"},
      // A loan paid off by its last payment: a balance of -7E-12 is no balance.
      {"Payoff", [](Engine& e) { e.page.Months = 36; e.page.LoanMonths = 48; e.res.Payoff = -7e-12; }, " "},
      {"TradeAllowance", [](Engine& e) { e.items.TradeAllowance = 4000; }, "$4,000.00"},
      {"LeaseCashRatio", [](Engine& e) { e.res.LeaseCashRatio = 1.284; }, "1.28"},
      {"LoanCashRatio", [](Engine& e) { e.res.LoanCashRatio = 0.5; }, ".50"},
      {"Months", [](Engine& e) { e.page.Months = 36; }, "36.0"},
      {"Months", [](Engine& e) { e.page.Months = 0; }, " "},
      // The factor the rent was charged at.
      {"Factor", [](Engine& e) { e.res.Payment.Factor = 0.0025; }, ".0025000"},
      {"ResPerc", [](Engine& e) { e.res.ResPerc = 12000.0 / 22500.0; }, "53.3%"},
      {"LoanRate", [](Engine& e) { e.page.LoanRate = 0.0725; }, "7.25%"},
      {"InvestRate", [](Engine& e) { e.page.InvestRate = 0; }, " "},
      {"LoanMonths", [](Engine& e) { e.page.LoanMonths = 48; }, "48.00"},
      {"CashMonths", [](Engine& e) { e.page.CashMonths = -1.5; }, "-1.50"},
      {"MarginPerc", [](Engine& e) { e.res.MarginPerc = 1000.0 / 20500.0; }, "4.88%"},
      {"MarginPerc", [](Engine& e) { e.res.MarginPerc = 0; }, "0.00%"},
      {"CarName", [](Engine& e) { e.page.CarName = "2026 Corvane Stratos"; }, "2026 Corvane Stratos"},
      {"Memo", [](Engine& e) { e.page.Memo = "Call back [Memo]"; }, "Call back [Memo]"},
      {"Pagenum", [](Engine& e) { e.CurrentPage = 3; }, "3"},
      {"LType", [](Engine& e) { e.page.LType = 2; }, "2"},
      {"CustomerID", [](Engine& e) { e.page.CustomerID = 17; }, "17"},
      // Computed lease figures.
      {"PaymentTax", [](Engine& e) { e.tax.TaxMethod = 0; e.res.PaymentNT = 300; e.res.PaymentWT = 318; }, "$18.00"},
      {"PaymentTax", [](Engine& e) { e.tax.TaxMethod = 2; e.res.PaymentNT = 300; e.res.PaymentWT = 318; }, "N/A"},
      // Totals of payments are the count times the payment the customer pays, in cents:
      // 36 x 368.50 and 35 x 368.50, 24 x 500.25, 36 x 1088.76.
      {"SumLeasePayments", [](Engine& e) { e.page.Months = 36; e.res.PaymentWT = 368.497222; }, "$13,266.00"},
      {"SumRemLsePmts", [](Engine& e) { e.page.Months = 36; e.res.PaymentWT = 368.497222; }, "$12,897.50"},
      {"SumLoanPmts", [](Engine& e) { e.page.Months = 24; e.res.PurPmnt = 500.25; }, "$12,006.00"},
      {"SumLoanPmts", [](Engine& e) { e.page.Months = 36; e.res.PurPmnt = 1088.759245; }, "$39,195.36"},
      // The total rent: 36 x the rent charge shown, 347.64 - 263.89 = 83.75.
      {"TotalRent",
       [](Engine& e) {
         e.page.Months = 36;
         e.res.Payment.Depreciation = 9500.0 / 36;
         e.res.PaymentNT = 9500.0 / 36 + 33500 * 0.0025;
       },
       "$3,015.00"},
      // The depreciation of the cap the payment was worked on.
      {"Depreciation", [](Engine& e) { e.res.Payment.Cap = 21500; e.page.Residual = 12000; }, "$9,500.00"},
      // The payment's parts are those the calculation recorded, in cents that add up to the
      // payment: 9500 / 36 = 263.89 of depreciation, the rest of 347.64 (83.75) rent charge.
      {"MonthlyDepreciation", [](Engine& e) { e.res.Payment.Depreciation = 9500.0 / 36; }, "$263.89"},
      {"MonthlyDepreciation", [](Engine& e) { e.res.CapCost = 21500; e.page.Residual = 12000; e.page.Months = 0; },
       " "},
      {"Cap+Residual", [](Engine& e) { e.res.Payment.Cap = 21500; e.page.Residual = 12000; }, "$33,500.00"},
      {"MonthlyRentChg",
       [](Engine& e) {
         e.res.Payment.Depreciation = 9500.0 / 36;
         e.res.Payment.RentCharge = 33500 * 0.0025;
         e.res.PaymentNT = 9500.0 / 36 + 33500 * 0.0025;
       },
       "$83.75"},
      // 1200 of luxury tax over 39 months without rent charge; none on a page without it.
      {"MonthlyLuxuryTax", [](Engine& e) { e.res.Payment.LuxuryTax = 1200.0 / 39; }, "$30.77"},
      {"MonthlyLuxuryTax", [](Engine&) {}, " "},
      // 365.805556 and 387.753889 show as 365.81 and 387.75: the tax line is 21.94, so the
      // lines add up to the payment shown.
      {"PaymentTax", [](Engine& e) { e.tax.TaxMethod = 0; e.res.PaymentNT = 365.805556; e.res.PaymentWT = 387.753889; },
       "$21.94"},
      {"TotalTaxable", [](Engine& e) { e.res.PurchPrice = 21500; e.items.TradeAllowance = 3000; }, "$18,500.00"},
      // A rate, as the Lease view shows it.
      {"Ford APR", [](Engine& e) { e.page.LType = 3; e.page.FordAPR = 0.059; }, "5.900%"},
      {"Ford APR", [](Engine& e) { e.page.LType = 0; e.page.FordAPR = 0.059; }, "N/A"},
      {"FordAdminFee", [](Engine& e) { e.page.LType = 3; e.res.Payment.AdminFee = 21500 * 0.0001; }, "$2.15"},
      {"FordAdminFee", [](Engine& e) { e.page.LType = 1; }, "N/A"},
      // Start-up items and totals.
      {"FirstPayment.Cash", [](Engine& e) { e.items.FirstPayment.Cash = 368.5; }, "$368.50"},
      {"TitleFee.Cap", [](Engine& e) { e.items.Title.Cap = 15; }, "$15.00"},
      {"Security.Total", [](Engine& e) { e.items.Security = {100, 275}; }, "$375.00"},
      {"STaxOnFeesTaxes.Total", [](Engine& e) { e.items.STaxOnFeesTaxes = {1.25, 2.5}; }, "$3.75"},
      {"TradeEquity.Cash", [](Engine& e) { e.items.TradeEquity.Cash = 1200; }, "$1,200.00"},
      {"TradeEquity.Total", [](Engine& e) { e.items.TradeEquity = {1, 2}; }, ""},
      {"TotalStartUps.Total", [](Engine& e) { e.res.TotalStartUps = {100, 743.5}; }, "$843.50"},
      {"TotalStartUpsCapNTE", [](Engine& e) { e.res.TotalStartUps.Cap = 100; e.items.TradeEquity.Cap = 50; },
       "$150.00"},
      {"STartupsCashWOtrade", [](Engine& e) { e.res.TotalStartUps.Cash = 743.5; e.items.TradeEquity.Cash = 1000; },
       "$1,743.50"},
      {"TotalAdjust.Total", [](Engine& e) { e.items.TotalAdjust = {300, 250}; }, "$550.00"},
      {"TotalEOLFees", [](Engine& e) { e.items.TotalEOLFees = 395; }, "$395.00"},
      // Mileage.
      {"AllowedMiles", [](Engine& e) { e.page.AllowedMiles = 12000; }, "12000"},
      {"AllowedMilesTotal", [](Engine& e) { e.page.AllowedMiles = 12000; e.page.Months = 39; }, "39000"},
      {"Years", [](Engine& e) { e.page.Months = 30; }, "2.5"},
      {"PrePaidAdditionalMiles",
       [](Engine& e) { e.page.PrePaidActualMiles = 15000; e.page.AllowedMiles = 12000; e.page.Months = 36; }, "9000"},
      {"PrePaidAdditionalMiles",
       [](Engine& e) { e.page.PrePaidActualMiles = 12000; e.page.AllowedMiles = 12000; e.page.Months = 36; }, "0"},
      {"TotalMiles", [](Engine& e) { e.page.PrePaidActualMiles = 10000; e.page.AllowedMiles = 12000; e.page.Months = 24; },
       "24000"},
      {"TotalMiles", [](Engine& e) { e.page.PrePaidActualMiles = 15000; e.page.AllowedMiles = 12000; e.page.Months = 24; },
       "30000"},
      // The page keeps dollars a mile; the fields print the cents their names say: $.12 is
      // 12 cents, $.20 is 20, $.155 is 15.5.
      {"PrePaidCentsPerMile", [](Engine& e) { e.page.PrePaidCentsPerMile = 0.12; }, "12"},
      {"EOLCentsPerMile", [](Engine& e) { e.page.EOLCentsperMile = 0.2; }, "20"},
      {"EOLCentsPerMile", [](Engine& e) { e.page.EOLCentsperMile = 0.155; }, "15.5"},
      // Payment tables window columns.
      // Payment tables window columns: a set is in use when its months and residual are
      // both set; a set not in use prints nothing.
      {"MonthsColB", [](Engine& e) { e.TableMonths[2] = 36; e.TableResiduals[2] = 12000; }, "36.00"},
      {"FactorColA", [](Engine& e) { e.TableMonths[1] = 24; e.TableResiduals[1] = 13000; e.TableFactors[1] = 0.0025; },
       ".002500"},
      {"ResColC", [](Engine& e) { e.TableMonths[3] = 48; e.TableResiduals[3] = 12000; }, "$12,000.00"},
      {"MonthsColD", [](Engine& e) { e.TableMonths[4] = 60; e.TableResiduals[4] = 12000; }, "60.00"},
      {"FactorColD", [](Engine& e) { e.TableMonths[4] = 60; e.TableResiduals[4] = 12000; e.TableFactors[4] = 0.0025; },
       ".002500"},
      {"ResColD", [](Engine& e) { e.TableMonths[4] = 60; e.TableResiduals[4] = 12000; }, "$12,000.00"},
      {"MonthsColB", [](Engine& e) { e.TableMonths[2] = 36; }, ""},
      {"FactorColC", [](Engine& e) { e.TableFactors[3] = 0.0025; e.TableResiduals[3] = 12000; }, ""},
      {"ResColA", [](Engine& e) { e.TableResiduals[1] = 12000; }, ""},
      // The margin's other part is what the four typed parts leave of the margin.
      {"Other", [](Engine& e) { e.page.Margin = 1000; }, "$1,000.00"},
      {"Other", [](Engine& e) { e.page.Margin = 1500; e.page.Profit = 600; e.page.Advertising = 1000; e.page.Other = 0; },
       "($100.00)"},
      {"Other",
       [](Engine& e) {
         e.page.Margin = 1000;
         e.page.Profit = 600;
         e.page.Advertising = 100;
         e.page.Incentive = -200;
         e.page.Holdback = -300;
         e.page.Other = 50;
       },
       "$800.00"},
      // Names that are not fields.
      {"paymentnt", [](Engine& e) { e.res.PaymentNT = 300; }, ""},
      {"FordAPR", [](Engine& e) { e.page.LType = 3; }, ""},
      {"", [](Engine&) {}, ""},
  };
  for (const auto& c : cases) {
    e = Engine();
    c.set(e);
    EXPECT_EQ(Value(c.name), c.expected) << c.name;
  }
}

TEST_F(ReportFieldsTest, EffectiveRateLeavesTheFactorAlone) {
  e.page.LType = 1;  // the rate search starts from factor * 12
  e.page.Factor = 0.0025;
  e.page.Months = 36;
  e.page.Residual = 12000;
  e.res.CapCost = 21500;
  const std::string apr = Value("APR");
  EXPECT_EQ(e.page.Factor, 0.0025);
  // Read back, the rate gives the factor again (to the rate's two decimals of a percent).
  ASSERT_FALSE(apr.empty());
  const double rate = std::stod(apr) / 100;
  EXPECT_NEAR(e.FactorFromAPR(21500, 12000, rate, 36), 0.0025, 0.0025 * 0.003) << apr;
}

TEST_F(ReportFieldsTest, DateIsWrittenInFull) {
  ctx.today = Date{2026, 3, 7};
  EXPECT_EQ(Value("Date"), "March 7, 2026");
}

TEST_F(ReportFieldsTest, CustomerFieldsComeFromTheAttachedCustomer) {
  CustomerList list;
  const int row = list.AddCustomer("Dana Reyes", Date{2026, 10, 5});
  const char* texts[] = {"", "4 Harbor Rd", "Lakeview", "MI", "49001", "555-0100", "555-0111", "Prefers email"};
  for (int k = 1; k <= 7; ++k) list.SetField(row, k, texts[k]);
  ctx.sources.customers = [&] { return &list; };

  EXPECT_EQ(ReportFieldValue(ctx, "Name"), "") << "no customer attached";
  ASSERT_TRUE(AttachCustomer(e, list, row));
  const std::pair<const char*, const char*> expected[] = {
      {"Name", "Dana Reyes"}, {"Address", "4 Harbor Rd"}, {"City", "Lakeview"},     {"State", "MI"},
      {"Zip", "49001"},       {"DayPhone", "555-0100"},   {"HomePhone", "555-0111"}, {"Notes", "Prefers email"},
      {"ContactDate", "10/05/2026"}, {"Fax", ""},
  };
  for (const auto& [name, value] : expected) EXPECT_EQ(ReportFieldValue(ctx, name), value) << name;

  list.DeleteCustomer(row);
  EXPECT_EQ(ReportFieldValue(ctx, "Name"), "") << "the attached customer was deleted from the list";
}

TEST_F(ReportFieldsTest, CustomerListIsReadFromItsFileWhenNoWindowHoldsIt) {
  const std::string folder = ::testing::TempDir() + "qv-fields-" + std::to_string(::getpid()) + "/";
  std::filesystem::create_directories(folder);
  CustomerList list;
  std::string error;
  ASSERT_EQ(list.Load(folder, error), CustomerList::LoadResult::Missing);
  list.AddCustomer("Lee Park", Date{2026, 1, 2});
  ASSERT_TRUE(list.Save(error)) << error;

  e.AppFolder = folder;
  e.page.CustomerID = 1;
  EXPECT_EQ(ReportFieldValue(ctx, "Name"), "Lee Park");
  std::filesystem::remove_all(folder);
}

TEST_F(ReportFieldsTest, KnowsEveryNameOfTheVocabulary) {
  const std::vector<std::string> names = ReportFieldNames();
  EXPECT_EQ(names.size(), 173u);
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
  EXPECT_TRUE(IsReportFieldName("Ford APR"));
  EXPECT_TRUE(IsReportFieldName("STartupsCashWOtrade"));
  EXPECT_FALSE(IsReportFieldName("StartupsCashWOtrade"));
}

// The common test page with `set` applied, calculated.
struct CommonPage {
  explicit CommonPage(const std::function<void(Engine&)>& set) {
    qv::test::SetUpCommonPage(e);
    e.host = &host;
    set(e);
    e.RecalcPage();
  }
  Engine e;
  qv::test::CountingHost host;
};

// A money text of a field ("$1,234.50", a blank for 0) or a factor (".0025000").
double Amount(const std::string& t) {
  std::string digits;
  for (char c : t)
    if ((c >= '0' && c <= '9') || c == '.' || c == '-') digits += c;
  return digits.empty() ? 0.0 : std::stod(digits);
}

// The common test page, calculated: the values worked out by hand in CommonPage.h.
TEST(ReportFieldsCommonPage, ShowsTheCalculatedDeal) {
  CommonPage page([](Engine&) {});
  ReportContext ctx(page.e);
  const std::pair<const char*, const char*> expected[] = {
      {"PurchPrice", "$21,500.00"},   {"CapCost", "$21,500.00"},         {"PaymentNT", "$347.64"},
      {"PaymentWT", "$368.50"},       {"PaymentTax", "$20.86"},          {"TotalRent", "$3,015.00"},
      {"Security.Cash", "$375.00"},   {"FirstPayment.Cash", "$368.50"},  {"LInitCost", "$743.50"},
      {"LCashReqd", "$743.50"},       {"LeaseFC", "$13,266.00"},         {"Depreciation", "$9,500.00"},
      {"MonthlyDepreciation", "$263.89"}, {"MonthlyRentChg", "$83.75"},  {"ResPerc", "53.3%"},
      {"MarginPerc", "4.88%"},        {"Residual", "$12,000.00"},        {"Months", "36.0"},
  };
  for (const auto& [name, value] : expected) EXPECT_EQ(ReportFieldValue(ctx, name), value) << name;
}

// The payment lines of a report are the page's own payment, whatever its lease method and
// luxury tax: they add up to the payment without and with tax. Worked by hand on the common
// page (cap 21500, residual 12000, 36 months, factor .0025, 6 % tax) and on a luxury car
// (price 56000, luxury tax 6 % of 20000 = 1200 capitalised without rent charge, 39 months,
// residual 30000, factor .0018).
TEST(ReportFieldsCommonPage, PaymentLinesAreThePagesOwnPayment) {
  struct Case {
    const char* what;
    std::function<void(Engine&)> set;
    const char *depreciation, *rent, *luxury, *paymentNT, *tax, *paymentWT;
  };
  const Case cases[] = {
      {"constant yield", [](Engine&) {}, "$263.89", "$83.75", " ", "$347.64", "$20.86", "$368.50"},
      // 26000 / 39 = 666.67, 86000 x .0018 = 154.80, 1200 / 39 = 30.77; 852.24; 903.37.
      {"luxury car",
       [](Engine& e) {
         qv::sample::SetLuxuryCarFields(e.page);
       },
       "$666.67", "$154.80", "$30.77", "$852.24", "$51.13", "$903.37"},
      // 263.89 + 21500 x .0025 = 53.75; 317.64; 336.70.
      {"method 1", [](Engine& e) { e.page.LType = 1; }, "$263.89", "$53.75", " ", "$317.64", "$19.06", "$336.70"},
      // 21500 x .03 - 12000 x .025 = 345.00 = 263.89 + 81.11; 365.70.
      {"method 2",
       [](Engine& e) {
         e.page.LType = 2;
         e.page.Factor = 0.03;
         e.page.Factor2 = 0.025;
       },
       "$263.89", "$81.11", " ", "$345.00", "$20.70", "$365.70"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CommonPage page(c.set);
    ReportContext ctx(page.e);
    EXPECT_EQ(ReportFieldValue(ctx, "MonthlyDepreciation"), c.depreciation);
    EXPECT_EQ(ReportFieldValue(ctx, "MonthlyRentChg"), c.rent);
    EXPECT_EQ(ReportFieldValue(ctx, "MonthlyLuxuryTax"), c.luxury);
    EXPECT_EQ(ReportFieldValue(ctx, "PaymentNT"), c.paymentNT);
    EXPECT_EQ(ReportFieldValue(ctx, "PaymentTax"), c.tax);
    EXPECT_EQ(ReportFieldValue(ctx, "PaymentWT"), c.paymentWT);
    EXPECT_NEAR(Amount(c.depreciation) + Amount(c.rent) + Amount(c.luxury), Amount(c.paymentNT), 1e-9);
    EXPECT_NEAR(Amount(c.paymentNT) + Amount(c.tax), Amount(c.paymentWT), 1e-9);
  }
}

// The payment lines of each lease method, as their labels name them, on the deal worked by
// hand in sample/SampleDeal.h (SetMethodDealFields: cap 30300, residual 18000, 36 months)
// and on the luxury car (cap 57200 with 1200 of luxury tax repaid without rent charge, 56000
// without; residual 30000, 39 months, factor .0018). Each line's arithmetic holds as printed:
// cap less residual is the depreciation, it over the term the monthly depreciation, the two
// rent lines give the rent charge, and the lines add up to the payment before tax.
TEST(ReportFieldsCommonPage, EachLeaseMethodHasItsOwnLines) {
  struct Case {
    const char* what;
    std::function<void(Engine&)> set;
    const char *capCaption, *cap, *depreciation, *monthly;
    const char *line1Caption, *line1, *line2Caption, *line2, *rent, *luxury, *fee, *paymentNT;
  };
  auto method = [](int16_t m) {
    return [m](Engine& e) {
      qv::sample::SetMethodDealFields(e.page);
      qv::sample::SetLeaseMethod(e.page, m);
    };
  };
  const Case cases[] = {
      {"method 0", method(0), "Adjusted capitalized cost", "$30,300.00", "$12,300.00", "$341.67",
       "Capitalized cost plus residual", "$48,300.00", "Times the money factor", ".0025000", "$120.75", " ", "N/A",
       "$462.42"},
      // Rent on the cap cost alone: 30300 x .0025.
      {"method 1", method(1), "Adjusted capitalized cost", "$30,300.00", "$12,300.00", "$341.67", "Capitalized cost",
       "$30,300.00", "Times the money factor", ".0025000", "$75.75", " ", "N/A", "$417.42"},
      // 909.00 - 450.00 = 459.00, less the depreciation 341.67 = 117.33.
      {"method 2", method(2), "Adjusted capitalized cost", "$30,300.00", "$12,300.00", "$341.67",
       "Capitalized cost x .0300000 less residual x .0250000", "$459.00", "Less the monthly depreciation",
       "$341.67", "$117.33", " ", "N/A", "$459.00"},
      // The factor the APR gives, not the page's effective factor .0031852: 48300 x
      // .0024889 = 120.21; the admin fee 30300 x .00111 = 33.63; 341.67 + 120.21 + 33.63.
      {"method 3", method(3), "Adjusted capitalized cost", "$30,300.00", "$12,300.00", "$341.67",
       "Capitalized cost plus residual", "$48,300.00", "Times the money factor of the 6.000% APR", ".0024889",
       "$120.21", " ", "$33.63", "$495.51"},
      // The rent is charged on 56000 + 30000 = 86000 (not 87200): 154.80; 26000 / 39 = 666.67
      // (not 27200); 1200 / 39 = 30.77.
      {"luxury car", [](Engine& e) { qv::sample::SetLuxuryCarFields(e.page); },
       "Capitalized cost less the luxury tax repaid without rent charge", "$56,000.00", "$26,000.00", "$666.67",
       "Capitalized cost plus residual", "$86,000.00", "Times the money factor", ".0018000", "$154.80", "$30.77",
       "N/A", "$852.24"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CommonPage page(c.set);
    ReportContext ctx(page.e);
    auto v = [&](const char* name) { return ReportFieldValue(ctx, name); };
    EXPECT_EQ(v("PaymentCap.Caption"), c.capCaption);
    EXPECT_EQ(v("PaymentCap"), c.cap);
    EXPECT_EQ(v("Depreciation"), c.depreciation);
    EXPECT_EQ(v("MonthlyDepreciation"), c.monthly);
    EXPECT_EQ(v("RentLine1.Caption"), c.line1Caption);
    EXPECT_EQ(v("RentLine1"), c.line1);
    EXPECT_EQ(v("RentLine2.Caption"), c.line2Caption);
    EXPECT_EQ(v("RentLine2"), c.line2);
    EXPECT_EQ(v("MonthlyRentChg"), c.rent);
    EXPECT_EQ(v("MonthlyLuxuryTax"), c.luxury);
    EXPECT_EQ(v("FordAdminFee"), c.fee);
    EXPECT_EQ(v("PaymentNT"), c.paymentNT);
    if (page.e.page.LType != 2) {
      EXPECT_EQ(v("Factor"), c.line2);
      EXPECT_NEAR(Amount(c.line1) * Amount(c.line2), Amount(c.rent), 0.005);
    } else {
      EXPECT_NEAR(Amount(c.line1) - Amount(c.line2), Amount(c.rent), 1e-9);
    }
    // Every method's cap plus residual is the cap the payment was worked on plus the residual.
    EXPECT_NEAR(Amount(c.cap) + Amount(v("Residual")), Amount(v("Cap+Residual")), 1e-9);
    EXPECT_NEAR(Amount(c.cap) - Amount(v("Residual")), Amount(c.depreciation), 1e-9);
    EXPECT_NEAR(Amount(c.depreciation) / page.e.page.Months, Amount(c.monthly), 0.005);
    EXPECT_NEAR(Amount(c.monthly) + Amount(c.rent) + Amount(c.luxury) + Amount(c.fee), Amount(c.paymentNT), 1e-9);
  }
}

// The gross cap cost holds a balance owed on a capitalised trade (21500 + 3000).
TEST(ReportFieldsCommonPage, GrossCapCostHoldsABalanceOwedOnTheTrade) {
  CommonPage page([](Engine& e) {
    e.items.TradeAllowance = 5000;
    e.items.TradePayoff = 8000;
    e.items.TradeEquity.Amount = e.items.TradeEquity.Cap = -3000;
    e.SavePageItems();
  });
  ReportContext ctx(page.e);
  EXPECT_EQ(ReportFieldValue(ctx, "GrossCapCost"), "$24,500.00");
  EXPECT_EQ(ReportFieldValue(ctx, "CapCost"), "$24,500.00");
}

}  // namespace
}  // namespace qv::reports

namespace qv::reports {
namespace {

// The loan's report fields say what the main window says, on the common page (20790
// financed at 0 %, 2000 down, value after the term 12000), worked by hand:
//   lease 54, loan 36: 36 x 577.50 = 20790.00; the loan's future cost, the interest on its
//     payments over the term and both ratios that use the future cost are N/A; nothing owed;
//   balloon 6790, 36 months: 35 x 400.00 and the balloon = 20790.00, nothing owed, future
//     cost 2000 + 20790 - 12000 = 10790.00, lease / loan 13266.00 / 10790.00 = 1.23;
//   loan 48 months: 36 x 433.13 = 15592.68, owed 5197.50.
TEST(ReportFieldsLoan, ShowTheLoanAsTheWindowShowsIt) {
  struct Case {
    const char* what;
    std::function<void(Engine&)> set;
    std::vector<std::pair<const char*, const char*>> expected;
  };
  const Case cases[] = {
      {"loan shorter than the lease",
       [](Engine& e) {
         e.page.Months = 54;
         e.page.LoanMonths = 36;
       },
       {{"SumLoanPmts", "$20,790.00"},
        {"SumLoanPmts.Caption", "36 payments of $577.50"},
        {"PurPmnt", "$577.50"},
        {"PurchFC", "N/A"},
        {"PLIPmt", "N/A"},
        {"LeaseLoanRatio", "N/A"},
        {"LoanCashRatio", "N/A"},
        {"Payoff", " "},
        {"CashFC", "$10,790.00"}}},
      {"balloon loan as long as the lease",
       [](Engine& e) { e.page.Balloon = 6790; },
       {{"SumLoanPmts", "$20,790.00"},
        {"SumLoanPmts.Caption", "35 payments of $400.00 and the balloon of $6,790.00 in month 36"},
        {"PurPmnt", "$400.00"},
        {"Payoff", " "},
        {"PurchFC", "$10,790.00"},
        {"LeaseLoanRatio", "1.23"},
        {"LoanCashRatio", "1.00"}}},
      {"loan longer than the lease",
       [](Engine& e) { e.page.LoanMonths = 48; },
       {{"SumLoanPmts", "$15,592.68"},
        {"SumLoanPmts.Caption", "36 payments of $433.13"},
        {"Payoff", "$5,197.50"},
        {"PurchFC", "$10,790.18"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CommonPage page(c.set);
    ReportContext ctx(page.e);
    for (const auto& [name, value] : c.expected) EXPECT_EQ(ReportFieldValue(ctx, name), value) << name;
  }
}

// Taxes and fees in cents (README deal 4): 3360.01 + 1200.01 = 4560.02, and the amount
// financed and the cash price built from them: 56000.10 + 4560.02 - 2000 and + 0.
TEST(ReportFieldsLoan, TaxesAndFeesAddUpToTheirTotal) {
  CommonPage page([](Engine& e) {
    qv::sample::SetLuxuryCarFields(e.page);
    e.page.Margin = 3000.10;
  });
  ReportContext ctx(page.e);
  EXPECT_EQ(ReportFieldValue(ctx, "PurchPrice"), "$56,000.10");
  EXPECT_EQ(ReportFieldValue(ctx, "PurchSales"), "$3,360.01");
  EXPECT_EQ(ReportFieldValue(ctx, "PurchLuxuryTax"), "$1,200.01");
  EXPECT_EQ(ReportFieldValue(ctx, "TotalTaxFee"), "$4,560.02");
  EXPECT_EQ(ReportFieldValue(ctx, "LoanPrinciple"), "$58,560.12");
  EXPECT_EQ(ReportFieldValue(ctx, "CCashReqd"), "$60,560.12");
}

// One label, one figure: the method-3 deal (APR 6 %, admin factor .00111) prints the APR's
// factor .0024889 under a label that says so; the other methods print "Money factor". The
// rate of the payments: 6.03 % on the common page, 5.88 % for the 96000 car whose 3600 of
// luxury tax is repaid without rent charge.
TEST(ReportFieldsLoan, LabelsSayWhichFigureTheyPrint) {
  CommonPage method3([](Engine& e) {
    qv::sample::SetMethodDealFields(e.page);
    qv::sample::SetLeaseMethod(e.page, 3);
  });
  ReportContext ctx3(method3.e);
  EXPECT_EQ(ReportFieldValue(ctx3, "Factor.Caption"), "Money factor of the 6.000% APR, before the admin fee");
  EXPECT_EQ(ReportFieldValue(ctx3, "Factor"), ".0024889");

  CommonPage common([](Engine&) {});
  ReportContext ctx(common.e);
  EXPECT_EQ(ReportFieldValue(ctx, "Factor.Caption"), "Money factor");
  EXPECT_EQ(ReportFieldValue(ctx, "PaymentsRate"), "6.03%");

  CommonPage luxury([](Engine& e) {
    e.page.BaseInv = 90000;
    e.page.BaseMSRP = 98000;
    e.page.Dest = 1000;
    e.page.Margin = 5000;
    e.page.Residual = 50000;
  });
  ReportContext ctxL(luxury.e);
  EXPECT_EQ(ReportFieldValue(ctxL, "PaymentsRate"), "5.88%");
}

}  // namespace
}  // namespace qv::reports

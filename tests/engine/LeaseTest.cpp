// The page calculation CalcLease, the base payment by lease method, the money factor and
// APR conversions, the option discounts and the residual question.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>

#include "platform/ui/ScriptedPrompt.h"
#include "tests/engine/CommonPage.h"

namespace qv {
namespace {

class LeaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prompt.SetFailureHandler([](const std::string& what) { ADD_FAILURE() << "unexpected question: " << what; });
    test::SetUpCommonPage(e);
  }
  void AddOption(int row, const std::string& name, double inv, double msrp) {
    e.OptionList.SetTextRC(row, 1, name);
    e.OptionList.SetNumberRC(row, 2, inv);
    e.OptionList.SetNumberRC(row, 3, msrp);
  }

  ui::ScriptedPrompt prompt;
  ui::ScopedPrompt scoped{prompt};
  Engine e;
};

TEST_F(LeaseTest, CommonPageEndToEnd) {
  test::CalcLeaseInMemory(e);
  const PageResults& r = e.res;
  EXPECT_DOUBLE_EQ(r.TotalInvoice, 20500);
  EXPECT_DOUBLE_EQ(r.TotalMSRP, 22500);
  EXPECT_DOUBLE_EQ(r.MSRP, 22500);
  EXPECT_DOUBLE_EQ(r.PurchPrice, 21500);
  EXPECT_DOUBLE_EQ(r.CapCost, 21500);
  EXPECT_DOUBLE_EQ(r.GrossCapCost, 21500);
  EXPECT_DOUBLE_EQ(r.MarginPerc, 1000.0 / 20500);
  EXPECT_DOUBLE_EQ(r.ResPerc, 12000.0 / 22500);
  EXPECT_NEAR(r.PaymentNT, 347.638889, 5e-7);
  EXPECT_NEAR(r.PaymentWT, 368.497222, 5e-7);
  EXPECT_NEAR(r.TotalRent, 3015.00, 1e-9);
  EXPECT_DOUBLE_EQ(e.items.Security.Amount, 375);
  EXPECT_DOUBLE_EQ(e.items.Security.Cash, 375);
  EXPECT_EQ(e.items.Security.Cap, 0);
  EXPECT_DOUBLE_EQ(e.items.FirstPayment.Cash, r.PaymentWT);
  EXPECT_DOUBLE_EQ(e.items.FirstPayment.Amount, r.PaymentWT);
}

// (C + R) F + (C - R) / n and its variants, for C 21500, R 12000, n 36.
TEST_F(LeaseTest, PaymentByLeaseMethod) {
  struct Case {
    int16_t type;
    double factor, factor2, fordAPR, admin;
    double paymentNT, paymentWT, deposit;
    double totalRent;  // what the payment charges beyond the depreciation 9500 / 36 (and the fee), x 36
  };
  const Case cases[] = {
      {0, 0.0025, 0, 0, 0, 347.638889, 368.497222, 375, 3015.00},  // 33500 x .0025 x 36
      {1, 0.0025, 0, 0, 0, 317.638889, 336.697222, 350, 1935.00},  // 21500 x .0025 x 36
      {2, 0.03, 0.021, 0, 0, 393.00, 416.58, 425, 4648.00},        // 393 x 36 - 9500
      {3, 0.0025, 0, 0.06, 0, 347.272046, 368.108368, 375, 3001.793652},
      {3, 0.0025, 0, 0.06, 0.0002, 351.572046, 372.666368, 375, 3001.793652},  // less 21500 x .0002 a month
      {7, 0.0025, 0, 0, 0, 0, 0, 0, 0},  // no such method
  };
  for (const Case& c : cases) {
    test::SetUpCommonPage(e);
    e.page.LType = c.type;
    e.page.Factor = c.factor;
    e.page.Factor2 = c.factor2;
    e.page.FordAPR = c.fordAPR;
    e.page.FordAdminFactor = c.admin;
    test::CalcLeaseInMemory(e);
    EXPECT_NEAR(e.res.PaymentNT, c.paymentNT, 5e-7) << "LType " << c.type;
    EXPECT_NEAR(e.res.PaymentWT, c.paymentWT, 5e-7) << "LType " << c.type;
    EXPECT_DOUBLE_EQ(e.items.Security.Cash, c.deposit) << "LType " << c.type;
    EXPECT_NEAR(e.res.TotalRent, c.totalRent, 5e-5) << "LType " << c.type;
    if (c.type == 3) {
      EXPECT_NEAR(e.page.Factor, 0.00248905, 5e-9) << "the factor follows the APR";
    }
  }
}

TEST_F(LeaseTest, BasePaymentExamples) {
  double f = 0.003;
  EXPECT_NEAR(e.CalcBasePayment(20000, 12000, f, 0, 36), 318.2222, 5e-5);
  e.tax.LeaseTaxRate = 6;
  // Months 0: an empty base payment, and no payment or rent at all.
  EXPECT_TRUE(e.CalcBasePayment(20000, 12000, f, 0, 0).IsEmpty());
  e.page.Months = 0;
  test::CalcLeaseInMemory(e);
  EXPECT_EQ(e.res.PaymentNT, 0);
  EXPECT_EQ(e.res.PaymentWT, 0);
  EXPECT_EQ(e.res.TotalRent, 0);
  // Method 2 ignores the term except for the zero test.
  e.page.LType = 2;
  double f2 = 0.03;
  EXPECT_DOUBLE_EQ(e.CalcBasePayment(21500, 12000, f2, 0.021, 60), 393.0);
  EXPECT_DOUBLE_EQ(e.CalcBasePayment(21500, 12000, f2, 0.021, 12), 393.0);
}

TEST_F(LeaseTest, PaymentWithTaxMethod0IsTaxedMonthly) {
  // C 20000 (invoice 19500 + margin 500), R 12000, F 0.003: 318.2222 and 337.3156 with 6 %.
  e.page.BaseInv = 19000;
  e.page.Margin = 500;
  e.page.Factor = 0.003;
  test::CalcLeaseInMemory(e);
  EXPECT_NEAR(e.res.PaymentNT, 318.2222, 5e-5);
  EXPECT_NEAR(e.res.PaymentWT, 337.3156, 5e-5);
  // Methods 1 to 3 tax the lease up front, not monthly.
  for (float method : {1.0f, 2.0f, 3.0f}) {
    e.tax.TaxMethod = method;
    test::CalcLeaseInMemory(e);
    EXPECT_DOUBLE_EQ(e.res.PaymentWT, e.res.PaymentNT) << method;
  }
}

// A capitalised luxury tax of 3600 (split by hand, so the low price leaves it in place).
TEST_F(LeaseTest, LuxuryTaxWithoutRentCharge) {
  test::CalcLeaseInMemory(e);
  const double plain = e.res.PaymentNT;
  e.items.LuxuryTax.ManualSplit = 1;
  e.items.LuxuryTax.Cap = 3600;

  e.tax.NoInterestOnLuxuryTax = 1;
  test::CalcLeaseInMemory(e);
  EXPECT_NEAR(e.res.PaymentNT - plain, 100.00, 1e-9) << "3600 over 36 months, no rent charge";
  EXPECT_NEAR(e.res.TotalRent, (21500 + 12000) * 0.0025 * 36, 1e-9) << "no rent on the luxury tax";

  // Its monthly part is not taxed again when the luxury tax carries its own tax.
  e.items.LuxuryTax.AlsoTax = 1;
  test::CalcLeaseInMemory(e);
  EXPECT_NEAR(e.res.PaymentWT, 447.638889 + 347.638889 * 0.06, 1e-6);
  e.tax.TaxMethod = 2;
  test::CalcLeaseInMemory(e);
  EXPECT_DOUBLE_EQ(e.res.PaymentWT, e.res.PaymentNT);

  e.tax.TaxMethod = 0;
  e.items.LuxuryTax.AlsoTax = 0;
  e.tax.NoInterestOnLuxuryTax = 0;
  test::CalcLeaseInMemory(e);
  EXPECT_NEAR(e.res.PaymentNT - plain, 3600 * (0.0025 + 1.0 / 36), 1e-9) << "with rent charge";
}

// The luxury car of the "Home" setting: invoice 52000 + destination 1000 + margin 3000 =
// 56000, 20000 above the threshold, so 6 % of it (1200) is a capitalised luxury tax repaid
// without rent charge: cap cost 57200, 39 months, residual 30000, factor .0018.
void SetLuxuryCar(Engine& e) {
  test::SetUpCommonPage(e);
  qv::sample::SetLuxuryCarFields(e.page);
}

// The payment is recorded in the parts CalcLease made it of, and the lines a breakdown shows
// (in cents) add up to the payment shown. Worked by hand; C is the cap the method works on,
// R 12000 and n 36 on the sample deal.
TEST_F(LeaseTest, PaymentIsRecordedInItsParts) {
  struct Case {
    const char* what;
    std::function<void(Engine&)> set;
    double cap, factor, depreciation, rent, luxury, fee, taxed, tax;
    // The lines in cents: depreciation, rent, luxury tax, fee, base, tax, with tax.
    std::array<double, 7> lines;
  };
  const Case cases[] = {
      // 9500 / 36 = 263.888889; 33500 x .0025 = 83.75; 347.638889 x .06 = 20.858333.
      {"constant yield", [](Engine&) {}, 21500, 0.0025, 9500.0 / 36, 83.75, 0, 0, 347.638889, 20.858333,
       {263.89, 83.75, 0, 0, 347.64, 20.86, 368.50}},
      // 21500 x .0025 = 53.75 rent; 317.638889 x 1.06 = 336.697222.
      {"method 1", [](Engine& e) { e.page.LType = 1; }, 21500, 0.0025, 9500.0 / 36, 53.75, 0, 0, 317.638889,
       19.058333, {263.89, 53.75, 0, 0, 317.64, 19.06, 336.70}},
      // 21500 x .03 - 12000 x .025 = 345.00, of which 263.888889 depreciation: rent 81.111111.
      {"method 2",
       [](Engine& e) {
         e.page.LType = 2;
         e.page.Factor = 0.03;
         e.page.Factor2 = 0.025;
       },
       21500, 0.03, 9500.0 / 36, 345 - 9500.0 / 36, 0, 0, 345, 20.70, {263.89, 81.11, 0, 0, 345.00, 20.70, 365.70}},
      // APR 6 %: i = .005, A = (21500 - 12000 / 1.005^36) x .005 x 1.005^35 / (1.005^36 - 1),
      // factor (A - 9500 / 36) / 33500 = .00248905; rent 33500 x factor = 83.383157; admin
      // fee 21500 x .0002 = 4.30; 351.572046 with tax 372.666368.
      {"APR method",
       [](Engine& e) {
         e.page.LType = 3;
         e.page.FordAPR = 0.06;
         e.page.FordAdminFactor = 0.0002;
       },
       21500, 0.00248905, 9500.0 / 36, 83.383157, 0, 4.30, 351.572046, 21.094323,
       {263.89, 83.38, 0, 4.30, 347.27, 21.10, 372.67}},
      // 56000 earns rent: (56000 + 30000) x .0018 = 154.80, 26000 / 39 = 666.666667, the luxury
      // tax 1200 / 39 = 30.769231: 852.235897, with tax 903.370051.
      {"luxury tax without rent charge", SetLuxuryCar, 56000, 0.0018, 26000.0 / 39, 154.80, 1200.0 / 39, 0,
       852.235897, 51.134154, {666.67, 154.80, 30.77, 0, 852.24, 51.13, 903.37}},
      // The luxury tax carries its own up-front tax: its monthly part is not taxed again,
      // (852.235897 - 30.769231) x .06 = 49.288; 901.523897.
      {"luxury tax with its own tax",
       [](Engine& e) {
         SetLuxuryCar(e);
         e.items.LuxuryTax.AlsoTax = 1;
       },
       56000, 0.0018, 26000.0 / 39, 154.80, 1200.0 / 39, 0, 821.466667, 49.288,
       {666.67, 154.80, 30.77, 0, 852.24, 49.28, 901.52}},
      // The luxury tax earns rent like the rest of the cap: (57200 + 30000) x .0018 = 156.96,
      // 27200 / 39 = 697.435897; 854.395897, with tax 905.659651.
      {"luxury tax with rent charge",
       [](Engine& e) {
         SetLuxuryCar(e);
         e.tax.NoInterestOnLuxuryTax = 0;
       },
       57200, 0.0018, 27200.0 / 39, 156.96, 0, 0, 854.395897, 51.263754,
       {697.44, 156.96, 0, 0, 854.40, 51.26, 905.66}},
      // Tax up front (paid in cash, so the cap stays): no tax in the payment.
      {"tax up front",
       [](Engine& e) {
         e.tax.TaxMethod = 2;
         e.tax.DefaultCapCash = 0;
       },
       21500, 0.0025, 9500.0 / 36, 83.75, 0, 0, 0, 0,
       {263.89, 83.75, 0, 0, 347.64, 0, 347.64}},
      // No term: no payment and no parts of it.
      {"no term", [](Engine& e) { e.page.Months = 0; }, 21500, 0.0025, 0, 0, 0, 0, 0, 0, {0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::SetUpCommonPage(e);
    c.set(e);
    test::CalcLeaseInMemory(e);
    const PaymentParts& p = e.res.Payment;
    // (The luxury tax rate is a single-precision fraction: 1200 is 1199.99997.)
    EXPECT_NEAR(p.Cap, c.cap, 5e-5);
    EXPECT_NEAR(p.Factor, c.factor, 5e-9);
    EXPECT_NEAR(p.Depreciation, c.depreciation, 5e-6);
    EXPECT_NEAR(p.RentCharge, c.rent, 5e-6);
    EXPECT_NEAR(p.LuxuryTax, c.luxury, 5e-6);
    EXPECT_NEAR(p.AdminFee, c.fee, 1e-9);
    EXPECT_NEAR(p.Taxed, c.taxed, 5e-6);
    EXPECT_NEAR(p.Tax, c.tax, 5e-6);
    // One calculation: the parts are the payment.
    EXPECT_NEAR(p.Depreciation + p.RentCharge + p.LuxuryTax + p.AdminFee, e.res.PaymentNT, 1e-9);
    EXPECT_NEAR(e.res.PaymentNT + p.Tax, e.res.PaymentWT, 1e-9);

    const PaymentLines l = e.ShownPaymentLines();
    const std::array<double, 7> shown = {l.Depreciation, l.RentCharge, l.LuxuryTax, l.AdminFee,
                                         l.Base,         l.Tax,        l.PaymentWT};
    for (size_t k = 0; k < shown.size(); ++k) EXPECT_NEAR(shown[k], c.lines[k], 1e-9) << "line " << k;
    EXPECT_NEAR(l.Depreciation + l.RentCharge + l.LuxuryTax, l.Base, 1e-9);
    EXPECT_NEAR(l.Base + l.AdminFee, l.PaymentNT, 1e-9);
    EXPECT_NEAR(l.PaymentNT + l.Tax, l.PaymentWT, 1e-9);
  }
}

// The gross cap cost is the cap cost before reductions: a positive trade equity is one (the
// adjusted cap cost is lower), a balance owed on the trade is financed (both hold it).
TEST_F(LeaseTest, GrossCapCostHoldsABalanceOwedOnTheTrade) {
  struct Case {
    double allowance, payoff, gross, adjusted;
  };
  const Case cases[] = {
      {5000, 8000, 24500, 24500},  // 21500 + 3000 owed
      {8000, 5000, 21500, 18500},  // 21500, less 3000 of equity
      {0, 0, 21500, 21500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.allowance - c.payoff);
    test::SetUpCommonPage(e);
    e.items.TradeAllowance = c.allowance;
    e.items.TradePayoff = c.payoff;
    // The trade window's split: the equity capitalised.
    e.items.TradeEquity.Amount = e.items.TradeEquity.Cap = c.allowance - c.payoff;
    test::CalcLeaseInMemory(e);
    EXPECT_NEAR(e.res.GrossCapCost, c.gross, 1e-9);
    EXPECT_NEAR(e.res.CapCost, c.adjusted, 1e-9);
  }
}

TEST_F(LeaseTest, OptionsAndDiscounts) {
  AddOption(1, "Sunroof", 800, 1000);
  AddOption(2, "Package Discount X/1500; dealer", -1200, -1500);
  e.OptionList.SetHeaderHeight(480);
  test::CalcLeaseInMemory(e);
  EXPECT_DOUBLE_EQ(e.res.TotalOptInv, -400);
  EXPECT_DOUBLE_EQ(e.res.TotalOptMSRP, -500);
  EXPECT_DOUBLE_EQ(e.res.TotalInvoice, 20100);
  EXPECT_DOUBLE_EQ(e.res.TotalMSRP, 22000);
  EXPECT_DOUBLE_EQ(e.res.PurchPrice, 21100);
  EXPECT_EQ(e.OptionList.ColText(2), "Invoice\r\n-$400.00");
  EXPECT_EQ(e.OptionList.ColText(3), "MSRP\r\n-$500.00");
  // Discounted basis by default, the full MSRP when the page asks for it.
  EXPECT_EQ(e.res.OptionDiscountTotal, 0);
  EXPECT_DOUBLE_EQ(e.res.ResPerc, 12000.0 / 22000);
  e.page.UseFullMSRP = -1;
  test::CalcLeaseInMemory(e);
  EXPECT_DOUBLE_EQ(e.res.OptionDiscountTotal, 1500);
  EXPECT_DOUBLE_EQ(e.res.ResPerc, 12000.0 / 23500);
}

TEST_F(LeaseTest, SumOptionDiscountsReadsTheAmountAfterTheWord) {
  struct Case {
    const char* text;
    double amount;
  };
  const Case cases[] = {
      {"Package Discount X/1500; more text", 1500},
      {"Package Discount X/1500", 1500},
      {"Discount 500 off", 500},          // no slash: the number at the start
      {"Value Discount A/250 B", 250},
      {"package discount X/700", 0},      // the word must be capitalised
      {"Sunroof", 0},
  };
  for (const Case& c : cases) {
    e.OptionList.ClearAll();
    e.OptionList.SetMaxRow(1);
    e.OptionList.SetTextRC(1, 1, c.text);
    EXPECT_DOUBLE_EQ(e.SumOptionDiscounts(), c.amount) << c.text;
    EXPECT_DOUBLE_EQ(e.res.OptionDiscountTotal, c.amount) << c.text;
  }
  e.OptionList.SetTextRC(1, 1, "Discount X/100");
  e.OptionList.SetTextRC(2, 1, "Radio");
  e.OptionList.SetTextRC(3, 1, "Cash Discount Y/25.5;");
  EXPECT_DOUBLE_EQ(e.SumOptionDiscounts(), 125.5);
}

TEST_F(LeaseTest, ResidualFractionIsGuarded) {
  // A discount that cancels the MSRP leaves no residual basis.
  AddOption(1, "Discount X/-22500", 0, 0);
  e.page.UseFullMSRP = -1;
  test::CalcLeaseInMemory(e);
  EXPECT_FALSE(e.res.ResPerc.IsEmpty());
  EXPECT_EQ(double(e.res.ResPerc), 0);
  // No MSRP at all.
  test::SetUpCommonPage(e);
  e.page.BaseMSRP = 0;
  e.page.Dest = 0;
  test::CalcLeaseInMemory(e);
  EXPECT_EQ(double(e.res.ResPerc), 0);
  // No invoice: no margin fraction.
  e.page.BaseInv = 0;
  test::CalcLeaseInMemory(e);
  EXPECT_EQ(e.res.MarginPerc, 0);
}

TEST_F(LeaseTest, FactorFromAPRAndBack) {
  // Method 0: the factor of 6.026305 % is 0.0025 for this cap and residual.
  EXPECT_NEAR(e.FactorFromAPR(21500, 12000, 0.06, 36), 0.00248905, 5e-9);
  EXPECT_NEAR(e.FactorFromAPR(21500, 12000, 0.060263054, 36), 0.0025, 1e-10);
  double f = 0.0025;
  EXPECT_NEAR(e.APRFromFactor(21500, 12000, f, 36), 0.060263054, 2e-6);
  EXPECT_EQ(f, 0.0025);

  e.page.LType = 1;
  EXPECT_NEAR(e.APRFromFactor(21500, 12000, f, 36), 0.038724697, 2e-6);
  EXPECT_EQ(e.FactorFromAPR(0, 12000, 0.06, 36), 0) << "method 1 has no factor without a cap";

  e.page.LType = 2;
  EXPECT_EQ(e.FactorFromAPR(21500, 12000, 0.06, 36), 0) << "method 2 has no APR factor";

  // Zero rate, term, or cap + residual: no factor.
  e.page.LType = 0;
  EXPECT_EQ(e.FactorFromAPR(21500, 12000, 0, 36), 0);
  EXPECT_EQ(e.FactorFromAPR(21500, 12000, 0.06, 0), 0);
  EXPECT_EQ(e.FactorFromAPR(12000, -12000, 0.06, 36), 0);
}

TEST_F(LeaseTest, APRFromFactorMethod3UsesThePayment) {
  e.page.LType = 3;
  e.page.FordAPR = 0.06;
  test::CalcLeaseInMemory(e);
  double f = 1;  // replaced by the factor implied by PaymentNT
  EXPECT_NEAR(e.APRFromFactor(21500, 12000, f, 36), 0.06, 2e-6);
  EXPECT_NEAR(f, 0.00248905, 5e-9);
}

TEST_F(LeaseTest, APRFromFactorMethod2Scans) {
  e.page.LType = 2;
  e.page.Factor2 = 0.021;
  double f = 0.03;
  // The annual rate whose level payment (in advance) meets 21500 x 0.03 - 12000 x 0.021 = 393.
  EXPECT_NEAR(e.APRFromFactor(21500, 12000, f, 36), 0.0927307, 1.5e-5);
  double low = 0.021;
  EXPECT_EQ(e.APRFromFactor(21500, 12000, low, 36), 0) << "factor not above Factor2";
  e.page.Factor2 = 0;
  EXPECT_EQ(e.APRFromFactor(21500, 12000, f, 36), 0) << "no Factor2";
}

// A target payment just below the zero-rate payment (21500 - 12000) / 36 = 263.888889: the
// scan starts at 2 %, steps down through exactly 0 and settles just below it.
TEST_F(LeaseTest, APRFromFactorMethod2PassesThroughAZeroRate) {
  e.page.LType = 2;
  const double factor2 = 0.005;
  double f = 0.015;
  ASSERT_EQ(f + factor2, 0.02);
  ASSERT_EQ(0.02 - 0.01 - 0.01, 0.0);
  e.page.Factor2 = factor2;
  const double target = 21500 * f - 12000 * factor2;  // 262.5
  const double x = e.APRFromFactor(21500, 12000, f, 36);
  ASSERT_TRUE(std::isfinite(x));
  // The payment at that rate meets the target to within one fine step.
  const double g = 1 + x / 12;
  const double pmt = (21500 - 12000 / std::pow(g, 36)) * (x / 12) * std::pow(g, 35) / (std::pow(g, 36) - 1);
  EXPECT_LT(x, 0);
  EXPECT_GT(x, -0.01);
  EXPECT_NEAR(pmt, target, 0.02);
}

TEST_F(LeaseTest, APRFromFactorNeverBlowsUp) {
  double f = 0.0025;
  EXPECT_EQ(e.APRFromFactor(21500, 0, f, 36), 0) << "residual 0";
  EXPECT_EQ(e.APRFromFactor(21500, 12000, f, 0), 0) << "term 0";
  double zero = 0;
  EXPECT_EQ(e.APRFromFactor(21500, 12000, zero, 36), 0) << "factor 0";
  // Trial factors of 0: cap + residual 0 (method 0) or no cap (method 1).
  EXPECT_EQ(e.APRFromFactor(-12000, 12000, f, 36), 0);
  e.page.LType = 1;
  EXPECT_EQ(e.APRFromFactor(0, 12000, f, 36), 0);
  // Method 3 with cap + residual 0 leaves the caller's factor alone.
  e.page.LType = 3;
  EXPECT_EQ(e.APRFromFactor(-12000, 12000, f, 36), 0);
  EXPECT_EQ(f, 0.0025);
}

TEST_F(LeaseTest, AskRecalcResidualAfterAnMSRPChange) {
  test::CalcLeaseInMemory(e);  // TotalMSRP 22500
  prompt.Answer(ui::Answer::Yes);
  e.AskRecalcResidual(12000.0 / 22000, 22000);
  ASSERT_EQ(prompt.Asked().size(), 1u);
  const ui::PromptRecord& asked = prompt.Asked()[0];
  EXPECT_EQ(asked.text, "The MSRP has changed. Do you wish to\r\nrecalculate the Residual based on\r\n54.5% of MSRP?");
  EXPECT_EQ(asked.buttons, ui::Buttons::YesNo);
  EXPECT_EQ(asked.title, ui::Title{""});
  EXPECT_DOUBLE_EQ(e.page.Residual, 12272.73);  // 22500 x 54.5454...%

  // No changes nothing.
  prompt.Answer(ui::Answer::No);
  e.AskRecalcResidual(0.5, 22000);
  EXPECT_DOUBLE_EQ(e.page.Residual, 12272.73);

  // With the full MSRP the discounts are added back to the basis.
  AddOption(1, "Discount X/1000", 0, -1000);
  e.page.UseFullMSRP = -1;
  test::CalcLeaseInMemory(e);  // MSRP 21500
  prompt.Answer(ui::Answer::Yes);
  e.AskRecalcResidual(0.5, 22500);
  EXPECT_DOUBLE_EQ(e.page.Residual, 11250);

  // An MSRP beyond the range of numbers gives no residual: the old one stays.
  e.page.BaseMSRP = 1e308;
  test::CalcLeaseInMemory(e);
  prompt.Answer(ui::Answer::Yes);
  e.AskRecalcResidual(0.5, 22500);
  EXPECT_DOUBLE_EQ(e.page.Residual, 11250);
  e.page.BaseMSRP = 22000;
  test::CalcLeaseInMemory(e);

  // Silent when there is no residual or the MSRP did not change.
  e.AskRecalcResidual(0.5, e.res.TotalMSRP);
  e.page.Residual = 0;
  e.AskRecalcResidual(0.5, 1);
  EXPECT_EQ(prompt.Asked().size(), 4u);
  EXPECT_TRUE(prompt.Exhausted());
}

}  // namespace
}  // namespace qv

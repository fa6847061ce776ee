// RecalcPage: the settling of a capitalised first payment and of the start-up taxes, the
// start-up costs sheet and its labels, and the hand-over to the result display.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/Runtime.h"
#include "tests/engine/RandomPages.h"

namespace qv {
namespace {

class RecalcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::SetUpCommonPage(e);
    e.host = &host;
  }
  Engine e;
  test::CountingHost host;
};

// Every number the recalculation leaves behind.
std::vector<double> Results(const Engine& e) {
  const PageResults& r = e.res;
  std::vector<double> v = {r.TotalOptInv, r.TotalOptMSRP, r.TotalInvoice, r.TotalMSRP, r.MSRP, r.MarginPerc,
                           r.PurchPrice, r.TotalTradeEquity, r.GrossCapCost, r.CapCost, r.OptionDiscountTotal,
                           r.ResPerc, r.PaymentNT, r.PaymentWT, r.TotalRent, r.TotalStartUps.Cap,
                           r.TotalStartUps.Cash, r.LCashReqd, r.LInitCost, r.PInitCost, r.CInitCost, r.LLIIC,
                           r.PLIIC, r.CLIIC, r.LLIPmt, r.PLIPmt, r.LeaseFC, r.PurchFC, r.CashFC, r.TotalTaxFee,
                           r.LoanPrinciple, r.PurPmnt, r.Payoff, r.PCashReqd, r.CCashReqd, r.LeaseCashRatio,
                           r.LeaseLoanRatio, r.LoanCashRatio, e.page.Factor, e.page.PurchSales,
                           e.page.PurchLuxuryTax, e.items.TotalEOLFees};
  const PageItems& it = e.items;
  for (const StartUpItem* item :
       {&it.Security, &it.Registration, &it.Title, &it.SalesTax, &it.CapRedTax, &it.FirstPayment, &it.Acquisition,
        &it.PrePaidMileFee, &it.LuxuryTax, &it.TradeEquity, &it.LeaseRebate, &it.DocumentFee, &it.RebateTax,
        &it.OtherFee, &it.STaxOnFeesTaxes, &it.STaxSumPmt}) {
    v.insert(v.end(), {item->Cap, item->Cash, item->Amount, item->Tax});
  }
  for (int row = 2; row <= 17; ++row) v.insert(v.end(), {e.StartUpsSheet.NumberRC(row, 2), e.StartUpsSheet.NumberRC(row, 3)});
  return v;
}

TEST_F(RecalcTest, CommonPageFillsTheStartUpSheetAndShowsTheResults) {
  e.RecalcPage();
  EXPECT_EQ(host.shown, 1);
  EXPECT_EQ(e.SkipItemReload, 0);
  EXPECT_EQ(e.SkipCompare, 0);
  EXPECT_FALSE(e.res.FirstPaymentUnsettled);
  EXPECT_NEAR(e.res.PaymentWT, 368.497222, 5e-7);
  // 743.50 + 35 payments of 368.50 - the deposit 375.
  EXPECT_NEAR(e.res.LeaseFC, 13266.00, 1e-9);
  EXPECT_DOUBLE_EQ(e.res.LInitCost, 743.50);

  const grid::Sheet& s = e.StartUpsSheet;
  EXPECT_DOUBLE_EQ(s.NumberRC(2, 3), e.res.PaymentWT) << "first payment in cash";
  EXPECT_EQ(s.NumberRC(2, 2), 0);
  EXPECT_EQ(s.NumberRC(3, 3), 375) << "security deposit";
  EXPECT_EQ(s.TextRC(7, 1), "Tax on Sum of Pmts");
  EXPECT_EQ(s.NumberRC(17, 2), 0);
  EXPECT_DOUBLE_EQ(s.NumberRC(17, 3), 743.50);
  EXPECT_EQ(e.StartUpsLabel2[0], " ") << "no cap reduction shows blank";
  EXPECT_EQ(e.StartUpsLabel2[1], "$743.50");
  // Of the "Home" items only the tax on rebate and the rebate are taxed.
  for (int row = 2; row <= 16; ++row) {
    const int id = StartUpCheckBoxId(row);
    if (id == 0) continue;
    const bool taxed = row == static_cast<int>(StartUpRow::RebateTax) || row == static_cast<int>(StartUpRow::LeaseRebate);
    EXPECT_EQ(s.ObjValue(id), taxed ? 1 : 0) << "row " << row;
  }
  EXPECT_EQ(s.TextRC(4, 5), " ");
  // Plain type throughout; the active cell is put back.
  for (int row = 2; row <= 16; ++row)
    for (int col = 2; col <= 3; ++col) {
      const grid::CellFont f = s.FontRC(row, col);
      EXPECT_EQ(f.name, "MS Sans Serif");
      EXPECT_EQ(f.size, 8);
      EXPECT_FALSE(f.bold) << row;
    }
  EXPECT_EQ(s.ActiveRow(), 2);
  EXPECT_EQ(s.ActiveCol(), 2);
}

TEST_F(RecalcTest, SheetCaptionTaxesAndCapReduction) {
  e.page.CapRd = 1500;
  e.items.Registration = StartUpItem{100, 0, 100, 0, 0, 1, 0};
  e.StartUpsSheet.SetActiveCell(9, 3);
  e.RecalcPage();
  const grid::Sheet& s = e.StartUpsSheet;
  EXPECT_EQ(e.StartUpsLabel2[0], "$1,500.00");
  EXPECT_EQ(s.TextRC(4, 5), "$6.00") << "registration taxed at 6 %";
  EXPECT_EQ(s.TextRC(8, 5), " ");
  EXPECT_EQ(s.ObjValue(StartUpCheckBoxId(4)), 1);
  EXPECT_NEAR(e.items.CapRedTax.Cash, 90, 1e-9);
  // Cap cost 21500 - 1500 + 100 gives 305.25 a month, 323.565 with tax. Cash at signing: the
  // first payment 323.57, the deposit 325, tax on the cap reduction 90 and on the fee 6, and
  // the cap reduction 1500.
  EXPECT_DOUBLE_EQ(s.NumberRC(17, 3), 744.57);
  EXPECT_EQ(e.StartUpsLabel2[1], "$2,244.57");
  EXPECT_EQ(s.ActiveRow(), 9);
  EXPECT_EQ(s.ActiveCol(), 3);

  for (float method : {0.0f, 1.0f, 2.0f, 3.0f}) {
    e.tax.TaxMethod = method;
    e.RecalcPage();
    EXPECT_EQ(s.TextRC(7, 1), method == 1 ? "Tax on Purchase Price" : "Tax on Sum of Pmts") << method;
  }
}

TEST_F(RecalcTest, HandSplitRowsAreBold) {
  e.items.Registration.ManualSplit = 1;
  e.items.Title.ManualSplit = 2;  // only 1 means split by hand
  e.RecalcPage();
  EXPECT_TRUE(e.StartUpsSheet.FontRC(4, 2).bold);
  EXPECT_TRUE(e.StartUpsSheet.FontRC(4, 3).bold);
  EXPECT_FALSE(e.StartUpsSheet.FontRC(5, 2).bold);
  EXPECT_FALSE(e.StartUpsSheet.FontRC(4, 1).bold) << "the caption keeps its font";

  // While the sheet's own edit recalculates, the formatting stays and the values move.
  e.items.Registration.ManualSplit = 0;
  e.items.Registration.Cash = 250;
  e.SkipSheetFormat = -1;
  e.RecalcPage();
  EXPECT_TRUE(e.StartUpsSheet.FontRC(4, 2).bold);
  EXPECT_EQ(e.StartUpsSheet.NumberRC(4, 3), 250);
}

TEST_F(RecalcTest, CapitalisedFirstPaymentSettles) {
  e.items.FirstPayment.Cap = 1;
  e.RecalcPage();
  const StartUpItem& fp = e.items.FirstPayment;
  // PaymentWT = 368.497222 + c x (0.0025 + 1 / 36) x 1.06 meets c near 380.716; the cap
  // cost counts c in cents, 380.72, which gives 380.716219: the capitalised part holds
  // exactly that payment.
  EXPECT_NEAR(e.res.PaymentWT, 380.716219111, 5e-9);
  EXPECT_NEAR(fp.Cap, e.res.PaymentWT, 1e-9);
  EXPECT_EQ(fp.Cash, 0);
  EXPECT_EQ(e.items.Security.Cash, 400);
  EXPECT_DOUBLE_EQ(e.res.TotalStartUps.Cap, Engine::RoundNum(fp.Cap, 2));
  EXPECT_FALSE(e.res.FirstPaymentUnsettled);
  EXPECT_EQ(host.shown, 1);
}

TEST_F(RecalcTest, HandSplitFirstPaymentIsLeftAlone) {
  e.items.FirstPayment = StartUpItem{100, 50, 0, 1, 0, 0, 0};
  e.RecalcPage();
  EXPECT_EQ(e.items.FirstPayment.Cap, 100);
  EXPECT_EQ(e.items.FirstPayment.Cash, 50);
  EXPECT_DOUBLE_EQ(e.items.FirstPayment.Amount, e.res.PaymentWT);
  EXPECT_FALSE(e.res.FirstPaymentUnsettled);
}

// A capitalised first payment that cannot settle: each step moves the payment further than
// the step (a one-month term, a money factor near 1). The page gives the answer of one step
// from its inputs, the same on every recalculation, and says so: the first payment takes the
// payment P0 of the page without it, the page is calculated with it (payment P1), and the
// rest of P1 is paid in cash; the deposit is the one of P0.
TEST_F(RecalcTest, UnsettledFirstPaymentTakesOneStep) {
  struct Case {
    const char* what;
    double months, factor;
    double p0, p1;  // worked by hand below
    double deposit;
  };
  const Case cases[] = {
      // P0 = ((21500 + 12000) x 0.0025 + 9500 / 1) x 1.06 = 9583.75 x 1.06 = 10158.775;
      // cap cost 21500 + 10158.78 = 31658.78;
      // P1 = (43658.78 x 0.0025 + 19658.78) x 1.06 = 19767.92695 x 1.06 = 20954.0025667.
      {"one-month term", 1, 0.0025, 10158.775, 20954.0025667, 10175},
      // P0 = (33500 x 0.99 + 9500 / 36) x 1.06 = 33428.8888889 x 1.06 = 35434.6222222;
      // cap cost 21500 + 35434.62 = 56934.62;
      // P1 = (68934.62 x 0.99 + 44934.62 / 36) x 1.06 = 69493.4576889 x 1.06 = 73663.0651502.
      {"money factor near 1", 36, 0.99, 35434.6222222, 73663.0651502, 35450},
  };
  for (const Case& c : cases) {
    SetUp();
    host.shown = 0;
    e.page.Months = c.months;
    e.page.Factor = c.factor;
    e.items.FirstPayment.Cap = 100;
    e.RecalcPage();
    EXPECT_TRUE(e.res.FirstPaymentUnsettled) << c.what;
    EXPECT_TRUE(e.res.StartUpsUnsettled) << c.what;
    EXPECT_NEAR(e.items.FirstPayment.Cap, c.p0, 5e-7) << c.what;
    EXPECT_NEAR(e.res.PaymentWT, c.p1, 5e-7) << c.what;
    EXPECT_DOUBLE_EQ(e.items.FirstPayment.Cash, e.res.PaymentWT - e.items.FirstPayment.Cap) << c.what;
    EXPECT_EQ(e.items.Security.Cash, c.deposit) << c.what;
    EXPECT_EQ(host.shown, 1) << c.what;
    const std::vector<double> first = Results(e);
    e.RecalcPage();
    EXPECT_EQ(Results(e), first) << c.what << ": a second recalculation changes nothing";
    EXPECT_TRUE(e.res.FirstPaymentUnsettled && e.res.StartUpsUnsettled) << c.what;
  }
}

// A capitalised tax that grows as fast as what it taxes has no settled amount: the page gives
// one defined answer, the same typed and read back from its file, and says so.
TEST_F(RecalcTest, ATaxThatGrowsAsFastAsWhatItTaxesGivesOneAnswerAndSaysSo) {
  // Method 2 at 100 %, the tax capitalised: S x r / (100 - r) has no finite amount, so the
  // tax is the tax on the payments without itself, S x 100 %. Invoice 439428.40, 48 months,
  // no luxury tax, the deposit capitalised (and not taxed, so not in the amount taxed):
  //   amount taxed 440928.40; its payment (452928.40 x .0025 + 428928.40 / 48)
  //   = 1132.321 + 8936.008333 = 10068.329333, 10068.33 in cents; S = 10068.33 x 48 =
  //   483279.84 = the tax.
  //   Cap cost C = 440928.40 + 483279.84 + the deposit D; payment (C + 12000) x .0025 +
  //   (C - 12000) / 48 = 936208.24 x .0025 + 912208.24 / 48 + D x (.0025 + 1 / 48)
  //   = 2340.5206 + 19004.338333 + D x .0233333; with D = 21875: 21344.858933 + 510.416667
  //   = 21855.275600, which takes the deposit 21875 again.
  e.tax.TaxMethod = 2;
  e.tax.LeaseTaxRate = 100;
  e.tax.LuxuryTaxRate = 0;
  e.page.BaseInv = 439428.40;
  e.page.Months = 48;
  e.items.Security.Cap = 1;
  e.RecalcPage();
  EXPECT_TRUE(e.res.StartUpsUnsettled);
  EXPECT_NEAR(e.items.STaxSumPmt.Cap, 483279.84, 1e-6);
  EXPECT_EQ(e.items.Security.Cap, 21875);
  EXPECT_NEAR(e.res.CapCost, 440928.40 + 483279.84 + 21875, 1e-6);
  EXPECT_NEAR(e.res.PaymentWT, 21855.2756, 5e-7);
  const std::vector<double> typed = Results(e);

  // Saved and read back (another page's items in memory between): the same figures.
  e.CurrentPage = 1;
  e.StorePage();
  e.items.STaxSumPmt.Cap = 99999997.71;
  e.items.Security.Cap = 475;
  e.res.TotalRent = 1e6;
  e.LoadPage();
  EXPECT_EQ(Results(e), typed);
  EXPECT_TRUE(e.res.StartUpsUnsettled);

  // At a maximum lease tax the tax is bounded: no flag.
  e.tax.MaxTax = 5000;
  e.RecalcPage();
  EXPECT_FALSE(e.res.StartUpsUnsettled);
  EXPECT_NEAR(e.items.STaxSumPmt.Cap, 5000, 1e-9);
}

// Method 3 at 100 %: each pass raises the tax by about what the pass before raised it (the
// tax on the payments less the rent grows one for one with itself). The passes stop, the page
// gives the answer of one step from its inputs and says so, the same every time.
TEST_F(RecalcTest, ATaxOnPaymentsLessRentAtAHundredPercentSaysSo) {
  e.tax.TaxMethod = 3;
  e.tax.LeaseTaxRate = 100;
  e.items.FirstPayment.Cap = 1;
  e.RecalcPage();
  EXPECT_TRUE(e.res.StartUpsUnsettled);
  const std::vector<double> first = Results(e);
  for (int n = 0; n < 3; ++n) {
    e.RecalcPage();
    EXPECT_EQ(Results(e), first);
  }
}

// A payment below 0 leaves nothing to capitalise: the first payment is paid in cash, on
// every recalculation.
TEST_F(RecalcTest, NegativePaymentIsPaidInCash) {
  e.page.Margin = -30000;
  e.items.FirstPayment.Cap = 100;
  e.RecalcPage();
  // Cap cost 20500 - 30000 = -9500: (2500 x 0.0025 - 21500 / 36) x 1.06 = -626.430556.
  EXPECT_NEAR(e.res.PaymentWT, -626.430556, 5e-7);
  EXPECT_EQ(e.items.FirstPayment.Cap, 0);
  EXPECT_DOUBLE_EQ(e.items.FirstPayment.Cash, e.res.PaymentWT);
  EXPECT_FALSE(e.res.FirstPaymentUnsettled);
  EXPECT_FALSE(e.res.StartUpsUnsettled);
  const std::vector<double> first = Results(e);
  e.RecalcPage();
  EXPECT_EQ(Results(e), first);
}

// Pages where one pass of the page calculation leaves a start-up tax one pass behind.
TEST_F(RecalcTest, RecalcTwiceGivesTheSameResults) {
  struct Case {
    const char* what;
    float method;
    double capRd;
    double firstPaymentCap;
    double capRedTaxCap;
    int16_t securityTaxed;
    float maxTax;
  };
  const Case cases[] = {
      {"common page", 0, 0, 0, 0, 0, 0},
      {"method 3, tax capitalised", 3, 0, 0, 0, 0, 0},
      {"method 3 and a capitalised first payment", 3, 0, 1, 0, 0, 0},
      {"method 2, capitalised tax on the cap reduction", 2, 3000, 0, 1, 0, 0},
      {"method 3, capitalised tax on the cap reduction", 3, 3000, 1, 1, 0, 0},
      {"taxed security deposit", 0, 0, 0, 0, 1, 0},
      {"method 3 under a maximum tax", 3, 3000, 0, 1, 0, 500},
  };
  for (const Case& c : cases) {
    SetUp();
    e.tax.TaxMethod = c.method;
    e.page.CapRd = c.capRd;
    e.items.FirstPayment.Cap = c.firstPaymentCap;
    e.items.CapRedTax.Cap = c.capRedTaxCap;
    e.items.Security.AlsoTax = c.securityTaxed;
    e.tax.MaxTax = c.maxTax;
    e.RecalcPage();
    const std::vector<double> first = Results(e);
    const std::string label1 = e.StartUpsLabel2[1];
    e.RecalcPage();
    const std::vector<double> second = Results(e);
    ASSERT_EQ(first.size(), second.size());
    for (size_t n = 0; n < first.size(); ++n) EXPECT_NEAR(second[n], first[n], 1e-7) << c.what << ", value " << n;
    EXPECT_EQ(e.StartUpsLabel2[1], label1) << c.what;
    EXPECT_FALSE(e.res.FirstPaymentUnsettled) << c.what;
  }
}

// Two pages without a fixed point, found by a review: the tax on payments less rent under
// method 3 alternates between two cents of the capitalised tax; a taxed deposit under a
// maximum lease tax alternates between $400 and $425. Each settles on the state with the
// lower cash at signing (then the lower payment), and every figure comes from that state.
TEST_F(RecalcTest, PagesWithoutAFixedPointSettleOnOneState) {
  // Method 3, margin 1103: the tax is 612.964962 or 612.965016 (612.96 or 612.97 in the cap
  // cost); both need 368.32 + 375 at signing, so the lower payment decides.
  // From a fresh page, and entering the cycle by its other state.
  for (int call = 0; call < 8; ++call) {
    if (call % 4 == 0) {
      SetUp();
      e.tax.TaxMethod = 3;
      e.page.Margin = 1103;
      if (call == 4) {
        e.items.STaxSumPmt.Cap = 612.964962;
        e.res.TotalRent = 3079.4364;
      }
    }
    e.RecalcPage();
    SCOPED_TRACE(call);
    EXPECT_NEAR(e.res.CapCost, 22215.96, 1e-9);
    EXPECT_NEAR(e.items.STaxSumPmt.Cap, 612.964962, 5e-7);
    EXPECT_NEAR(e.res.PaymentWT, 369.316567, 5e-7);
    EXPECT_NEAR(e.res.TotalRent, 3079.4364, 5e-7);
    EXPECT_EQ(e.items.Security.Cash, 375);
    EXPECT_DOUBLE_EQ(e.res.LCashReqd, 744.32);
    // 744.32 + 35 payments of 369.32 - the deposit 375.
    EXPECT_NEAR(e.res.LeaseFC, 13295.52, 1e-9);
  }

  // Method 1, maximum tax 1000, deposit taxed, margin 1753.50: with a $400 deposit the tax
  // on the price is 1000 - 24 = 976, the cap cost 23229.50 and the payment 400.004306; with
  // $425 it is 974.50, 23228.00 and 399.958889. $400 needs 400.00 + 400 + 24 = 824.00 at
  // signing, $425 needs 850.46.
  for (int call = 0; call < 8; ++call) {
    if (call % 4 == 0) {
      SetUp();
      e.tax.TaxMethod = 1;
      e.tax.MaxTax = 1000;
      e.items.Security.AlsoTax = 1;
      e.page.Margin = 1753.50;
      if (call == 4) e.items.Security.Cash = 425;
    }
    e.RecalcPage();
    SCOPED_TRACE(call);
    EXPECT_EQ(e.items.Security.Cash, 400);
    EXPECT_NEAR(e.items.Security.Tax, 24, 1e-9);
    EXPECT_NEAR(e.items.STaxSumPmt.Cap, 976, 1e-9);
    EXPECT_NEAR(e.res.CapCost, 23229.50, 1e-9);
    EXPECT_NEAR(e.res.PaymentWT, 400.004306, 5e-7);
    EXPECT_NEAR(e.items.FirstPayment.Cash, 400.004306, 5e-7);
    EXPECT_DOUBLE_EQ(e.res.TotalStartUps.Cash, 824.00);
    EXPECT_DOUBLE_EQ(e.res.LCashReqd, 824.00);
    EXPECT_EQ(e.StartUpsLabel2[1], "$824.00");
    // 824.00 + 35 payments of 400.00 - the deposit 400.
    EXPECT_NEAR(e.res.LeaseFC, 14424.00, 1e-9);
  }
}

// Method 3 with the tax capitalised, worked as a fixed point: tax t on the payments of
// 21500 + t less the rent on the cap cost 21500 + RN(t).
TEST_F(RecalcTest, CapitalisedTaxOnPaymentsLessRentIsSettled) {
  e.tax.TaxMethod = 3;
  e.RecalcPage();
  EXPECT_NEAR(e.items.STaxSumPmt.Amount, 606.385494, 1e-6);
  EXPECT_NEAR(e.items.STaxSumPmt.Cap, 606.385494, 1e-6);
  EXPECT_NEAR(e.res.TotalRent, 3069.5751, 1e-6);
  EXPECT_NEAR(e.res.PaymentWT, 365.999031, 5e-7);
}

// Odd and empty pages: every result stays a number.
TEST_F(RecalcTest, NoResultIsEverNaNOrInfinite) {
  struct Case {
    const char* what;
    void (*change)(Engine&);
  };
  const Case cases[] = {
      {"empty page", [](Engine& e) { e.page = PageRecord{}; }},
      {"zero term", [](Engine& e) { e.page.Months = 0; }},
      {"no MSRP", [](Engine& e) { e.page.BaseMSRP = 0; e.page.Dest = 0; }},
      {"one-month loan with a balloon", [](Engine& e) { e.page.LoanMonths = 1; e.page.Balloon = 5000; }},
      {"one-month zero-rate loan with a balloon",
       [](Engine& e) { e.page.LoanMonths = 1; e.page.Balloon = 5000; e.page.LoanRate = 0; }},
      {"rates of -100 % a month",
       [](Engine& e) { e.page.LoanRate = -12; e.page.InvestRate = -12; e.page.Balloon = 100; }},
      {"APR method at -100 % a month", [](Engine& e) { e.page.LType = 3; e.page.FordAPR = -12; }},
      {"method 2 at a 100 % tax", [](Engine& e) { e.tax.TaxMethod = 2; e.tax.LeaseTaxRate = 100; e.items.STaxSumPmt.Cap = 1; }},
      {"huge loan rate and odd days",
       [](Engine& e) { e.page.LoanRate = 1e6; e.page.DaysToFirstPayment = 30000; }},
      {"capitalised first payment, factor 1000", [](Engine& e) { e.page.Factor = 1000; e.items.FirstPayment.Cap = 1; }},
  };
  for (const Case& c : cases) {
    SetUp();
    c.change(e);
    e.RecalcPage();
    const std::vector<double> v = Results(e);
    for (size_t n = 0; n < v.size(); ++n) EXPECT_TRUE(std::isfinite(v[n])) << c.what << ", value " << n;
  }
}

// Entries that overflow the arithmetic: the engine tells a window so before anything is
// stored, and a page that holds such values anyway gets finite figures only.
TEST_F(RecalcTest, EntriesThatGiveNonFiniteFiguresAreReported) {
  e.RecalcPage();
  const PageInputs before = e.SnapshotInputs();
  const std::vector<double> results = Results(e);
  const std::string label = e.StartUpsLabel2[1];
  struct Case {
    const char* what;
    void (*change)(PageInputs&);
    bool finite;
  };
  const Case cases[] = {
      {"an ordinary margin", [](PageInputs& in) { in.page.Margin = 1500; }, true},
      {"a huge but harmless MSRP", [](PageInputs& in) { in.page.BaseMSRP = 1e308; }, true},
      {"residual -1e308", [](PageInputs& in) { in.page.Residual = -1e308; }, false},
      {"destination 1e308", [](PageInputs& in) { in.page.Dest = 1e308; }, false},
      {"months 1e-320", [](PageInputs& in) { in.page.Months = 1e-320; }, false},
      {"margin 1e308", [](PageInputs& in) { in.page.Margin = 1e308; }, false},
      {"margin -1e308", [](PageInputs& in) { in.page.Margin = -1e308; }, false},
      {"cap reduction -1e308", [](PageInputs& in) { in.page.CapRd = -1e308; }, false},
      {"an infinite residual", [](PageInputs& in) { in.page.Residual = HUGE_VAL; }, false},
      {"a fee of NaN", [](PageInputs& in) { in.items.Registration.Cash = std::nan(""); }, false},
      {"mileage fee 1e308 a mile",
       [](PageInputs& in) {
         in.page.PrePaidActualMiles = 30000;
         in.page.AllowedMiles = 12000;
         in.items.PrePaidMileFee.Cash = 1e308 * 1e10;
       },
       false},
  };
  for (const Case& c : cases) {
    PageInputs candidate = before;
    c.change(candidate);
    EXPECT_EQ(e.GivesFiniteResults(candidate), c.finite) << c.what;
    EXPECT_TRUE(e.SnapshotInputs() == before) << c.what << ": the page is as it was";
    EXPECT_EQ(Results(e), results) << c.what << ": the results are as they were";
    EXPECT_EQ(e.StartUpsLabel2[1], label) << c.what;
    EXPECT_EQ(host.shown, 1) << c.what << ": nothing was shown";
  }

  // Such a page recalculated anyway: every figure is a finite number, and the page says so.
  e.page.Dest = 1e308;
  e.RecalcPage();
  EXPECT_TRUE(e.res.NonFinite);
  for (double v : Results(e)) EXPECT_TRUE(std::isfinite(v));
  e.page.Dest = 500;
  e.RecalcPage();
  EXPECT_FALSE(e.res.NonFinite);
  EXPECT_NEAR(e.res.PaymentWT, 368.497222, 5e-7);
}

TEST_F(RecalcTest, WithoutAHostTheResultsAreStillComputed) {
  e.host = nullptr;
  e.RecalcPage();
  EXPECT_NEAR(e.res.PaymentWT, 368.497222, 5e-7);
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// The cells of rows 1 to 17 that differ between two start-up sheets (text, number, font)
// and the check boxes whose values differ.
std::string SheetDifferences(const grid::Sheet& a, const grid::Sheet& b) {
  std::string out;
  for (int row = 1; row <= 17; ++row)
    for (int col = 1; col <= 5; ++col) {
      const grid::Cell* x = a.CellAt(row, col);
      const grid::Cell* y = b.CellAt(row, col);
      if (!((x ? *x : grid::Cell{}) == (y ? *y : grid::Cell{})))
        out += "(" + std::to_string(row) + ", " + std::to_string(col) + ") " + a.TextRC(row, col) + " / " +
               b.TextRC(row, col) + "; ";
    }
  for (const auto& [id, box] : a.CheckBoxes())
    if (box.value != b.ObjValue(id)) out += "check box " + std::to_string(id) + "; ";
  return out;
}

// The start-up sheet and its labels after a recalculation are those of the page alone,
// whatever the sheet showed before: a page after other pages, after a recalculation that
// left the formatting out, and after the sheet or the labels were written by someone else
// (a cell, a tax text, a check box, a font, a label) shows what a fresh program shows.
TEST(RecalcSheet, ShowsThePageWhateverTheSheetShowedBefore) {
  test::Dice dice(4242);
  Engine busy;
  int failures = 0;
  for (int n = 0; n < 600 && failures < 5; ++n) {
    Engine fresh;
    test::RandomPage(fresh, dice);
    const PageInputs typed = fresh.SnapshotInputs();
    const TaxSetting tax = fresh.tax;
    fresh.RecalcPage();

    busy.RestoreInputs(typed);
    busy.tax = tax;
    grid::Sheet& s = busy.StartUpsSheet;
    const int row = 2 + dice.Pick(16);
    switch (dice.Pick(8)) {
      case 0: s.SetNumberRC(row, 2 + dice.Pick(2), 12.5); break;
      case 1: {
        constexpr int kTaxRows[] = {3, 4, 5, 6, 8, 9, 10, 11, 12, 14, 15};
        s.SetTextRC(kTaxRows[dice.Pick(11)], 5, "$9.99");
        break;
      }
      case 2: s.SetObjValue(1 + dice.Pick(13), dice.Pick(2)); break;
      case 3:  // (the formatting covers the item rows)
        s.SetFontRC(2 + dice.Pick(15), 2 + dice.Pick(2), grid::CellFont{"MS Sans Serif", 8, true, false, false, false, 0});
        break;
      case 4: busy.StartUpsLabel2[dice.Pick(2)] = "$1.00"; break;
      case 5:
        busy.SkipSheetFormat = -1;
        busy.RecalcPage();
        busy.SkipSheetFormat = 0;
        break;
      case 6: s.SetTextRC(7, 1, "Tax"); break;
      default: break;
    }
    if (dice.Chance(30)) busy.RecalcPage();
    busy.RecalcPage();
    std::string what;
    if (!s.SameContent(fresh.StartUpsSheet)) what += "the sheet: " + SheetDifferences(s, fresh.StartUpsSheet);
    if (busy.StartUpsLabel2 != fresh.StartUpsLabel2) what += "the labels; ";
    if (!what.empty()) {
      ++failures;
      ADD_FAILURE() << "page " << n << ": " << what;
    }
  }
}

}  // namespace
}  // namespace qv

// The loan as the customer pays it within the lease term, the purchase taxes in cents and the
// rate the lease payments come to, on the common page (price 21500, 6 % sales tax 1290.00,
// 2000 down: 20790 financed; rates 0; residual and value after the term 12000), worked by
// hand:
//   loan = lease, 36 months: 20790 / 36 = 577.50, 36 x 577.50 = 20790.00, nothing owed;
//   lease 54, loan 36: the same 36 payments, the loan ends 18 months before the lease;
//   balloon 6790, 36 months: (20790 - 6790) / 35 = 400.00, 35 x 400.00 and the balloon in
//     month 36: 20790.00, nothing owed; future cost 2000 + 20790 - 12000 = 10790;
//   loan 48 months: 20790 / 48 = 433.125, paid as 433.13; 36 x 433.13 = 15592.68, owed
//     20790 - 36 x 433.125 = 5197.50; future cost 2000 + 15592.68 + 5197.50 - 12000 =
//     10790.18;
//   loan 48 months, balloon 5000: 15790 / 47 = 335.957447, paid as 335.96; 36 x 335.96 =
//     12094.56, owed 20790 - 36 x 335.957447 = 8695.53 (the balloon is not due in the term).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/CostComparison.h"
#include "tests/engine/CommonPage.h"

namespace qv {
namespace {

class LoanOverTermTest : public ::testing::Test {
 protected:
  void Calc(const std::function<void(Engine&)>& set) {
    test::SetUpCommonPage(e);
    e.host = &host;
    set(e);
    e.RecalcPage();
  }
  Engine e;
  test::CountingHost host;
};

TEST_F(LoanOverTermTest, TheLoanIsPaidWithinTheTermAsItHasItsPayments) {
  struct Case {
    const char* what;
    double months, loanMonths, balloon;
    bool tooShort;
    double count, payment, balloon1, balloonMonth, payments, balance;
  };
  const Case cases[] = {
      {"equal terms", 36, 36, 0, false, 36, 577.50, 0, 0, 20790.00, 0},
      {"loan shorter than the lease", 54, 36, 0, true, 36, 577.50, 0, 0, 20790.00, 0},
      {"balloon, equal terms", 36, 36, 6790, false, 35, 400.00, 6790, 36, 20790.00, 0},
      {"balloon, loan shorter than the lease", 54, 36, 6790, true, 35, 400.00, 6790, 36, 20790.00, 0},
      {"loan longer than the lease", 36, 48, 0, false, 36, 433.13, 0, 0, 15592.68, 5197.50},
      {"balloon after the lease term", 36, 48, 5000, false, 36, 335.96, 0, 0, 12094.56, 8695.53},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Calc([&](Engine& x) {
      x.page.Months = c.months;
      x.page.LoanMonths = c.loanMonths;
      x.page.Balloon = c.balloon;
    });
    EXPECT_EQ(e.LoanTooShort(), c.tooShort);
    const LoanLines l = e.ShownLoanLines();
    EXPECT_EQ(l.TooShort, c.tooShort);
    EXPECT_DOUBLE_EQ(l.Count, c.count);
    EXPECT_NEAR(l.Payment, c.payment, 1e-9);
    EXPECT_NEAR(l.Balloon, c.balloon1, 1e-9);
    EXPECT_DOUBLE_EQ(l.BalloonMonth, c.balloonMonth);
    EXPECT_NEAR(l.Payments, c.payments, 1e-9);
    EXPECT_NEAR(l.Balance, c.balance, 1e-9);
    // The payments line is the count times the payment, and the balloon.
    EXPECT_NEAR(l.Payments, Engine::Cents(l.Count * l.Payment) + l.Balloon, 1e-9);
  }
}

TEST_F(LoanOverTermTest, TheFutureCostAddsTheLoanAsItIsPaid) {
  struct Case {
    const char* what;
    double loanMonths, balloon, futureCost;
  };
  const Case cases[] = {
      {"equal terms", 36, 0, 10790.00},
      {"balloon, equal terms", 36, 6790, 10790.00},
      {"loan longer than the lease", 48, 0, 10790.18},
      // 2000 + 12094.56 + 8695.53 - 12000.
      {"balloon after the lease term", 48, 5000, 10790.09},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Calc([&](Engine& x) {
      x.page.LoanMonths = c.loanMonths;
      x.page.Balloon = c.balloon;
    });
    EXPECT_NEAR(e.res.PurchFC, c.futureCost, 1e-9);
    const LoanLines l = e.ShownLoanLines();
    EXPECT_NEAR(e.res.PInitCost + l.Payments + l.Balance - e.page.EndLoan, c.futureCost, 1e-9);
  }
}

// Equal terms are not too short; a loan term of 0 takes the lease term.
TEST_F(LoanOverTermTest, TooShortOnlyWhenTheLeaseRunsLonger) {
  test::SetUpCommonPage(e);
  const std::pair<double, double> terms[] = {{36, 36}, {36, 48}, {36, 0}, {36, 35.5}, {54, 36}};
  const bool shortLoan[] = {false, false, false, true, true};
  for (size_t i = 0; i < std::size(terms); ++i) {
    e.page.Months = terms[i].first;
    e.page.LoanMonths = terms[i].second;
    EXPECT_EQ(e.LoanTooShort(), shortLoan[i]) << terms[i].first << " / " << terms[i].second;
  }
}

// The luxury car with a margin of 3000.10: price 56000.10, sales tax 6 % = 3360.006 and luxury
// tax 6 % of 20000.10 = 1200.006, in cents 3360.01 and 1200.01: taxes and fees 4560.02 (not
// 4560.01, the sum before rounding); financed 56000.10 + 4560.02 - 2000 = 58560.12, cash
// 60560.12, its future cost 60560.12 - 30000 = 30560.12; 58560.12 / 39 = 1501.54 a month,
// 39 x 1501.54 = 58560.06, the loan's future cost 2000 + 58560.06 - 30000 = 30560.06.
TEST_F(LoanOverTermTest, TaxesAndFeesAreInCentsAndAddUpToTheirTotal) {
  Calc([](Engine& x) {
    sample::SetLuxuryCarFields(x.page);
    x.page.Margin = 3000.10;
  });
  EXPECT_NEAR(e.page.PurchSales, 3360.006, 1e-4);
  EXPECT_NEAR(e.page.PurchLuxuryTax, 1200.006, 1e-4);
  EXPECT_NEAR(e.res.TotalTaxFee, 4560.02, 1e-9);
  EXPECT_NEAR(e.ShownTaxFeeTotal(), Engine::Cents(e.page.PurchSales) + Engine::Cents(e.page.PurchLuxuryTax), 1e-9);
  EXPECT_NEAR(e.res.LoanPrinciple, 58560.12, 1e-9);
  EXPECT_NEAR(e.res.CCashReqd, 60560.12, 1e-9);
  EXPECT_NEAR(e.res.CashFC, 30560.12, 1e-9);
  EXPECT_NEAR(e.res.PurchFC, 30560.06, 1e-9);

  // Every fee with cents: registration 45.555, title 12.345, other 0.004: 45.56 + 12.35 +
  // 0.00 more, 4617.93 in all.
  e.page.PurchRegistration = 45.555;
  e.page.PurchTitle = 12.345;
  e.page.PurchOther = 0.004;
  e.RecalcPage();
  EXPECT_NEAR(e.res.TotalTaxFee, 4617.93, 1e-9);
  EXPECT_NEAR(e.res.LoanPrinciple, 56000.10 + 4617.93 - 2000, 1e-9);
}

// The details sheet and panels of the loan, and the comparison column, for a loan shorter
// than the lease and a balloon loan as long as the lease.
TEST_F(LoanOverTermTest, DetailsAndComparisonShowTheLoanAsItIsPaid) {
  grid::Workbook book;
  SetUpCostComparisonBook(book);
  CostComparisonPanels p;
  grid::Sheet column;

  Calc([](Engine& x) {
    x.page.Months = 54;
    x.page.LoanMonths = 36;
  });
  FillCostComparisonSheet(e, book, 2);
  const grid::Sheet& s = book.SheetAt(2);
  EXPECT_NEAR(s.NumberRC(7, 5), 20790.00, 1e-9);  // 36 x 577.50, not 54 x 577.50
  EXPECT_EQ(s.TextRC(8, 5), "N/A");
  EXPECT_NEAR(s.NumberRC(10, 5), 0, 1e-9);
  EXPECT_EQ(s.TextRC(12, 5), "N/A");
  FillCostComparisonPanels(e, p);
  EXPECT_EQ(p.lblLoanPmt1, " 36 pmts @ $577.50");
  WriteCompareColumn(e, column, 1);
  EXPECT_EQ(column.TextRC(14, 1), "N/A");

  Calc([](Engine& x) { x.page.Balloon = 6790; });
  FillCostComparisonSheet(e, book, 2);
  EXPECT_EQ(s.TextRC(7, 4), "Payments and Balloon:");
  EXPECT_NEAR(s.NumberRC(7, 5), 20790.00, 1e-9);  // 35 x 400.00 + 6790.00
  EXPECT_NEAR(s.NumberRC(8, 5), 0, 1e-9);
  EXPECT_NEAR(s.NumberRC(10, 5), 0, 1e-9);        // nothing owed after month 36
  EXPECT_NEAR(s.NumberRC(12, 5), 10790.00, 1e-9);
  FillCostComparisonPanels(e, p);
  EXPECT_EQ(p.lblLoanPmt1, " 35 pmts @ $400.00 + $6,790.00");
  EXPECT_EQ(LoanPaymentsText(e.ShownLoanLines()), "35 payments of $400.00 and the balloon of $6,790.00 in month 36");
  WriteCompareColumn(e, column, 1);
  // 13266.00 / 10790.00.
  EXPECT_EQ(column.TextRC(14, 1), "1.23");

  Calc([](Engine&) {});
  FillCostComparisonSheet(e, book, 2);
  EXPECT_EQ(s.TextRC(7, 4), "Sum of Remaining Payments:");
}

// The rate the payments before tax come to: 36 payments in advance and the residual at the
// end worth the cap cost (the monthly rate found by hand with a financial calculator's IRR,
// times 12).
TEST_F(LoanOverTermTest, PaymentsRateIsTheRateThePaymentsAndResidualAreWorth) {
  struct Case {
    const char* what;
    std::function<void(Engine&)> set;
    double rate;
  };
  const Case cases[] = {
      // 36 x 347.638889 in advance + 12000 at the end = 21500 at 12 x .5022 %.
      {"common page", [](Engine&) {}, 0.060263},
      // 36 x 1742.777778 + 50000 = 99600 (cap 96000 + luxury tax 3600 without rent charge).
      {"luxury tax without rent charge",
       [](Engine& x) {
         x.page.BaseInv = 90000;
         x.page.BaseMSRP = 98000;
         x.page.Dest = 1000;
         x.page.Margin = 5000;
         x.page.Residual = 50000;
       },
       0.058814},
      // 39 x 852.235897 + 30000 = 57200.
      {"sample luxury car", [](Engine& x) { sample::SetLuxuryCarFields(x.page); }, 0.042791},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Calc(c.set);
    EXPECT_NEAR(e.PaymentsAnnualRate(), c.rate, 5e-7);
  }
  // No term, no rate.
  e.page.Months = 0;
  EXPECT_EQ(e.PaymentsAnnualRate(), 0);
}

}  // namespace
}  // namespace qv

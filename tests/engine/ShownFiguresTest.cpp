// The figures as they are shown and printed: a total of payments is the count times the
// payment the customer pays, in cents, and so is the total rent beside the rent charge.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iomanip>
#include <random>

#include "engine/Runtime.h"
#include "tests/engine/CommonPage.h"

namespace qv {
namespace {

// The sample deal at another rate and term, and the loans of the comparison, worked by hand.
TEST(ShownFigures, TotalsOfPaymentsAreCountTimesThePaymentInCents) {
  struct Case {
    const char* what;
    std::function<void(Engine&)> set;
    double payment, totalPayments, remainingPayments, rent, totalRent, loanPayment, loanPayments;
  };
  const Case cases[] = {
      // 9500 / 36 = 263.888889 + 33500 x .0025 = 83.75: 347.638889, x 1.06 = 368.497222 paid
      // as 368.50: 36 x 368.50 = 13266.00 (not 13265.90), 35 x 368.50 = 12897.50 (not
      // 12897.40); 36 x 83.75 = 3015.00. The loan (down payment 2000, no rate): 20790 / 36 =
      // 577.499999, paid as 577.50, 36 x 577.50 = 20790.00.
      {"sample deal", [](Engine&) {}, 368.50, 13266.00, 12897.50, 83.75, 3015.00, 577.50, 20790.00},
      // Factor .00213: 263.888889 + 33500 x .00213 = 71.355: 335.243889 (335.24), x 1.06 =
      // 355.358522 (355.36). The rent shown is 335.24 - 263.89 = 71.35, so the total rent is
      // 36 x 71.35 = 2568.60 (not 2568.78). The loan at 6.9 %: 20790 x i g / (g - 1) with
      // i = .00575, g = 1.00575^36: 640.984719, paid as 640.98, 36 x 640.98 = 23075.28 (not
      // 23075.45).
      {"factor .00213, loan at 6.9 %",
       [](Engine& e) {
         e.page.Factor = 0.00213;
         e.page.LoanRate = 0.069;
       },
       355.36, 12792.96, 12437.60, 71.35, 2568.60, 640.98, 23075.28},
      // Invoice 30000, MSRP 33000, destination 800, margin 1500, no down payment: price 32300,
      // purchase tax 1938.00 (6 % in single precision), principal 34238.00; at 9 % over 36
      // months 1088.759245, paid as 1088.76: 36 x 1088.76 = 39195.36 (not 39195.33). The
      // lease: (32300 - 12000) / 36 = 563.888889 + 44300 x .0025 = 110.75: 674.638889
      // (674.64), x 1.06 = 715.117222 (715.12); rent 674.64 - 563.89 = 110.75.
      {"9 % loan",
       [](Engine& e) {
         e.page.BaseInv = 30000;
         e.page.BaseMSRP = 33000;
         e.page.Dest = 800;
         e.page.Margin = 1500;
         e.page.DownPmt = 0;
         e.page.LoanRate = 0.09;
       },
       715.12, 25744.32, 25029.20, 110.75, 3987.00, 1088.76, 39195.36},
      // 45 months, factor .0032366: 9500 / 45 = 211.111111 + 33500 x .0032366 = 108.4261:
      // 319.537211 (319.54), x 1.06 = 338.709444 (338.71); rent 319.54 - 211.11 = 108.43,
      // 45 x 108.43 = 4879.35.
      {"45 months",
       [](Engine& e) {
         e.page.Months = 45;
         e.page.Factor = 0.0032366;
       },
       338.71, 15241.95, 14903.24, 108.43, 4879.35, 462.00, 20790.00},
      // No term: no payment and no totals.
      {"no term", [](Engine& e) { e.page.Months = 0; }, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine e;
    test::SetUpCommonPage(e);
    c.set(e);
    test::CalcLeaseInMemory(e);
    const PaymentLines l = e.ShownPaymentLines();
    EXPECT_DOUBLE_EQ(l.PaymentWT, c.payment);
    EXPECT_DOUBLE_EQ(l.TotalPayments, c.totalPayments);
    EXPECT_DOUBLE_EQ(l.RemainingPayments, c.remainingPayments);
    EXPECT_DOUBLE_EQ(l.RentCharge, c.rent);
    EXPECT_DOUBLE_EQ(l.TotalRent, c.totalRent);
    EXPECT_DOUBLE_EQ(Engine::Cents(e.res.PurPmnt), c.loanPayment);
    EXPECT_DOUBLE_EQ(e.ShownLoanLines().Payments, c.loanPayments);
  }
}

// Cents are what the money patterns show: halves away from zero on the amount as it reads.
TEST(ShownFigures, CentsAreTheCentsShown) {
  const double cases[][2] = {{368.497222, 368.50}, {1.005, 1.01}, {-1.005, -1.01}, {2.675, 2.68},
                             {-7e-12, 0},          {0.004999, 0},  {1088.759245, 1088.76}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(Engine::Cents(c[0]), c[1]) << c[0];
  // Whatever the amount, the cents are those the money pattern prints: amounts of every size
  // and sign, many of them a half cent or a hair from one.
  std::mt19937_64 dice(20240611);
  std::uniform_real_distribution<double> amount(-2e9, 2e9);
  std::uniform_int_distribution<int> cents(-1000000, 1000000);
  for (int k = 0; k < 200000; ++k) {
    double v = amount(dice);
    if (k % 2 == 1) v = (cents(dice) + 0.5) / 100 + (k % 3 - 1) * 1e-12 * (k % 5);
    EXPECT_EQ(Engine::Cents(v), TextValue(Format(v, "0.00"))) << std::setprecision(17) << v;
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_EQ(Engine::Cents(std::nan("")), 0);
  EXPECT_FALSE(std::signbit(Engine::Cents(-1e-9)));
  // A fraction of a month counts as it stands: 36.5 x 368.51 = 13450.615, 13450.62.
  EXPECT_DOUBLE_EQ(Engine::PaymentsTotal(36.5, 368.5063), 13450.62);
}

}  // namespace
}  // namespace qv

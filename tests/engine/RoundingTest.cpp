// RoundNum, the default security deposit and the start-up totals.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <random>

#include "engine/Runtime.h"
#include "tests/engine/CommonPage.h"

namespace qv {
namespace {

TEST(Rounding, RoundNumIsHalfUpOnTheBinaryValue) {
  struct Case {
    double value;
    int16_t digits;
    double expected;
  };
  const Case cases[] = {
      {2.5, 0, 3},          {-2.5, 0, -2},         {-2.6, 0, -3},        {1.005, 2, 1.00},  // 100.49999999999999
      {368.497222, 2, 368.50}, {1234.5649, 2, 1234.56}, {-0.125, 2, -0.12}, {0.125, 2, 0.13},
      {7, 0, 7},            {12345.6789, 3, 12345.679},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(Engine::RoundNum(c.value, c.digits), c.expected) << c.value << " to " << c.digits;
}

// The rounding rule written out with the power of ten computed on every call: RoundNum
// must give exactly its result for every value and digit count.
double RoundNumByFormula(double value, int16_t digits) {
  const double p = std::pow(10.0, digits);
  const double t = value * p;
  const double r = (t - std::floor(t) >= 0.5) ? std::floor(t) + 1 : std::floor(t);
  return r / p;
}

TEST(Rounding, RoundNumGivesExactlyTheFormulaResult) {
  std::mt19937_64 gen(7);
  int compared = 0;
  for (int16_t digits = -25; digits <= 25; ++digits) {
    for (int n = 0; n < 4000; ++n) {
      // Money-sized values with many decimals, exact halves, and values of every magnitude.
      double v;
      switch (n % 4) {
        case 0: v = static_cast<double>(gen() % 200000000) / 1000.0 - 100000; break;
        case 1: v = (static_cast<double>(gen() % 2000001) - 1000000 + 0.5) / std::pow(10.0, n % 7); break;
        case 2: v = std::ldexp(static_cast<double>(gen() >> 11), static_cast<int>(gen() % 200) - 150); break;
        default: v = -std::ldexp(static_cast<double>(gen() >> 11), static_cast<int>(gen() % 120) - 80); break;
      }
      const double expected = RoundNumByFormula(v, digits);
      const double got = Engine::RoundNum(v, digits);
      if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(got)) << v << " to " << digits;
      } else {
        ASSERT_EQ(got, expected) << v << " to " << digits;
      }
      ++compared;
    }
  }
  EXPECT_EQ(compared, 51 * 4000);
}

// A zero keeps its sign through RoundNum, as floor keeps it.
TEST(Rounding, RoundNumOfAZeroIsThatZero) {
  EXPECT_TRUE(std::signbit(Engine::RoundNum(-0.0, 2)));
  EXPECT_FALSE(std::signbit(Engine::RoundNum(0.0, 2)));
  EXPECT_FALSE(std::signbit(Engine::RoundNum(-0.001, 2))) << "rounds up to 0";
  EXPECT_EQ(Engine::RoundNum(-0.005, 2), 0) << "half up";
  EXPECT_EQ(Engine::RoundNum(-0.00500001, 2), -0.01);
}

// Cents is an amount as the money patterns show it: the pattern "0.00" read back, for every
// value; and, far from a half cent, the binary value rounded half away from zero (so a
// figure in cents has no cent the pattern would not show).
TEST(Rounding, CentsIsTheAmountThePatternShows) {
  auto byPattern = [](double v) { return std::isfinite(v) ? TextValue(Format(v, "0.00")) : 0.0; };
  std::mt19937_64 gen(11);
  int compared = 0;
  for (int n = 0; n < 300000; ++n) {
    double v;
    switch (n % 6) {
      case 0: v = static_cast<double>(gen() % 2000000000) / 1e4 - 100000; break;  // four decimals
      case 1: v = static_cast<double>(gen() % 2000000000) / 1e6 - 1000; break;    // six decimals
      case 2: {  // near a half cent, on either side, by as little as a few doubles
        const double cents = static_cast<double>(gen() % 20000001) - 10000000;
        v = (cents + 0.5) / 100;
        for (int k = static_cast<int>(gen() % 9) - 4; k != 0; k += k > 0 ? -1 : 1)
          v = std::nextafter(v, k > 0 ? 1e300 : -1e300);
        if (gen() % 2) v += (static_cast<double>(gen() % 2001) - 1000) * 1e-9;
        break;
      }
      case 3: v = std::ldexp(static_cast<double>(gen() >> 11), static_cast<int>(gen() % 120) - 100); break;
      case 4: v = -std::ldexp(static_cast<double>(gen() >> 11), static_cast<int>(gen() % 90) - 70); break;
      default: v = static_cast<double>(gen() % 2000001) / 100 - 10000 + (gen() % 2 ? 1e-12 : -1e-12); break;
    }
    const double want = byPattern(v);
    const double got = Engine::Cents(v);
    ASSERT_EQ(std::bit_cast<uint64_t>(got), std::bit_cast<uint64_t>(want)) << std::setprecision(17) << v;
    // Far from a half cent the binary rounding half away from zero gives the same.
    const double x = v * 100, f = x - std::floor(x);
    if (std::fabs(x) < 1e11 && std::fabs(f - 0.5) > 1e-4) {
      ASSERT_EQ(std::bit_cast<uint64_t>(got), std::bit_cast<uint64_t>(std::round(x) / 100 + 0.0))
          << std::setprecision(17) << v;
    }
    ++compared;
  }
  EXPECT_EQ(compared, 300000);
  for (double v : {std::nan(""), HUGE_VAL, -HUGE_VAL}) EXPECT_EQ(Engine::Cents(v), 0) << v;
  EXPECT_FALSE(std::signbit(Engine::Cents(-0.0)));
  EXPECT_FALSE(std::signbit(Engine::Cents(-0.004)));
}

// The deposit is worked from the payment the customer pays, in cents: 450.0016 is $450.00 a
// month and takes a $450 deposit; 450.005 is $450.01 and takes $475.
TEST(Rounding, SecurityDepositIsThePaymentInCentsRoundedUpToTwentyFive) {
  Engine e;
  const std::pair<double, double> cases[] = {
      {300, 300},       {301, 325},          {0, 0},       {-30, -25},     {368.497222, 375}, {24.99, 25},
      {450.0016, 450},  {450.004999, 450},   {450.005, 475}, {449.994, 450}, {400.0049, 400},   {-25.004, -25},
      {0.004, 0}};
  for (auto [payment, deposit] : cases) {
    e.res.PaymentWT = payment;
    EXPECT_DOUBLE_EQ(e.RoundSecurityDeposit(), deposit) << payment;
  }
}

TEST(Rounding, SumStartUpsRoundsComputedItemsOnlyAndSubtractsTheCredits) {
  Engine e;
  test::SetUpCommonPage(e);
  PageItems& it = e.items;
  // Amounts the user typed are added as they are.
  it.Registration.Cap = 100.004;
  it.Title.Cap = 50.003;
  it.DocumentFee.Cash = 75.001;
  e.SumStartUps();
  EXPECT_DOUBLE_EQ(e.res.TotalStartUps.Cap, 150.007);
  EXPECT_DOUBLE_EQ(e.res.TotalStartUps.Cash, 75.001);

  // Computed items are rounded to cents; trade equity and the rebate are credits.
  it.FirstPayment.Cap = 368.497222;
  it.STaxSumPmt.Cash = 10.004;
  it.LuxuryTax.Cap = 239.99999463558197;
  it.TradeEquity.Cap = 1000;
  it.LeaseRebate.Cash = 500;
  e.SumStartUps();
  EXPECT_NEAR(e.res.TotalStartUps.Cap, 150.007 + 368.50 + 240.00 - 1000, 1e-9);
  EXPECT_NEAR(e.res.TotalStartUps.Cash, 75.001 + 10.00 - 500, 1e-9);
}

}  // namespace
}  // namespace qv

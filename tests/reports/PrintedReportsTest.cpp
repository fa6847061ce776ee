// The shipped Payment Tables and margin (RovOzevi) reports merged for small deals worked by
// hand: every column set the table uses prints its parameters, the margin column prints the
// margin each row was worked with, and the margin's parts add up to the margin printed.
#include <gtest/gtest.h>

#include "engine/PaymentTable.h"
#include "platform/files/AtomicFile.h"
#include "reports/ReportMerge.h"
#include "reports/SampleDeal.h"
#include "tests/reports/PrintedText.h"

namespace qv::reports {
namespace {

std::string MergedText(const ReportContext& ctx, const char* name) {
  std::string report;
  const MergeResult r = MergeTemplateFile(ctx, test::DataFolder() + name, report);
  EXPECT_TRUE(r.ok()) << name << ": " << r.message;
  return test::ReportText(report);
}

// The sample deal (cap cost 22,100 at its margin of 1,000, so 21,100 + m at margin m; tax 6 %
// on the payment) with a payment table of column set 4 only: 60 months, factor .0025,
// residual 12,000.
struct SixtyMonthTable : test::SampleDeal {
  explicit SixtyMonthTable(double start) {
    for (int i = 1; i <= 3; ++i) e.TableMonths[i] = e.TableFactors[i] = e.TableResiduals[i] = 0;
    e.TableMonths[4] = 60;
    e.TableFactors[4] = 0.0025;
    e.TableResiduals[4] = 12000;
    e.TableMarginStart = start;
    e.TableMarginEnd = start + 100;
    e.TableMarginStep = 50;
    FillPaymentTableSheet(e, tables, true);
  }
};

TEST(PaymentTablesReport, PrintsTheParametersOfEveryColumnSetInUse) {
  SixtyMonthTable d(500);
  const std::string text = MergedText(d.ctx, "Tables.rtf");
  // Sets 1 to 3 are not in use: nothing under them; set 4 prints its three values.
  EXPECT_EQ(test::LineStarting(text, "Months\t"), "Months\t\t\t\t60.00") << text;
  EXPECT_EQ(test::LineStarting(text, "Money factor\t"), "Money factor\t\t\t\t.002500") << text;
  EXPECT_EQ(test::LineStarting(text, "Residual\t"), "Residual\t\t\t\t$12,000.00") << text;
  EXPECT_NE(text.find("Months=60"), std::string::npos) << text;
  // Margin 500: cap 21,600; (21600 - 12000) / 60 + 33600 x .0025 = 160 + 84 = 244.00,
  // with 6 % tax 258.64.
  EXPECT_NE(text.find("500\t21,600.00\t\t\t\t258.64"), std::string::npos) << text;
}

TEST(PaymentTablesReport, TheMarginColumnShowsTheMarginOfEachRowToTheCent) {
  SixtyMonthTable d(952.59);
  const std::string text = MergedText(d.ctx, "Tables.rtf");
  // Margin 952.59: cap 22,052.59; (22052.59 - 12000) / 60 + 34052.59 x .0025
  // = 167.543167 + 85.131475 = 252.674642, with 6 % tax 267.835120 -> 267.84.
  EXPECT_NE(text.find("\n952.59\t22,052.59\t\t\t\t267.84\n"), std::string::npos) << text;
  // Margin 1,002.59: cap 22,102.59; 168.376500 + 85.256475 = 253.632975, x 1.06 = 268.850954.
  EXPECT_NE(text.find("\n1,002.59\t22,102.59\t\t\t\t268.85\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n1,052.59\t22,152.59\t"), std::string::npos) << text;
  EXPECT_EQ(text.find("\n953\t"), std::string::npos) << text;
  // Whole-dollar margins stay whole.
  EXPECT_EQ(TableMarginPattern(SixtyMonthTable(500).tables), "#,##0");
  EXPECT_EQ(TableMarginPattern(d.tables), "#,##0.00");
}

// The margin report's parts, each case worked by hand: the parts printed add up to the
// margin printed, the rest of the margin printed as "Other".
TEST(MarginReport, ThePartsAddUpToTheMarginPrinted) {
  struct Case {
    const char* what;
    double margin, profit, advertising, incentive, holdback, storedOther;
    const char* profitLine;
    const char* advertisingLine;
    const char* otherLine;
    const char* marginLine;
  };
  const Case cases[] = {
      // The margin window never opened: the whole margin is "other".
      {"never split", 1000, 0, 0, 0, 0, 0, "Profit\t ", "Advertising\t ", "Other\t$1,000.00", "$1,000.00"},
      // Profit 600 and advertising 1,000 set (margin 1,600, other 0), then margin 1,500
      // typed in the main window: other is 1,500 - 1,600 = -100.
      {"margin typed after a split", 1500, 600, 1000, 0, 0, 0, "Profit\t$600.00", "Advertising\t$1,000.00",
       "Other\t($100.00)", "$1,500.00"},
      // 600 + 100 - 200 - 300 = 200, other 800 whatever was stored.
      {"credits", 1000, 600, 100, -200, -300, 50, "Profit\t$600.00", "Advertising\t$100.00", "Other\t$800.00",
       "$1,000.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::SampleDeal d;
    d.e.page.Margin = c.margin;
    d.e.page.Profit = c.profit;
    d.e.page.Advertising = c.advertising;
    d.e.page.Incentive = c.incentive;
    d.e.page.Holdback = c.holdback;
    d.e.page.Other = c.storedOther;
    d.e.RecalcPage();
    const std::string text = MergedText(d.ctx, "RovOzevi.rtf");
    EXPECT_EQ(test::LineStarting(text, "Profit\t"), c.profitLine) << text;
    EXPECT_EQ(test::LineStarting(text, "Advertising\t"), c.advertisingLine) << text;
    EXPECT_EQ(test::LineStarting(text, "Other\t"), c.otherLine) << text;
    const std::string margin = test::LineStarting(text, "Margin over invoice");
    EXPECT_EQ(margin.substr(margin.rfind('\t') + 1), c.marginLine) << text;
  }
}

}  // namespace
}  // namespace qv::reports

// The windows that show a page's figures show them after every calculation of the page,
// whatever made it: a solve (cap cost, force payment, residual), a typed entry of the main
// window. Each figure expected is worked out by hand from the deal.
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <string>

#include "dialogs/Compare.h"
#include "dialogs/ForceCap.h"
#include "dialogs/ForcePmt.h"
#include "dialogs/Tables.h"
#include "dialogs/Totals.h"
#include "engine/Runtime.h"
#include "tests/dialogs/AnalysisFixture.h"

namespace qv::test {
namespace {

// Constant-yield payment with and without the 6 % tax of the "Home" setting.
double PaymentNT(double cap, double residual, double factor, double months) {
  return (cap + residual) * factor + (cap - residual) / months;
}
double PaymentWT(double cap, double residual, double factor, double months) {
  return PaymentNT(cap, residual, factor, months) * 1.06;
}
std::string Money(double v) { return Format(v, "$#,##0.00;; "); }

// Page 1 is the sample deal: invoice 20000, destination 500, MSRP 22000, margin 1000,
// nothing capitalised: purchase price and cap cost 21500.
class FiguresAfterRecalcTest : public AnalysisTest {
 protected:
  void TearDown() override {
    windows.Unload<ForceCap>();
    windows.Unload<ForcePmt>();
    windows.Unload<Totals>();
    windows.Unload<Compare>();
    windows.Unload<Tables>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    AnalysisTest::TearDown();
  }
  Totals& OpenTotals() {
    qv->mnuOptionTotals_Click();
    return windows.Get<Totals>();
  }
  // Force Payment: solves `item` (0 margin, 4 residual) for the payment typed, then OK.
  void ForcePayment(int item, const std::string& payment) {
    ForcePmt& w = windows.Get<ForcePmt>();
    w.Option1[item]->setChecked(true);
    w.Text1_GotFocus();
    w.Text1->setText(QString::fromStdString(payment));
    w.Text1_LostFocus();
    ASSERT_TRUE(w.HasApplicableResult());
    w.Command2_Click(0);
    windows.Unload<ForcePmt>();
  }
  static std::string Shown(const QLabel* l) { return l->text().toStdString(); }
};

TEST_F(FiguresAfterRecalcTest, TotalsShowTheFiguresOfEachSolveWhileOpen) {
  Totals& w = OpenTotals();
  EXPECT_EQ(Shown(w.Label3[4]), "$1,000.00");
  EXPECT_EQ(Shown(w.Label3[5]), "$21,500.00");

  // Cap Cost to 25,000 by the margin: nothing is capitalised, so the margin is
  // 25000 - 20000 - 500 = 4500 and the purchase price 25000.
  {
    ForceCap& c = windows.Get<ForceCap>();
    c.Option1[0]->setChecked(true);
    c.Text1->setText("$25,000.00");
    c.Command1_Click(0);
    ASSERT_TRUE(c.Reached());
  }
  EXPECT_EQ(Shown(w.Label3[4]), "$4,500.00");
  EXPECT_EQ(Shown(w.Label3[5]), "$25,000.00");
  EXPECT_EQ(Shown(w.Label3[3]), "$20,500.00") << "the invoice total stays";

  // Force Payment of 368.50 by the margin: the margin of the sample deal, 1000, gives
  // ((21500 + 12000) x .0025 + 9500 / 36) x 1.06 = 368.497; the solve comes within cents.
  ForcePayment(0, "368.50");
  EXPECT_NEAR(eng.page.Margin, 1000, 0.3);
  EXPECT_NEAR(PaymentWT(20500 + eng.page.Margin, 12000, 0.0025, 36), 368.50, 0.011);
  EXPECT_EQ(Shown(w.Label3[4]), Money(eng.page.Margin));
  EXPECT_EQ(Shown(w.Label3[5]), Money(20500 + eng.page.Margin)) << "invoice + destination + margin";

  // A residual solve: from a residual of 10500 back to the one that gives 368.50 (12000).
  // The totals do not depend on the residual: they show the page as it is.
  Type(4, "1000");
  Type(7, "10500");
  EXPECT_EQ(Shown(w.Label3[4]), "$1,000.00") << "a typed margin shows at once";
  ForcePayment(4, "368.50");
  EXPECT_NEAR(eng.page.Residual, 12000, 0.4);
  EXPECT_EQ(Shown(w.Label3[4]), "$1,000.00");
  EXPECT_EQ(Shown(w.Label3[5]), "$21,500.00");
  EXPECT_EQ(Shown(w.Label3[9]), "$22,500.00");
}

TEST_F(FiguresAfterRecalcTest, TheComparisonColumnOfTheCurrentPageFollowsASolve) {
  qv->mnuAnalysis_Click(1);
  Compare& c = windows.Get<Compare>();
  const grid::Sheet& s = c.CompareSheetData;
  ASSERT_EQ(c.ColumnPage[1], 1);
  EXPECT_EQ(s.TextRC(10, 1), "368.50");

  // Residual 10500: ((21500 + 10500) x .0025 + 11000 / 36) x 1.06 = 408.69.
  Type(7, "10500");
  EXPECT_EQ(s.TextRC(10, 1), "408.69");
  EXPECT_EQ(s.TextRC(8, 1), "10,500  (47%)") << "10500 of 22500";

  ForcePayment(4, "368.50");
  const double residual = eng.page.Residual;
  EXPECT_NEAR(residual, 12000, 0.4);
  EXPECT_EQ(s.TextRC(8, 1), "12,000  (53%)");
  EXPECT_EQ(s.TextRC(10, 1), Format(PaymentWT(21500, residual, 0.0025, 36), "#,###.00;; "));
}

TEST_F(FiguresAfterRecalcTest, TheCapCostBoxFollowsTheCalculationUntilATargetIsTyped) {
  ForceCap& c = windows.Get<ForceCap>();
  EXPECT_EQ(c.Text1->text(), "$21,500.00");
  // A cap reduction of 1000 typed in the main window: 21500 - 1000.
  Type(5, "1000");
  EXPECT_EQ(c.Text1->text(), "$20,500.00");
  // A target the user typed stays while the page changes under it.
  c.Text1->setText("$19,000.00");
  c.Text1->setModified(true);
  Type(5, "0");
  EXPECT_EQ(c.Text1->text(), "$19,000.00");
}

TEST_F(FiguresAfterRecalcTest, ThePaymentTableFollowsACalculationOfItsPage) {
  qv->mnuAnalysis_Click(2);
  Tables& t = windows.Get<Tables>();
  const grid::Sheet& s = t.TablesSheetData;
  ASSERT_DOUBLE_EQ(s.NumberRC(21, 1), 1000);
  EXPECT_DOUBLE_EQ(s.NumberRC(21, 4), 347.64);
  // A cap reduction of 1000: at a margin of 1000 the cap cost is 20500,
  // (20500 + 12000) x .0025 + 8500 / 36 = 317.36.
  Type(5, "1000");
  EXPECT_DOUBLE_EQ(s.NumberRC(21, 4), 317.36);
  EXPECT_DOUBLE_EQ(s.NumberRC(21, 4), Engine::RoundNum(PaymentNT(20500, 12000, 0.0025, 36), 2));
  // The fill put the page back as the entry left it.
  EXPECT_DOUBLE_EQ(eng.page.CapRd, 1000);
  EXPECT_EQ(Text(qv->lblPayment[1]), Money(Engine::RoundNum(PaymentWT(20500, 12000, 0.0025, 36), 2)));
}

}  // namespace
}  // namespace qv::test

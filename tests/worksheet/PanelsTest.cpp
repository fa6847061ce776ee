// The Lease view's slide-out panels: the motion, the cash-due grid and the payment
// breakdown.
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <functional>

#include "engine/NumText.h"
#include "platform/grid/GridWidget.h"
#include "tests/worksheet/QVFixture.h"

namespace qv::test {
namespace {

class PanelsTest : public QVTest {
 protected:
  void SetUp() override {
    QVTest::SetUp();
    Load();
  }
  std::string Value(int i) const { return Text(qv->lblValue[i]); }
  std::string Descrip(int i) const { return Text(qv->lblDescrip[i]); }
  std::vector<std::pair<std::string, std::string>> CashRows() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (int r = 1; r <= qv->CashSheetData.MaxRow(); ++r)
      out.emplace_back(qv->CashSheetData.TextRC(r, 1), qv->CashSheetData.TextRC(r, 2));
    return out;
  }
};

// A panel that is out shows the page's figures after every calculation, as the views do.
TEST_F(PanelsTest, APanelThatIsOutFollowsEveryCalculation) {
  CommonPage();
  // The payment breakdown: a margin of 2000 gives a cap cost of 20000 + 500 + 2000 = 22500
  // and a depreciation of (22500 - 12000) / 36 = 291.67.
  qv->Command5_Click(0);
  ASSERT_TRUE(qv->PaymentPanelOut());
  EXPECT_EQ(Value(0), "$21,500.00");
  Type(4, "2000");
  EXPECT_EQ(Value(0), "$22,500.00");
  EXPECT_EQ(Value(2), "$10,500.00");
  EXPECT_EQ(Value(4), "$291.67");

  // The cash due: a cap reduction of 1000 typed while the panel is out shows in its row.
  qv->Command5_Click(1);
  ASSERT_TRUE(qv->CashPanelOut());
  auto row = [&](const std::string& label) {
    for (const auto& [l, v] : CashRows())
      if (l == label) return v;
    return std::string("(none)");
  };
  EXPECT_EQ(row("Cap Reduction Cash"), "0");
  Type(5, "1000");
  EXPECT_EQ(row("Cap Reduction Cash"), "1000");
}

TEST_F(PanelsTest, PanelsSlideInTwelveStepsAndLandOnTheirEnds) {
  struct Case {
    int panel;
    float outLeft, outWidth;
  };
  for (const Case c : {Case{0, 510, 5745}, Case{1, 2805, 3435}}) {
    SCOPED_TRACE(c.panel);
    std::vector<std::pair<float, float>> steps;
    prompt.SetDoEventsAction([&] { steps.emplace_back(qv->PanelLeft[c.panel], qv->PanelWidth[c.panel]); });
    auto slide = [&](int direction) {
      steps.clear();
      if (c.panel == 0) qv->SlidePaymentPanel(direction);
      else qv->SlideCashPanel(direction);
    };
    QFrame* frame = c.panel == 0 ? qv->Picture3 : qv->Picture5;

    slide(0);
    ASSERT_EQ(steps.size(), 12u);
    // Equal steps from 6240 / 3145, the first one already moved.
    EXPECT_FLOAT_EQ(steps[0].first, 6240 + (c.outLeft - 6240) / 12);
    EXPECT_FLOAT_EQ(steps[0].second, 3145 + (c.outWidth - 3145) / 12);
    EXPECT_FLOAT_EQ(steps[5].first, 6240 + (c.outLeft - 6240) / 2);
    EXPECT_EQ(steps[11].first, c.outLeft);
    EXPECT_EQ(steps[11].second, c.outWidth);
    EXPECT_FALSE(frame->isHidden());
    EXPECT_TRUE(c.panel == 0 ? qv->PaymentPanelOut() : qv->CashPanelOut());

    slide(1);
    ASSERT_EQ(steps.size(), 12u);
    EXPECT_FLOAT_EQ(steps[0].first, c.outLeft + (6240 - c.outLeft) / 12);
    EXPECT_EQ(qv->PanelLeft[c.panel], 6240.0f);
    EXPECT_EQ(qv->PanelWidth[c.panel], 3145.0f);
    EXPECT_TRUE(frame->isHidden());
    EXPECT_FALSE(c.panel == 0 ? qv->PaymentPanelOut() : qv->CashPanelOut());
  }
}

TEST_F(PanelsTest, ButtonsSlideOutAndBackAndATabChangeClosesThePanel) {
  CommonPage();
  ASSERT_TRUE(qv->Command5[0]->isEnabled());
  ASSERT_TRUE(qv->Command5[1]->isEnabled());
  EXPECT_TRUE(qv->Command6[0]->isEnabled());  // prints the payment calculations report
  qv->Command5_Click(0);
  EXPECT_TRUE(qv->PaymentPanelOut());
  // The sample deal: 9500 / 36 = 263.89 plus 33500 x .0025 = 83.75 gives 347.64; with 6 %
  // tax 20.86 the payment is 368.50, as the Lease view shows it.
  EXPECT_EQ(Value(12), "$347.64");
  EXPECT_EQ(Value(15), "$368.50");
  EXPECT_EQ(Value(15), Text(qv->lblPayment[1]));
  qv->Command5_Click(0);
  EXPECT_FALSE(qv->PaymentPanelOut());
  EXPECT_TRUE(qv->Picture3->isHidden());

  qv->Command5_Click(1);
  EXPECT_TRUE(qv->CashPanelOut());
  qv->Command7_Click(1);
  EXPECT_FALSE(qv->CashPanelOut());

  qv->Command5_Click(1);
  qv->SelectTab(2);
  EXPECT_FALSE(qv->CashPanelOut());
  qv->SelectTab(1);
  qv->Command5_Click(1);  // out again, not back
  EXPECT_TRUE(qv->CashPanelOut());
  qv->Command6_Click(1);  // the other panel's close leaves this one
  EXPECT_TRUE(qv->CashPanelOut());
}

// One panel at a time: the two cover the same deal fields and their buttons share letters
// ("&Print", "C&lose"). Opening one slides the other back first, whichever is out.
TEST_F(PanelsTest, OpeningOnePanelSlidesTheOtherBackFirst) {
  CommonPage();
  struct Case {
    int first, second;
  };
  for (const Case c : {Case{0, 1}, Case{1, 0}}) {
    SCOPED_TRACE(c.first);
    QFrame* panels[2] = {qv->Picture3, qv->Picture5};
    auto out = [&](int i) { return i == 0 ? qv->PaymentPanelOut() : qv->CashPanelOut(); };
    qv->Command5_Click(c.first);
    ASSERT_TRUE(out(c.first));
    qv->Command5_Click(c.second);
    EXPECT_TRUE(out(c.second));
    EXPECT_FALSE(out(c.first));
    EXPECT_TRUE(panels[c.first]->isHidden());
    EXPECT_EQ(qv->PanelLeft[c.first], 6240.0f);
    // Only the open panel's Print and Close can be reached.
    EXPECT_EQ(qv->Command6[0]->isVisibleTo(qv.get()), c.second == 0);
    EXPECT_EQ(qv->Command7[0]->isVisibleTo(qv.get()), c.second == 1);
    qv->Command5_Click(c.second);
    EXPECT_TRUE(panels[0]->isHidden() && panels[1]->isHidden());
  }
}

// Escape slides an open panel back, as its "C&lose" button does, wherever the focus is
// while the panel is out: on the button that opened it (a click), in the deal field where the
// Alt letter was pressed, or in the cash-due grid clicked on the panel.
TEST_F(PanelsTest, EscapeSlidesAnOpenPanelBack) {
  CommonPage();
  ASSERT_TRUE(ShowActive());
  ASSERT_TRUE(qv->Picture3->isHidden() && qv->Picture5->isHidden());
  QLineEdit* field = nullptr;
  for (QLineEdit* box : qv->Text3)
    if (box && box->isVisible() && box->isEnabled()) {
      field = box;
      break;
    }
  ASSERT_NE(field, nullptr);
  enum class How { ClickButton, AltLetterInAField, ClickGrid };
  struct Case {
    int panel;
    How how;
  };
  for (const Case c : {Case{0, How::ClickButton}, Case{1, How::ClickButton}, Case{0, How::AltLetterInAField},
                       Case{1, How::AltLetterInAField}, Case{1, How::ClickGrid}}) {
    SCOPED_TRACE(testing::Message() << "panel " << c.panel << " how " << int(c.how));
    auto out = [&] { return c.panel == 0 ? qv->PaymentPanelOut() : qv->CashPanelOut(); };
    if (c.how == How::AltLetterInAField) {
      QTest::mouseClick(field, Qt::LeftButton);
      ASSERT_EQ(QApplication::focusWidget(), field);
      QTest::keyClick(field, c.panel == 0 ? Qt::Key_Y : Qt::Key_Q, Qt::AltModifier);
      // A button's letter presses it as a click that shows: it goes through a moment later.
      for (int i = 0; i < 100 && !out(); ++i) QTest::qWait(10);
    } else {
      QTest::mouseClick(qv->Command5[c.panel], Qt::LeftButton);
    }
    ASSERT_TRUE(out());
    if (c.how == How::ClickGrid) {
      auto* view = qv->CashSheet->findChild<QTableView*>();
      ASSERT_NE(view, nullptr);
      QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
      ASSERT_TRUE(qv->CashSheet->isAncestorOf(QApplication::focusWidget()) ||
                  QApplication::focusWidget() == qv->CashSheet);
      ASSERT_TRUE(out());
    }
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Qt::Key_Escape);
    EXPECT_FALSE(out());
    EXPECT_TRUE(qv->Picture3->isHidden() && qv->Picture5->isHidden());
    EXPECT_EQ(qv->PanelLeft[c.panel], 6240.0f);
  }
  // With no panel out Escape does nothing, and the deal field keeps what it shows.
  QTest::mouseClick(field, Qt::LeftButton);
  const QString shown = field->text();
  QTest::keyClick(field, Qt::Key_Escape);
  EXPECT_EQ(field->text(), shown);
  EXPECT_TRUE(qv->Picture3->isHidden() && qv->Picture5->isHidden());
}

TEST_F(PanelsTest, CashDueGridListsTheCashItemsThenTheTotals) {
  eng.tax.TaxMethod = 0;
  eng.items = PageItems{};
  eng.items.FirstPayment.Cap = 368.5;  // capitalised: not listed
  eng.items.Security.Cash = 375;
  eng.items.Registration.Cash = 150;
  eng.items.STaxSumPmt.Cash = 40.25;
  eng.items.TradeEquity.Cash = -1200;  // an equity entered as cash keeps its sign
  eng.items.LeaseRebate.Cash = -500;
  eng.items.STaxOnFeesTaxes.Cash = 9;
  eng.items.TotalAdjust.Cash = 60;
  eng.page.CapRd = 1000;
  eng.res.TotalStartUps.Cash = 375 + 150 + 40.25 - 1200 - 500 + 9;
  eng.res.LCashReqd = 2345.67;
  qv->FillCashDueGrid();
  using Rows = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(CashRows(), (Rows{{"Security Deposit", "375"},
                             {"Registration", "150"},
                             {"Tax on Sum of Pmts", "40.25"},
                             {"Less Trade Equity", "-1200"},
                             {"Less Rebate", "-500"},
                             {"Tax on Fees & Taxes", "9"},
                             {"Total Cash Start-Ups", "-1125.75"},
                             {"Cap Reduction Cash", "1000"},
                             {"Cash Adjustments", "60"},
                             {"Total Cash Required", "2345.67"}}));
  EXPECT_FALSE(qv->Picture5->isHidden());

  // A second fill with fewer items leaves nothing of the first; tax method 1 names the
  // payment tax after the purchase price.
  eng.tax.TaxMethod = 1;
  eng.items = PageItems{};
  eng.items.STaxSumPmt.Cash = 1290;
  eng.res.TotalStartUps.Cash = 1290;
  eng.page.CapRd = 0;
  eng.res.LCashReqd = 1290;
  qv->FillCashDueGrid();
  EXPECT_EQ(CashRows(), (Rows{{"Tax on Purchase Price", "1290"},
                             {"Total Cash Start-Ups", "1290"},
                             {"Cap Reduction Cash", "0"},
                             {"Cash Adjustments", "0"},
                             {"Total Cash Required", "1290"}}));
  // Nothing in cash: the totals are rows 1 to 4.
  eng.items = PageItems{};
  qv->FillCashDueGrid();
  ASSERT_EQ(qv->CashSheetData.MaxRow(), 4);
  EXPECT_EQ(qv->CashSheetData.TextRC(1, 1), "Total Cash Start-Ups");
}

TEST_F(PanelsTest, PaymentBreakdownShowsHowThePaymentIsBuilt) {
  // Cap cost 24500 (the sample deal with a margin of 4000), residual 15500 over 36 months:
  // depreciation 9000 / 36 = 250.00; rent 40000 x .0025 = 100.00; base 350.00; tax 6 % of
  // it 21.00; payment 371.00.
  CommonPage();
  qv->SelectTab(1);
  eng.page.Margin = 4000;
  eng.page.Residual = 15500;
  eng.RecalcPage();
  qv->ShowPaymentBreakdown();
  const std::vector<std::string> values = {
      "$24,500.00", "$15,500.00", "$9,000.00", "36.00",     "$250.00",   "$24,500.00",
      "$15,500.00", "$40,000.00", ".002500",   "$100.00",   "$250.00",   "$100.00",
      "$350.00",    "N/A ",       "$21.00",    "$371.00",
      "36.00 x $371.00 = $13,356.00", "36.00 x $100.00 = $3,600.00"};
  for (int i = 0; i < 18; ++i) EXPECT_EQ(Value(i), values[i]) << "lblValue " << i;
  EXPECT_EQ(Descrip(11), "Sales Tax: (.0600 x $350.00)");
  EXPECT_EQ(Descrip(15), "Ford Admin Fee:");
  EXPECT_EQ(Descrip(0), "Adjusted Cap Cost:");
  EXPECT_EQ(Value(15), Text(qv->lblPayment[1]));

  // Tax up front (methods 1 to 3, paid in cash here): no tax in the payment.
  eng.tax.TaxMethod = 2;
  eng.tax.DefaultCapCash = 0;
  eng.RecalcPage();
  qv->ShowPaymentBreakdown();
  EXPECT_EQ(Value(14), "N/A ");
  EXPECT_EQ(Value(15), "$350.00");
  EXPECT_EQ(Descrip(11), "Sales Tax: (.0600 x $350.00)");
  EXPECT_EQ(Value(15), Text(qv->lblPayment[1]));

  // No term: no depreciation, no payment, and the totals multiply by 0.
  eng.page.Months = 0;
  eng.RecalcPage();
  qv->ShowPaymentBreakdown();
  EXPECT_EQ(Value(3), " ");
  EXPECT_EQ(Value(4), " ");
  EXPECT_EQ(Value(16), ".00 x   =  ");
  EXPECT_EQ(Value(15), " ");

  // Ford APR method on a cap of 19950 (invoice 18450) and a residual of 11000: the admin fee
  // .00111 x 19,950.00 = 22.1445, 22.14 added to the payment.
  eng.page.Months = 36;
  eng.page.LType = 3;
  eng.page.FordAPR = 0.06;
  eng.page.FordAdminFactor = 0.00111;
  eng.page.BaseInv = 18450;
  eng.page.Margin = 1000;
  eng.page.Residual = 11000;
  eng.RecalcPage();
  qv->ShowPaymentBreakdown();
  EXPECT_EQ(Descrip(15), "Ford Admin Fee: (.00111 x $19,950.00)");
  EXPECT_EQ(Value(13), "$22.14");
  const double base = ParseAmountText(Value(12));
  EXPECT_NEAR(ParseAmountText(Value(15)) - base, 22.14, 1e-9);
  EXPECT_NE(Value(8), ".002500");  // the factor comes from the APR
  EXPECT_EQ(Value(15), Text(qv->lblPayment[1]));
}

// The breakdown is the page's own payment whatever its lease method and luxury tax: its
// lines add up to the payment the main window shows. Worked by hand on the sample deal
// (cap 21500, residual 12000, 36 months, factor .0025, 6 % tax on each payment) and on a
// luxury car (invoice 52000, MSRP 58000, destination 1000, margin 3000: price 56000, luxury
// tax 6 % of the 20000 above 36000 = 1200, capitalised and repaid without rent charge; 39
// months, residual 30000, factor .0018).
TEST_F(PanelsTest, PaymentBreakdownIsThePagesOwnPayment) {
  auto luxuryCar = [](Engine& e) {
    qv::sample::SetLuxuryCarFields(e.page);
  };
  struct Case {
    const char* what;
    std::function<void(Engine&)> set;
    std::vector<std::pair<int, std::string>> values;    // lblValue(k)
    std::vector<std::pair<int, std::string>> descrips;  // lblDescrip(k)
    std::string luxury;                                 // the luxury-tax line, "" when hidden
  };
  const Case cases[] = {
      // 9500 / 36 = 263.89 + 33500 x .0025 = 83.75: 347.64; 347.638889 x 1.06 = 368.50.
      {"constant yield",
       [](Engine&) {},
       {{4, "$263.89"}, {7, "$33,500.00"}, {9, "$83.75"}, {11, "$83.75"}, {12, "$347.64"}, {14, "$20.86"},
        {15, "$368.50"}, {16, "36.00 x $368.50 = $13,266.00"}, {17, "36.00 x $83.75 = $3,015.00"}},
       {{0, "Adjusted Cap Cost:"}, {7, "Cap Cost + Residual:"}, {11, "Sales Tax: (.0600 x $347.64)"}},
       ""},
      // 56000 earns rent: 26000 / 39 = 666.67, 86000 x .0018 = 154.80, 1200 / 39 = 30.77;
      // 852.235897, x 1.06 = 903.37; 39 x 903.37 = 35,231.43.
      {"luxury car",
       luxuryCar,
       {{0, "$56,000.00"}, {2, "$26,000.00"}, {4, "$666.67"}, {7, "$86,000.00"}, {8, ".001800"}, {9, "$154.80"},
        {10, "$666.67"}, {11, "$154.80"}, {12, "$852.24"}, {14, "$51.13"}, {15, "$903.37"},
        {16, "39.00 x $903.37 = $35,231.43"}, {17, "39.00 x $154.80 = $6,037.20"}},
       {{0, "Cap Cost less Luxury Tax:"}, {11, "Sales Tax: (.0600 x $852.24)"}},
       "$30.77"},
      // The luxury tax with its own up-front tax: (852.235897 - 30.769231) x .06 = 49.29 on
      // 821.47; 901.523897 shows as 901.52, so the tax line is 901.52 - 852.24 = 49.28.
      {"luxury car, luxury tax taxed up front",
       [&](Engine& e) {
         luxuryCar(e);
         e.items.LuxuryTax.AlsoTax = 1;
       },
       {{12, "$852.24"}, {14, "$49.28"}, {15, "$901.52"}},
       {{11, "Sales Tax: (.0600 x $821.47)"}},
       "$30.77"},
      // Method 1: 9500 / 36 + 21500 x .0025 = 263.89 + 53.75 = 317.64; x 1.06 = 336.70.
      {"method 1",
       [](Engine& e) { e.page.LType = 1; },
       {{7, "$21,500.00"}, {8, ".002500"}, {9, "$53.75"}, {12, "$317.64"}, {14, "$19.06"}, {15, "$336.70"},
        {17, "36.00 x $53.75 = $1,935.00"}},
       {{7, "Cap Cost Only:"}},
       ""},
      // Method 2: 21500 x .03 - 12000 x .025 = 645.00 - 300.00 = 345.00, less the
      // depreciation 263.89: 81.11 rent; x 1.06 = 365.70. The total rent is 36 x 81.11 =
      // 2919.96 (not 36 x 345 - 9500 = 2920.00).
      {"method 2",
       [](Engine& e) {
         e.page.LType = 2;
         e.page.Factor = 0.03;
         e.page.Factor2 = 0.025;
       },
       {{4, "$263.89"}, {7, "$345.00"}, {8, "$263.89"}, {9, "$81.11"}, {12, "$345.00"}, {14, "$20.70"},
        {15, "$365.70"}, {16, "36.00 x $365.70 = $13,165.20"}, {17, "36.00 x $81.11 = $2,919.96"}},
       {{7, "Cap x .030000 - Res x .025000:"}, {8, "Less Depreciation:"}, {9, "Monthly Rent Charge:"}},
       ""},
      // Factor .00213: 9500 / 36 = 263.89 + 33500 x .00213 = 71.355: 335.243889 shows as
      // 335.24, so the rent shown is 71.35 and the total rent 36 x 71.35 = 2568.60 (not
      // 36 x 71.355 = 2568.78); x 1.06 = 355.36, 36 x 355.36 = 12792.96.
      {"factor .00213",
       [](Engine& e) { e.page.Factor = 0.00213; },
       {{9, "$71.35"}, {12, "$335.24"}, {15, "$355.36"}, {16, "36.00 x $355.36 = $12,792.96"},
        {17, "36.00 x $71.35 = $2,568.60"}},
       {},
       ""},
      // 45 months, factor .0032366: 9500 / 45 = 211.11 + 33500 x .0032366 = 108.4261:
      // 319.537211 (319.54), rent 108.43, 45 x 108.43 = 4879.35; x 1.06 = 338.71.
      {"45 months",
       [](Engine& e) {
         e.page.Months = 45;
         e.page.Factor = 0.0032366;
       },
       {{4, "$211.11"}, {9, "$108.43"}, {15, "$338.71"}, {16, "45.00 x $338.71 = $15,241.95"},
        {17, "45.00 x $108.43 = $4,879.35"}},
       {},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CommonPage();
    eng.items.LuxuryTax.AlsoTax = 0;
    qv->SelectTab(1);
    c.set(eng);
    eng.RecalcPage();
    qv->ShowPaymentBreakdown();
    for (const auto& [k, text] : c.values) EXPECT_EQ(Value(k), text) << "lblValue " << k;
    for (const auto& [k, text] : c.descrips) EXPECT_EQ(Descrip(k), text) << "lblDescrip " << k;
    EXPECT_EQ(qv->lblLuxuryValue->isVisibleTo(qv->Picture3), !c.luxury.empty());
    if (!c.luxury.empty()) EXPECT_EQ(Text(qv->lblLuxuryValue), c.luxury);
    // The main window's "Monthly Payment w/Tax", to the cent, and its "Total Rent" box.
    EXPECT_EQ(Value(15), Text(qv->lblPayment[1]));
    EXPECT_EQ(Value(17).substr(Value(17).rfind(' ') + 1), Text(qv->Text3[10]));
    // The lines add up: depreciation, rent and luxury tax to the base; base, fee and tax to
    // the payment.
    const double luxury = c.luxury.empty() ? 0 : ParseAmountText(c.luxury);
    EXPECT_NEAR(ParseAmountText(Value(10)) + ParseAmountText(Value(11)) + luxury, ParseAmountText(Value(12)), 1e-9);
    EXPECT_NEAR(ParseAmountText(Value(12)) + ParseAmountText(Value(14)), ParseAmountText(Value(15)), 1e-9);
    // Each total holds as printed: the count times the figure beside it.
    for (int k : {16, 17}) {
      const std::string line = Value(k);
      const size_t x = line.find(" x "), eq = line.find(" = ");
      ASSERT_TRUE(x != std::string::npos && eq != std::string::npos) << line;
      EXPECT_NEAR(ParseAmountText(line.substr(0, x)) * ParseAmountText(line.substr(x + 3, eq - x - 3)),
                  ParseAmountText(line.substr(eq + 3)), 0.001)
          << line;
    }
  }
}

// The steps a user takes on a fresh start with the shipped settings: a luxury car typed in,
// then the Payment button. Luxury tax 6 % of (56000 - 36000) = 1200, capitalised without
// rent charge: (56000 + 30000) x .0018 + 26000 / 39 + 1200 / 39 = 852.2359, x 1.06 = 903.37.
TEST_F(PanelsTest, TypedLuxuryCarShowsTheMainWindowsPaymentOnThePanel) {
  qv->SelectTab(1);
  for (const auto& [box, text] : std::vector<std::pair<int, std::string>>{
           {0, "52000"}, {1, "58000"}, {2, "1000"}, {3, "1000"}, {4, "3000"}, {6, "39"}, {7, "30000"}, {9, ".0018"}})
    Type(box, text);
  EXPECT_EQ(Text(qv->lblPayment[1]), "$903.37");
  qv->Command5_Click(0);
  EXPECT_TRUE(qv->PaymentPanelOut());
  EXPECT_EQ(Value(15), "$903.37");
  EXPECT_EQ(Value(16), "39.00 x $903.37 = $35,231.43");
  EXPECT_EQ(Value(11), "$154.80");
  EXPECT_EQ(Text(qv->lblLuxuryValue), "$30.77");
  EXPECT_EQ(Value(12), "$852.24");
  EXPECT_EQ(Value(14), "$51.13");
}

}  // namespace
}  // namespace qv::test

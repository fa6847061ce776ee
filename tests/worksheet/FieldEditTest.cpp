// Deal field editing: typed text to page values, the money-factor question, the Enter
// focus order and the tax-rate box.
#include <QApplication>
#include <QKeyEvent>

#include <cmath>
#include <functional>

#include "tests/worksheet/QVFixture.h"
#include "worksheet/Settings.h"

namespace qv::test {
namespace {

using ui::Answer;
using ui::Buttons;

// The money factor of a constant-yield lease at an annual rate, from the annuity-due
// payment that runs the cap cost down to the residual.
double FactorAt(double cap, double residual, double apr, double months) {
  // Derives the factor from the payment: i is the monthly rate (an apr of .075 gives .00625) and p
  // is the growth over the whole term.
  const double i = apr / 12;
  const double p = std::pow(1 + i, months);
  // The residual, discounted over the term, is taken off the cap cost, and the rest is paid in
  // equal payments made at the start of each month; this is the ordinary annuity payment divided
  // once more by (1 + i).
  const double payment = (cap - residual / p) * i * std::pow(1 + i, months - 1) / (p - 1);
  // The payment less the straight depreciation is the rent part, and rent = (cap + residual) ×
  // factor gives the factor.
  return (payment - (cap - residual) / months) / (cap + residual);
}

class FieldEditTest : public SampleDealTest<> {};

TEST_F(FieldEditTest, TypedTextBecomesThePageValue) {
  // On the sample page: total invoice 20500, purchase price 21500, MSRP 22500.
  struct Case {
    // The index into qv->Text3 that Type writes the text into.
    int box;
    const char* typed;
    // Reads the stored value back from the engine as a double, so one table covers both double
    // fields and whole-number fields.
    std::function<double(const Engine&)> field;
    double expected;
  };
  auto inv = [](const Engine& e) { return e.page.BaseInv; };
  auto margin = [](const Engine& e) { return e.page.Margin; };
  auto capRd = [](const Engine& e) { return e.page.CapRd; };
  auto residual = [](const Engine& e) { return e.page.Residual; };
  auto invest = [](const Engine& e) { return e.page.InvestRate; };
  auto loanRate = [](const Engine& e) { return e.page.LoanRate; };
  auto fordApr = [](const Engine& e) { return e.page.FordAPR; };
  auto down = [](const Engine& e) { return e.page.DownPmt; };
  auto endLoan = [](const Engine& e) { return e.page.EndLoan; };
  auto days = [](const Engine& e) { return double(e.page.DaysToFirstPayment); };
  auto miles = [](const Engine& e) { return double(e.page.AllowedMiles); };
  // "9", "9%" and ".09" are all expected to store .09 in the rate boxes, while box 18 keeps "1" as
  // 1.
  const Case cases[] = {
      {0, "$21,000", inv, 21000},
      {4, ".05", margin, 1025},  // 5 % of 20500, whole dollars
      {4, "-300", margin, -300},
      {4, "1,500", margin, 1500},
      {5, "(500)", capRd, 500},
      {6, "48", [](const Engine& e) { return e.page.Months; }, 48},
      {7, ".55", residual, 12375},  // 55 % of 22500
      {7, "12,500", residual, 12500},
      {8, "12,000", miles, 12000},
      {11, "9", invest, 0.09},
      {11, "9%", invest, 0.09},
      {11, ".09", invest, 0.09},
      {15, "4.5", invest, 0.045},
      {18, "1", invest, 1},
      {19, "6%", invest, 0.06},
      {14, "9", loanRate, 0.09},
      {14, ".085", loanRate, 0.085},
      {24, "3.9", fordApr, 0.039},
      {12, ".1", down, 2150},  // 10 % of 21500, not rounded
      {12, "3000", down, 3000},
      {12, "-500", down, -500},  // a negative amount is an amount
      {16, ".5", endLoan, 11250},
      {17, "-100", endLoan, -100},
      {13, "48", [](const Engine& e) { return e.page.LoanMonths; }, 48},
      {23, "5,000", [](const Engine& e) { return e.page.Balloon; }, 5000},
      {20, "1000", [](const Engine& e) { return double(e.page.PurchRebate); }, 1000},
      {26, "45", days, 45},
      {10, "3618", [](const Engine& e) { return e.page.Factor; }, 0.003},  // 3618 / (33500 x 36)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.box) + " " + c.typed);
    // Each case reloads the sample page; otherwise an earlier case (the invoice of 21000) would
    // change the base of a later percent case (the margin of 5 % of 20500 = 1025).
    Load();
    CommonPage();
    // Cleared first, so that the -1 below shows that this edit marked the worksheet changed.
    eng.WorksheetModified = 0;
    Type(c.box, c.typed);
    EXPECT_NEAR(c.field(eng), c.expected, 1e-9);
    EXPECT_EQ(eng.WorksheetModified, -1);
    // After the commit, the remembered focus text must equal the reformatted text in the box.
    EXPECT_EQ(windows.Shared().GotFocusText, Text(qv->Text3[c.box]));
  }
  // No typed text in this table may raise a question.
  EXPECT_TRUE(prompt.Asked().empty());
}

TEST_F(FieldEditTest, TradeInFieldsSetTheTradeEquity) {
  // Equity is allowance less payoff: 5000 - 1500 = 3500, which splits between its cap and cash
  // parts.
  Type(21, "5000");
  EXPECT_DOUBLE_EQ(eng.items.TradeAllowance, 5000);
  Type(22, "1,500");
  EXPECT_DOUBLE_EQ(eng.items.TradePayoff, 1500);
  EXPECT_DOUBLE_EQ(eng.items.TradeEquity.Amount, 3500);
  EXPECT_DOUBLE_EQ(eng.items.TradeEquity.Cap + eng.items.TradeEquity.Cash, 3500);
}

TEST_F(FieldEditTest, LeavingAnUneditedBoxChangesNothing) {
  const PageInputs before = eng.SnapshotInputs();
  // Every box from 0 to 26 gains and loses focus without being typed in.
  for (int box = 0; box < 27; ++box) {
    qv->Text3_GotFocus(box);
    qv->Text3_LostFocus(box);
  }
  EXPECT_EQ(eng.WorksheetModified, 0);
  EXPECT_TRUE(eng.SnapshotInputs() == before);
}

TEST_F(FieldEditTest, MoneyFactorQuestion) {
  // The cap, residual and term that the expected conversion message is built from; the factor is
  // printed to seven decimals.
  const double cap = 21500, residual = 12000, months = 36;
  const std::string conversion = "The interest rate 7.50% converts to\ra money factor of " +
                                 Format(FactorAt(cap, residual, 0.075, months), ".0000000") +
                                 " for the cap cost,\rresidual, and number of months shown.\r\r"
                                 "Use this Money Factor in the Worksheet?";
  struct Case {
    const char* typed;
    int16_t ltype;
    std::vector<Answer> answers;
    std::vector<std::string> asked;
    double factor;
  };
  // .003 is taken as a factor without a question; a Cancel, a No followed by the invalid-factor
  // message, or "50" leave the sample's .0025; with LType 2, "5" is stored as typed.
  const Case cases[] = {
      {".003", 0, {}, {}, 0.003},
      {".05", 0, {Answer::No}, {"Is .05 an Interest Rate?"}, 0.05},
      {"7.5", 0, {Answer::Yes, Answer::OK}, {"Is 7.5 an Interest Rate?", conversion},
       FactorAt(cap, residual, 0.075, months)},
      {"7.5", 0, {Answer::Yes, Answer::Cancel}, {"Is 7.5 an Interest Rate?", conversion}, 0.0025},
      {"7.5", 0, {Answer::No, Answer::OK}, {"Is 7.5 an Interest Rate?", " 7.5 is an invalid Factor."}, 0.0025},
      {"50", 0, {}, {}, 0.0025},
      {"5", 2, {}, {}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Load();
    CommonPage();
    // The type is set before typing, because the LType 2 case expects no question at all.
    eng.page.LType = c.ltype;
    prompt.ClearAsked();
    for (Answer a : c.answers) prompt.Answer(a);
    Type(9, c.typed);
    EXPECT_EQ(prompt.MessageTexts(), c.asked);
    // Every question is expected to carry no title, and the first one is Yes/No.
    for (const ui::PromptRecord& r : prompt.Asked()) EXPECT_EQ(r.title, std::nullopt);
    if (!prompt.Asked().empty()) {
      EXPECT_EQ(prompt.Asked()[0].buttons, Buttons::YesNo);
    }
    EXPECT_NEAR(eng.page.Factor, c.factor, 1e-12);
  }
}

TEST_F(FieldEditTest, AprBoxSolvesTheFactor) {
  // Box 25 takes a rate and stores the factor that FactorAt gives for the sample's 21500, 12000
  // and 36 months.
  Type(25, "6%");
  EXPECT_NEAR(eng.page.Factor, FactorAt(21500, 12000, 0.06, 36), 1e-12);
}

// A luxury car under the shipped tax setting, whose luxury tax (6 % of 56000 - 36000 = 1200) is
// capitalised without rent charge: the rent is charged on 56000 + 30000 alone, so a total rent
// of 6037.20 over 39 months is the factor 6037.20 / (86000 x 39) = .0018, and the Total Rent
// box shows what was typed.
TEST_F(FieldEditTest, RentChargeSolvesTheFactorOnTheCapThatEarnsRent) {
  // The expected factor holds only when the tax setting capitalises the luxury tax without rent.
  ASSERT_NE(eng.tax.NoInterestOnLuxuryTax, 0);
  qv::sample::SetLuxuryCarFields(eng.page);
  eng.page.Factor = 0.002;
  eng.RecalcPage();
  ASSERT_NEAR(eng.items.LuxuryTax.Cap, 1200, 1e-3);  // a single-precision rate
  Type(10, "6037.20");
  EXPECT_NEAR(eng.page.Factor, 0.0018, 1e-10);
  // The box keeps the typed rent, formatted as money, rather than one recomputed from the rounded
  // factor.
  EXPECT_EQ(Text(qv->Text3[10]), "$6,037.20");
  EXPECT_EQ(Text(qv->lblPayment[1]), "$903.37");
}

TEST_F(FieldEditTest, RentChargeWithoutATermStoresNothing) {
  // With no term the rent cannot be spread over months, and the sample's factor of .0025 is
  // expected to stay.
  eng.page.Months = 0;
  eng.RecalcPage();
  Type(10, "3000");
  EXPECT_DOUBLE_EQ(eng.page.Factor, 0.0025);
}

TEST_F(FieldEditTest, OutOfRangeDaysAndMilesAreRefused) {
  struct Case {
    int tab, box;
    const char* typed;
    const char* message;
  };
  // The message shows the value read from the text, formatted, so "1e308" appears as 1E+308.
  const Case cases[] = {
      {2, 26, "40000", " 40000 is not a valid number of days."},
      {1, 8, "1e308", " 1E+308 is not a valid number of miles."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    qv->SelectTab(c.tab);
    const PageInputs before = eng.SnapshotInputs();
    const std::string shown = Text(qv->Text3[c.box]);
    eng.WorksheetModified = 0;
    prompt.ClearAsked();
    prompt.Answer(Answer::OK);
    Type(c.box, c.typed);
    EXPECT_EQ(prompt.MessageTexts(), std::vector<std::string>{c.message});
    // A refused value leaves the inputs, the box's text and the changed flag as they were.
    EXPECT_TRUE(eng.SnapshotInputs() == before);
    EXPECT_EQ(Text(qv->Text3[c.box]), shown);
    EXPECT_EQ(eng.WorksheetModified, 0);
  }
  // The days box still shows the sample's 30 after the refusal.
  EXPECT_EQ(Text(qv->Text3[26]), "30");
}

TEST_F(FieldEditTest, RedisplayedBoxIsNotReadBackAsAnEdit) {
  // Page 2 holds a residual with more cents than the box shows.
  eng.SavePageFields();
  eng.SavePageItems();
  eng.CurrentPage = 2;
  eng.PageCount = 2;
  eng.page.Residual = 12345.678;
  eng.SavePageFields();
  eng.SavePageItems();
  qv->Combo2->addItem("Second");
  eng.CurrentPage = 1;
  eng.LoadPage();

  ASSERT_TRUE(ShowActive());
  qv->Text3[7]->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(qv->focusWidget(), qv->Text3[7]);
  EXPECT_EQ(windows.Shared().GotFocusText, "$12,000.00");
  // Page Up in the box brings page 2 into it.
  qv->Text3_KeyDown(7, 33, 0);
  EXPECT_EQ(eng.CurrentPage, 2);
  EXPECT_EQ(Text(qv->Text3[7]), "$12,345.68");
  // The box now shows $12,345.68 but gained focus at $12,000.00; leaving it must not store the
  // rounded 12345.68 over 12345.678 or mark the worksheet changed.
  qv->Text3_LostFocus(7);
  EXPECT_DOUBLE_EQ(eng.page.Residual, 12345.678);
  EXPECT_EQ(eng.WorksheetModified, 0);
}

TEST_F(FieldEditTest, EnterTargetsFollowTheOrderOverTheBoxesShown) {
  struct Case {
    int tab;
    int16_t ltype;
    int box;
    int target;
  };
  // From box 19 on tab 4 no box follows (-1); box 8 goes to 24 only when LType is 3.
  const Case cases[] = {
      {1, 0, 0, 1},   {1, 0, 3, 4},   {1, 0, 4, 5},   {2, 0, 4, 21},  {3, 0, 4, 17}, {4, 0, 4, 0},
      {1, 0, 8, 9},   {1, 3, 8, 24},  {1, 0, 24, 25}, {1, 0, 11, 0},  {4, 0, 19, -1},
      {2, 0, 12, 20}, {2, 0, 20, 13}, {2, 0, 22, 23}, {2, 0, 26, 13},
      // On the cash view the down payment and the loan boxes are not shown: from the trade
      // boxes Enter goes down the purchase box to the rebate, not back to the invoice.
      {3, 0, 21, 22}, {3, 0, 22, 20}, {3, 0, 20, 21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.tab) + "/" + std::to_string(c.box));
    eng.page.LType = c.ltype;
    qv->SelectTab(c.tab);
    EXPECT_EQ(qv->EnterTarget(c.box), c.target);
  }
}

TEST_F(FieldEditTest, EnterSkipsBoxesUnderASlideOutPanel) {
  qv->SelectTab(1);
  // A normal, shown window gives real geometry, so the panel can be laid exactly over the lease
  // view.
  qv->setWindowState(Qt::WindowNoState);
  qv->show();
  QApplication::processEvents();
  // A panel laid over the whole lease view.
  QWidget* host = qv->Picture3->parentWidget();
  qv->Picture3->setGeometry(QRect(qv->picTab[0]->mapTo(host, QPoint(0, 0)), qv->picTab[0]->size()));
  qv->Picture3->show();
  // With the panel over the view, Enter in box 5 goes to box 0 rather than 6, while box 4 still
  // targets 5.
  EXPECT_EQ(qv->EnterTarget(5), 0);
  EXPECT_EQ(qv->EnterTarget(4), 5);
  qv->Picture3->hide();
  EXPECT_EQ(qv->EnterTarget(5), 6);
}

TEST_F(FieldEditTest, EnterMovesTheFocusAndCommitsTheBox) {
  ASSERT_TRUE(ShowActive());
  qv->Text3[4]->setFocus();
  QApplication::processEvents();
  qv->Text3[4]->setText("2000");
  // A real Return key press with "\r" text goes to the box, and the event loop then runs so that
  // the focus change lands.
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
  QApplication::sendEvent(qv->Text3[4], &enter);
  QApplication::processEvents();
  EXPECT_EQ(qv->focusWidget(), qv->Text3[5]);
  EXPECT_DOUBLE_EQ(eng.page.Margin, 2000);
  EXPECT_EQ(windows.Shared().GotFocusText, Text(qv->Text3[5]));
}

TEST_F(FieldEditTest, TaxRateBoxRewritesTheSettingsAndTheTaxSetting) {
  struct Case {
    const char* typed;
    float rate;
  };
  // "7" and "6.5%" are both expected to set the lease and the buy rate.
  for (const Case c : {Case{"7", 7.0f}, Case{"6.5%", 6.5f}}) {
    SCOPED_TRACE(c.typed);
    qv->Text5_GotFocus(0);
    qv->Text5[0]->setText(c.typed);
    qv->Text5_LostFocus(0);
    EXPECT_FLOAT_EQ(eng.tax.LeaseTaxRate, c.rate);
    EXPECT_FLOAT_EQ(eng.tax.BuyTaxRate, c.rate);
    // The rate is a setting, so the worksheet is expected to stay unchanged.
    EXPECT_EQ(eng.WorksheetModified, 0);
    const std::vector<std::string> lines = SplitLines(ReadFile(folder + "Taxset.txt"));
    ASSERT_GE(lines.size(), 2u);
    // The search from index 5 skips the comma after "Home", so the second line is compared up to
    // the comma after the rate, for example "Home,7".
    EXPECT_EQ(lines[1].substr(0, lines[1].find(',', 5)), "Home," + GeneralNumber(c.rate));
    EXPECT_EQ(ReadFile(folder + "Quorvant.Cfg"), BuildConfigText(eng));
    // The taxed payment is the untaxed one times (1 + rate / 100), for example 1.07 at 7.
    EXPECT_NEAR(eng.res.PaymentWT, eng.res.PaymentNT * (1 + c.rate / 100.0), 1e-5);
  }
}

TEST_F(FieldEditTest, TaxRateBoxRefusesWhatIsNoRateAndWritesNothing) {
  const std::string taxset = ReadFile(folder + "Taxset.txt");
  const std::string config = ReadFile(folder + "Quorvant.Cfg");
  const std::string shown = Text(qv->Text5[0]);
  const float rate = eng.tax.LeaseTaxRate;
  // No number, a decimal comma (the amount reader took "6,5" for 65), text after the
  // number, and rates outside 0 to 100 (1e39 overflows a float).
  for (const char* typed : {"abc", "6,5", "6.5x", "-1", "100.5", "1e39", "%"}) {
    SCOPED_TRACE(typed);
    // One OK is queued for each refusal; Exhausted below shows that each bad entry asked exactly
    // once.
    prompt.Answer(ui::Answer::OK);
    qv->Text5_GotFocus(0);
    qv->Text5[0]->setText(typed);
    qv->Text5_LostFocus(0);
    EXPECT_EQ(prompt.MessageTexts().back(),
              "\"" + std::string(typed) + "\" is not a tax rate. Please enter a rate from 0 to 100, such as 6.5.");
    EXPECT_EQ(Text(qv->Text5[0]), shown);
    EXPECT_EQ(eng.tax.LeaseTaxRate, rate);
    EXPECT_EQ(eng.tax.BuyTaxRate, rate);
    EXPECT_EQ(ReadFile(folder + "Taxset.txt"), taxset);
    EXPECT_EQ(ReadFile(folder + "Quorvant.Cfg"), config);
  }
  EXPECT_TRUE(prompt.Exhausted());
  // The ends of the range are rates.
  for (const char* typed : {"0", "100%"}) {
    qv->Text5_GotFocus(0);
    qv->Text5[0]->setText(typed);
    qv->Text5_LostFocus(0);
    // "0" must give 0 and "100%" must give 100, so both ends of the range are accepted.
    EXPECT_FLOAT_EQ(eng.tax.LeaseTaxRate, typed[0] == '0' ? 0.0f : 100.0f);
  }
}

}  // namespace
}  // namespace qv::test

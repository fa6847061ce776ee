// Entries no deal can have, in the deal windows: miles and prices per mile below 0, a
// negative trade allowance or payoff, and a comma that groups no thousands (a decimal comma
// typed by habit). Each is refused with its message and leaves the page, its figures and the
// modified mark as they were; the shapes of amounts that are deals still go through.
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <functional>
#include <string>
#include <vector>

#include "dialogs/AdjRes.h"
#include "dialogs/ForcePmt.h"
#include "dialogs/Milage.h"
#include "dialogs/Trade.h"
#include "owner/FiniteEntry.h"
#include "tests/worksheet/QVFixture.h"

namespace qv::test {
namespace {

using ui::Answer;

// The figures of the page a refusal must leave alone.
std::vector<double> Figures(const PageResults& r) {
  return {r.TotalInvoice, r.TotalMSRP,    r.MSRP,      r.PurchPrice,          r.TotalTradeEquity,
          r.CapCost,      r.PaymentNT,    r.PaymentWT, r.TotalStartUps.Cap,   r.TotalStartUps.Cash,
          r.LCashReqd,    r.LInitCost,    r.LeaseFC,   static_cast<double>(r.ResPerc)};
}

class ImpossibleEntryTest : public SampleDealTest<AdjRes, ForcePmt, Milage, Trade> {
 protected:
  void SetUp() override {
    SampleDealTest::SetUp();
    eng.page.AllowedMiles = 12000;
    eng.RecalcPage();
    eng.WorksheetModified = 0;
  }
  static void Type(QLineEdit* box, const std::function<void()>& gotFocus, const std::function<void()>& lostFocus,
                   const std::string& text) {
    gotFocus();
    box->setText(QString::fromStdString(text));
    lostFocus();
  }
  // What a refusal keeps: the page's inputs, its figures and the modified mark.
  struct Kept {
    PageInputs inputs;
    std::vector<double> figures;
    int16_t modified;
  };
  Kept Now() const { return {eng.SnapshotInputs(), Figures(eng.res), eng.WorksheetModified}; }
  void ExpectKept(const Kept& k) const {
    EXPECT_TRUE(eng.SnapshotInputs() == k.inputs) << "the page keeps its values";
    EXPECT_EQ(Figures(eng.res), k.figures) << "the page keeps its figures";
    EXPECT_EQ(eng.WorksheetModified, k.modified) << "the modified mark stays";
  }
};

// The rule of typed commas: a comma stands between a group of one to three digits starting
// the number's whole part (or three after another comma) and exactly three digits.
TEST(CommasGroupThousandsTest, OnlyThousandsSeparatorsAreCommasOfAnAmount) {
  const std::pair<const char*, bool> cases[] = {
      {"1,234", true},         {"12,345.67", true},   {"1,234,567", true}, {"$1,234,567.50", true},
      {"(1,500)", true},       {"-$25,000", true},    {"1,234%", true},    {" 123,456 ", true},
      {"1234", true},          {"", true},            {"abc", true},  // no comma: the reader's rule decides
      {"12,34", false},        {"1,2345", false},     {"1234,567", false}, {",123", false},
      {"1,,234", false},       {"1.234,567", false},  {"1,234,56", false}, {"1, 234", false},
      {"1 ,234", false},       {"1e1,234", false},    {"12,345.6,789", false}, {",", false},
      {"1,234.", true},        {"1,234,5678", false},
  };
  for (const auto& [text, groups] : cases) EXPECT_EQ(CommasGroupThousands(text), groups) << text;
}

// Adjust Residual: -5,000 miles at 25 cents lowered nothing; it raised the residual by
// $1,250 and set the allowance to -5,000. Negative miles and prices are refused, in the box
// and when OK takes them unleft.
TEST_F(ImpossibleEntryTest, AdjustResidualRefusesNegativeMilesAndPrices) {
  struct Case {
    bool miles;
    const char* typed;
    const char* message;
  } cases[] = {
      {true, "-5,000", kNegativeMilesMessage},
      {true, "(5000)", kNegativeMilesMessage},
      {false, "-25", kNegativePricePerMileMessage},
      {false, "-.25", kNegativePricePerMileMessage},
      {true, "12,34", "\"12,34\" is not a number."},
      {false, "0,25", "\"0,25\" is not a number."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const Kept before = Now();
    AdjRes& w = windows.Get<AdjRes>();
    w.txtAdditionalMiles->setText("5000");
    w.txtCentsPerMile->setText("25");
    w.CalcAdjustment();
    QLineEdit* box = c.miles ? w.txtAdditionalMiles : w.txtCentsPerMile;
    prompt.ClearAsked();
    prompt.Answer(Answer::OK);
    Type(box, [&] { w.Box_GotFocus(box); }, [&] { w.Box_LostFocus(box); }, c.typed);
    EXPECT_EQ(prompt.MessageTexts(), std::vector<std::string>{c.message});
    EXPECT_EQ(Text(box), c.miles ? "5000" : "25") << "the box shows what it held";
    EXPECT_EQ(Text(w.lblAdjustment), "$1250.00");
    ExpectKept(before);

    // Typed and taken by OK at once: refused, the window stays open, nothing changes.
    if (std::string(c.message).find("negative") != std::string::npos) {
      box->setText(c.typed);
      prompt.Answer(Answer::OK);
      w.Command1_Click(0);
      EXPECT_EQ(prompt.MessageTexts().size(), 2u);
      EXPECT_EQ(prompt.MessageTexts().back(), c.message);
      ExpectKept(before);
    }
    w.Command1_Click(1);
    windows.Unload<AdjRes>();
    ExpectKept(before);
  }
  // 5,000 miles at 25 cents lower the residual by $1,250: 12,000 - 1,250.
  AdjRes& w = windows.Get<AdjRes>();
  w.txtAdditionalMiles->setText("5,000");
  w.txtCentsPerMile->setText("25");
  w.Command1_Click(0);
  EXPECT_DOUBLE_EQ(eng.page.Residual, 10750);
  EXPECT_EQ(eng.page.AllowedMiles, 17000);
}

// The trade window: an allowance or a payoff below 0 is refused as the main window refuses a
// negative residual; the boxes show the page's amounts again.
TEST_F(ImpossibleEntryTest, TradeRefusesANegativeAllowanceOrPayoff) {
  eng.items.TradeAllowance = 6500;
  eng.items.TradePayoff = 500;
  eng.PlaceTypedTradeEquity();
  eng.RecalcPage();
  eng.WorksheetModified = 0;
  struct Case {
    int box;
    const char* typed;
    std::string message;
  } cases[] = {
      {0, "-500", kNegativeTradeAllowanceMessage},
      {0, "($500.00)", kNegativeTradeAllowanceMessage},
      {1, "-1", kNegativeTradePayoffMessage},
      {0, "65,00", "\"65,00\" is not a number."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const Kept before = Now();
    Trade& w = windows.Get<Trade>();
    const std::string allowance = Text(w.Text1[0]), payoff = Text(w.Text1[1]), equity = Text(w.lblTradeEquity);
    EXPECT_EQ(equity, " $6,000.00");
    prompt.ClearAsked();
    prompt.Answer(Answer::OK);
    Type(w.Text1[c.box], [&] { w.Text1_GotFocus(c.box); }, [&] { w.Text1_LostFocus(c.box); }, c.typed);
    EXPECT_EQ(prompt.MessageTexts(), std::vector<std::string>{c.message});
    EXPECT_EQ(Text(w.Text1[0]), allowance);
    EXPECT_EQ(Text(w.Text1[1]), payoff);
    EXPECT_EQ(Text(w.lblTradeEquity), equity);
    w.Command1_Click();
    windows.Unload<Trade>();
    eng.DialogDone = 0;
    ExpectKept(before);
  }
  // A payoff above the allowance is a deal: the equity is negative.
  prompt.ClearAsked();
  Trade& w = windows.Get<Trade>();
  Type(w.Text1[1], [&] { w.Text1_GotFocus(1); }, [&] { w.Text1_LostFocus(1); }, "7,000");
  EXPECT_EQ(eng.items.TradePayoff, 7000);
  EXPECT_EQ(Text(w.lblTradeEquity), " ($500.00)");
  EXPECT_TRUE(prompt.Asked().empty());
}

// The mileage window takes neither miles nor a price per mile below 0.
TEST_F(ImpossibleEntryTest, MileageRefusesNegativeMilesAndPrices) {
  Milage& m = windows.Get<Milage>();
  Type(m.Text1[1], [&] { m.Text1_GotFocus(1); }, [&] { m.Text1_LostFocus(1); }, "15000");
  Type(m.Text1[2], [&] { m.Text1_GotFocus(2); }, [&] { m.Text1_LostFocus(2); }, "15");
  ASSERT_DOUBLE_EQ(m.CentsPerMile, 0.15);
  const std::string miles = Text(m.Text1[1]), price = Text(m.Text1[2]), fee = Text(m.lblMilagefee);
  const Kept before = Now();
  const std::pair<int, const char*> cases[] = {{1, "-15000"}, {2, "-15"}, {2, "(.15)"}, {1, "15,00"}};
  for (const auto& [box, typed] : cases) {
    SCOPED_TRACE(typed);
    prompt.ClearAsked();
    prompt.Answer(Answer::OK);
    Type(m.Text1[box], [&, b = box] { m.Text1_GotFocus(b); }, [&, b = box] { m.Text1_LostFocus(b); }, typed);
    const std::string expected = std::string(typed) == "15,00" ? "\"15,00\" is not a number."
                                 : box == 1                    ? kNegativeMilesMessage
                                                               : kNegativePricePerMileMessage;
    EXPECT_EQ(prompt.MessageTexts(), std::vector<std::string>{expected});
    EXPECT_DOUBLE_EQ(m.ActualMiles, 15000);
    EXPECT_DOUBLE_EQ(m.CentsPerMile, 0.15);
    EXPECT_EQ(Text(m.Text1[1]), miles);
    EXPECT_EQ(Text(m.Text1[2]), price);
    EXPECT_EQ(Text(m.lblMilagefee), fee);
    ExpectKept(before);
  }
}

// Force Payment's desired payment: "12,34" is a typing slip, not $1,234.00 to solve for;
// thousands separators still read.
TEST_F(ImpossibleEntryTest, ForcePaymentRefusesACommaThatGroupsNoThousands) {
  ForcePmt& w = windows.Get<ForcePmt>();
  w.Option1[0]->setChecked(true);
  const std::string shown = Text(w.Text1), result = Text(w.Label3);
  const Kept before = Now();
  prompt.Answer(Answer::OK);
  Type(w.Text1, [&] { w.Text1_GotFocus(); }, [&] { w.Text1_LostFocus(); }, "12,34");
  EXPECT_EQ(prompt.MessageTexts(), std::vector<std::string>{"\"12,34\" is not a number."});
  EXPECT_EQ(Text(w.Text1), shown);
  EXPECT_EQ(Text(w.Label3), result) << "nothing was solved";
  EXPECT_FALSE(w.HasApplicableResult());
  ExpectKept(before);
  for (const char* typed : {"1,234", "1,234.50"}) {
    Type(w.Text1, [&] { w.Text1_GotFocus(); }, [&] { w.Text1_LostFocus(); }, typed);
    EXPECT_EQ(Text(w.Text1), std::string(typed) == "1,234" ? "$1,234.00" : "$1,234.50");
    EXPECT_DOUBLE_EQ(w.DesiredPmt, std::string(typed) == "1,234" ? 1234 : 1234.5);
  }
  EXPECT_EQ(prompt.MessageTexts().size(), 1u);
  w.Command2_Click(1);
}

}  // namespace
}  // namespace qv::test

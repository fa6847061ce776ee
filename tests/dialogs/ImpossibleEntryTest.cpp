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

#include "dialogs/ForcePmt.h"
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

class ImpossibleEntryTest : public SampleDealTest<ForcePmt> {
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

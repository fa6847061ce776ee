// The windows take start-up amounts, trade values, adjustments and end-of-lease fees as the
// worksheet file keeps them, so a page the windows take is saved by File > Save As into a
// worksheet that File > Open gives back as it was, with the same figures.
#include "dialogs/Adjust.h"
#include "dialogs/EOLFee.h"
#include "dialogs/StartUps2.h"
#include "dialogs/Trade.h"
#include "tests/dialogs/DealInputsFixture.h"
#include "tests/engine/PageCompare.h"

namespace qv::test {
namespace {

constexpr int kFirstPaymentRow = 2, kTitleRow = 5, kAcquisitionRow = 12, kOtherRow = 15;
constexpr int kTitleBox = 3;
// Deal fields of the main window.
constexpr int kInvoiceBox = 0, kMonthsBox = 6, kResidualBox = 7, kFactorBox = 9, kTradeInBox = 21;

class HeldFormTest : public DealInputsTest {
 protected:
  void TearDown() override {
    windows.Unload<StartUps2>();
    DealInputsTest::TearDown();
  }

  StartUps2& OpenStartUps() {
    StartUps2& w = windows.Get<StartUps2>();
    w.Form_Activate();
    return w;
  }

  // File > Save As to `path`, then File > Open of it; what was shown before the save.
  struct Shown {
    PageInputs inputs;
    PageResults results;
  };
  Shown SaveAsAndOpen(const std::string& path) {
    prompt.File(path);
    qv->mnuOpenSave_click(2);
    const Shown before{eng.SnapshotInputs(), eng.res};
    prompt.File(path);
    qv->mnuOpenSave_click(0);
    return before;
  }
};

// A page near the deal limit, the acquisition fee typed to four decimals.
// 1234.5065 is taken as the file keeps it, 1234.507: the payment is 99,999,975.000078,
// 99,999,975.00 in cents, a deposit of $99,999,975 (tests/engine/WorksheetReopenTest.cpp
// works the payment out). 1234.5115 is kept as 1234.512, which takes the payment in cents
// past $99,999,975 and the deposit to $100,000,000: refused, the page as it was. The
// worksheet saved opens with the same page and figures, and an "also tax" box of a $0 item
// is taken beside it.
TEST_F(HeldFormTest, APageNearTheLimitSavesIntoAWorksheetThatOpens) {
  Type(kMonthsBox, "1");
  Type(kResidualBox, "0");
  Type(kFactorBox, ".00251");
  Type(kInvoiceBox, "88,788,743.45");
  ASSERT_TRUE(prompt.Asked().empty()) << prompt.Asked()[0].text;
  StartUps2& w = OpenStartUps();

  TypeInCell(w.StartUpsSheet, kAcquisitionRow, 2, "1234.5065");
  EXPECT_TRUE(prompt.Asked().empty());
  EXPECT_EQ(eng.items.Acquisition.Cap, 1234.507);
  EXPECT_EQ(w.StartUpsSheet->displayText(kAcquisitionRow, 2).toStdString(), "1,234.51");
  EXPECT_NEAR(eng.res.PaymentWT, 99999975.000078, 5e-6);
  EXPECT_EQ(eng.items.Security.Cash, 99999975);

  const PageInputs before = eng.SnapshotInputs();
  prompt.Answer(ui::Answer::OK);
  TypeInCell(w.StartUpsSheet, kAcquisitionRow, 2, "1234.5115");
  EXPECT_EQ(prompt.MessageTexts(), std::vector<std::string>{"That value is too large for this deal."});
  EXPECT_TRUE(eng.SnapshotInputs() == before);
  EXPECT_EQ(eng.items.Acquisition.Cap, 1234.507);

  prompt.ClearAsked();
  w.StartUpsSheet->toggleObj(kTitleBox);
  EXPECT_TRUE(prompt.Asked().empty()) << "the change of the tax setting is taken";
  EXPECT_EQ(eng.items.Title.AlsoTax, 1);
  prompt.Answer(ui::Answer::No);
  w.Command1_Click(0);
  EXPECT_EQ(prompt.MessageTexts(),
            std::vector<std::string>{"The Home tax setting has changed. Do you wish to save changes?"});

  prompt.ClearAsked();
  const Shown shown = SaveAsAndOpen(folder + "limit.QVX");
  EXPECT_TRUE(prompt.MessageTexts().empty()) << prompt.MessageTexts()[0];
  EXPECT_EQ(eng.WorksheetFileName, folder + "limit.QVX");
  EXPECT_TRUE(Held(eng.SnapshotInputs()) == Held(shown.inputs)) << Difference(eng.SnapshotInputs(), shown.inputs);
  EXPECT_EQ(FigureBits(eng.res), FigureBits(shown.results));
}

// A double-click that moves an amount into the capitalised column changes the payment like
// a typed amount does, and is refused the same way when the page would then hold a value no
// deal can have: on the page near the limit with the fee at 1234.511 (a payment of
// 99,999,975.004328, a deposit of $99,999,975), $1 more capitalised adds 1.06 x 1.00251 to
// the payment.
TEST_F(HeldFormTest, AMoveIntoTheCapitalisedColumnIsAnEntryToo) {
  Type(kMonthsBox, "1");
  Type(kResidualBox, "0");
  Type(kFactorBox, ".00251");
  Type(kInvoiceBox, "88,788,743.45");
  StartUps2& w = OpenStartUps();
  TypeInCell(w.StartUpsSheet, kAcquisitionRow, 2, "1234.511");
  TypeInCell(w.StartUpsSheet, kOtherRow, 3, "1");
  ASSERT_TRUE(prompt.Asked().empty()) << prompt.Asked()[0].text;
  ASSERT_EQ(eng.items.Security.Cash, 99999975);
  const PageInputs before = eng.SnapshotInputs();
  eng.WorksheetModified = 0;

  prompt.Answer(ui::Answer::OK);
  w.StartUpsSheet_DblClick(kOtherRow, 2);
  EXPECT_EQ(prompt.MessageTexts(), std::vector<std::string>{"That value is too large for this deal."});
  EXPECT_TRUE(eng.SnapshotInputs() == before);
  EXPECT_EQ(eng.items.OtherFee.Cash, 1);
  EXPECT_EQ(eng.WorksheetModified, 0);
  EXPECT_EQ(w.StartUpsSheet->displayText(kOtherRow, 3).toStdString(), "1.00");

  // Back in cash is taken.
  prompt.ClearAsked();
  w.StartUpsSheet_DblClick(kOtherRow, 3);
  EXPECT_TRUE(prompt.Asked().empty());
  EXPECT_EQ(eng.items.OtherFee.Cash, 1);
}

// Every window that takes such an amount holds it as the file keeps it: three decimals for
// the start-up items (a double-click's sum too) and the trade values, fifteen significant
// digits for the adjustments and the fees. The page saved opens the same.
TEST_F(HeldFormTest, EveryWindowTakesAmountsAsTheWorksheetKeepsThem) {
  StartUps2& w = OpenStartUps();
  // Split by hand: the first payment worked out, 368.497222 in cash (sample/SampleDeal.h),
  // stays as the file keeps it beside the 100 typed.
  TypeInCell(w.StartUpsSheet, kFirstPaymentRow, 2, "100");
  EXPECT_EQ(eng.items.FirstPayment.ManualSplit, 1);
  EXPECT_EQ(eng.items.FirstPayment.Cap, 100);
  EXPECT_EQ(eng.items.FirstPayment.Cash, 368.497);
  TypeInCell(w.StartUpsSheet, kOtherRow, 2, "0.1");
  TypeInCell(w.StartUpsSheet, kOtherRow, 3, "0.2");
  // Moved into one column: 0.1 + 0.2 is 0.30000000000000004 as a double, 0.3 in its cell.
  w.StartUpsSheet_DblClick(kOtherRow, 2);
  EXPECT_EQ(eng.items.OtherFee.Cap, 0.3);
  EXPECT_EQ(eng.items.OtherFee.Cash, 0);
  TypeInCell(w.StartUpsSheet, kTitleRow, 3, "$85.12345");
  EXPECT_EQ(eng.items.Title.Cash, 85.123);

  prompt.Modal([this](ui::ModalWindow& m) {
    auto& t = dynamic_cast<Trade&>(m);
    t.Text1[0]->setText("8000.12345");
    t.Text1_LostFocus(0);
    t.Text1[1]->setText("2500.98765");
    t.Text1_LostFocus(1);
    t.Command1_Click();
    return 1;
  });
  w.Command1_Click(2);
  EXPECT_EQ(eng.items.TradeAllowance, 8000.123);
  EXPECT_EQ(eng.items.TradePayoff, 2500.988);
  // 8000.123 - 2500.988 = 5499.135; the double difference is 5499.134999999999..., the
  // cell keeps 5499.135.
  EXPECT_EQ(eng.items.TradeEquity.Cap, 5499.135);
  // The main window's trade-in box the same way: 9000.123 - 2500.988 = 6499.135.
  Type(kTradeInBox, "9,000.12345");
  EXPECT_EQ(eng.items.TradeAllowance, 9000.123);
  EXPECT_EQ(eng.items.TradeEquity.Cap, 6499.135);

  prompt.Modal([this](ui::ModalWindow& m) {
    auto& a = dynamic_cast<Adjust&>(m);
    TypeInCell(a.AdjustmentSheet, 1, 2, "0.12345678901234567");
    TypeInCell(a.AdjustmentSheet, 2, 2, "0.2");
    a.Command1_Click();
    return 1;
  });
  windows.ShowModalAndUnload<Adjust>();
  EXPECT_EQ(eng.items.Adjustments[1].Cap, 0.123456789012346);
  // 0.123456789012346 + 0.2 in fifteen digits.
  EXPECT_EQ(eng.items.TotalAdjust.Cap, 0.323456789012346);

  prompt.Modal([this](ui::ModalWindow& m) {
    auto& f = dynamic_cast<EOLFee&>(m);
    TypeInCell(f.EOLSheet, 2, 2, "1234.56789012345678");
    TypeInCell(f.EOLSheet, 3, 2, "0.1");
    f.Command1_Click(0);
    return 1;
  });
  windows.ShowModalAndUnload<EOLFee>();
  EXPECT_EQ(eng.items.EOLFees[2].Amount, 1234.56789012346);
  EXPECT_EQ(eng.items.TotalEOLFees, 1234.66789012346);

  eng.RecalcPage();
  prompt.ClearAsked();
  const Shown shown = SaveAsAndOpen(folder + "held.QVX");
  EXPECT_TRUE(prompt.MessageTexts().empty()) << prompt.MessageTexts()[0];
  EXPECT_TRUE(Held(eng.SnapshotInputs()) == Held(shown.inputs)) << Difference(eng.SnapshotInputs(), shown.inputs);
  EXPECT_EQ(FigureBits(eng.res), FigureBits(shown.results));
}

}  // namespace
}  // namespace qv::test

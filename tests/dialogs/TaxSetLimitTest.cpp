// The tax settings window refuses to make current a setting under which the page would
// calculate past the deal limit (see tests/worksheet/TaxLimitFixture.h for the figures): its
// edits on closing, a switch to another setting, a new setting's values. The setting that
// was current stays, in memory, in the tax-settings file and in the settings file. The
// start-up costs window's "also tax" boxes, flags of the setting, are refused the same way.
#include <QComboBox>
#include <QLineEdit>

#include "dialogs/StartUps2.h"
#include "dialogs/TaxSet.h"
#include "owner/FiniteEntry.h"
#include "tests/dialogs/DealInputsFixture.h"
#include "tests/worksheet/TaxLimitFixture.h"

namespace qv::test {
namespace {

class TaxSetLimitTest : public DealInputsTest {
 protected:
  void SetUp() override {
    DealInputsTest::SetUp();
    WriteFile(folder + "Taxset.txt", TaxSetText());
    qv->FillTaxSetList();
    qv->ChooseTaxSet("Home");
    SetLargeLeaseFields(eng.page);
    eng.SavePageFields();
    eng.SavePageItems();
    eng.RecalcPage();
    // Opened and closed once, so the files are as the window writes them unchanged.
    Close(Open());
    EXPECT_TRUE(prompt.MessageTexts().empty());
    ASSERT_EQ(eng.tax.TaxSetName, "Home");
    ASSERT_DOUBLE_EQ(eng.res.PaymentWT, kLargePayment);
    tax = eng.tax;
    inputs = eng.SnapshotInputs();
    taxset = ReadFile(folder + "Taxset.txt");
    config = ReadFile(folder + "Quorvant.Cfg");
  }
  void TearDown() override {
    windows.Unload<TaxSet>();
    DealInputsTest::TearDown();
  }
  TaxSet& Open() { return windows.Get<TaxSet>(); }
  void Close(TaxSet& w) {
    w.Command1_Click(2);
    windows.Unload<TaxSet>();
  }
  static void Choose(TaxSet& w, const std::string& name) {
    w.Combo1->setCurrentIndex(w.Combo1->findText(QString::fromStdString(name)));
    w.Combo1_Click();
  }
  // "Home" at 0 % is current, in memory, in the files and in both lists; the page and its
  // payment are as they were.
  void ExpectHomeStays() const {
    EXPECT_TRUE(eng.tax == tax);
    EXPECT_EQ(eng.tax.LeaseTaxRate, 0.0f);
    EXPECT_TRUE(eng.SnapshotInputs() == inputs);
    EXPECT_DOUBLE_EQ(eng.res.PaymentWT, kLargePayment);
    EXPECT_EQ(ReadFile(folder + "Taxset.txt"), taxset);
    EXPECT_EQ(ReadFile(folder + "Quorvant.Cfg"), config);
    EXPECT_EQ(qv->Combo1->currentText().toStdString(), "Home");
  }

  TaxSetting tax;
  PageInputs inputs;
  std::string taxset, config;
};

TEST_F(TaxSetLimitTest, ARateEditedPastTheLimitIsRefusedOnClosing) {
  TaxSet& w = Open();
  const std::string shown = w.Text2[0]->text().toStdString();
  w.Text2_GotFocus(0);
  w.Text2[0]->setText("2");
  w.Text2_LostFocus(0);
  prompt.Answer(ui::Answer::OK);
  w.Command1_Click(2);
  EXPECT_EQ(prompt.MessageTexts(), std::vector<std::string>{kEntryTooLargeMessage});
  EXPECT_EQ(w.Text2[0]->text().toStdString(), shown);
  windows.Unload<TaxSet>();
  ExpectHomeStays();
  EXPECT_TRUE(prompt.Exhausted());
}

TEST_F(TaxSetLimitTest, ASwitchToASettingPastTheLimitIsRefused) {
  TaxSet& w = Open();
  prompt.Answer(ui::Answer::OK);
  Choose(w, "High");
  EXPECT_EQ(prompt.MessageTexts(), std::vector<std::string>{kEntryTooLargeMessage});
  EXPECT_EQ(w.ListText(), "Home");
  EXPECT_EQ(w.Combo1->currentIndex(), 0);
  EXPECT_TRUE(eng.tax == tax);
  Close(w);
  ExpectHomeStays();
  EXPECT_TRUE(prompt.Exhausted());
  // 1 % keeps the page below the limit: 99,000,000 x 1.01 = 99,990,000.
  prompt.ClearAsked();
  TaxSet& again = Open();
  Choose(again, "Low");
  Close(again);
  EXPECT_TRUE(prompt.MessageTexts().empty());
  EXPECT_EQ(eng.tax.TaxSetName, "Low");
  EXPECT_NEAR(eng.res.PaymentWT, 99990000, 1e-3);
  EXPECT_EQ(qv->Combo1->currentText().toStdString(), "Low");
}

// A new setting takes the default values, a 6 % tax: 99,000,000 x 1.06 is past the limit.
TEST_F(TaxSetLimitTest, ANewSettingPastTheLimitIsNotAdded) {
  TaxSet& w = Open();
  prompt.Input("Work");
  prompt.Answer(ui::Answer::OK);
  w.Command1_Click(0);
  EXPECT_EQ(prompt.MessageTexts(), std::vector<std::string>{kEntryTooLargeMessage});
  EXPECT_EQ(w.Combo1->findText("Work"), -1);
  EXPECT_EQ(w.ListText(), "Home");
  Close(w);
  ExpectHomeStays();
  EXPECT_TRUE(prompt.Exhausted());
}

// A setting that taxes leases at 100 % and the other fee too: two cash fees of 60,000,000
// are taxed 60,000,000 (the other fee's), within the limit; ticking the acquisition fee too
// would make the tax on the fees 120,000,000.
class AlsoTaxLimitTest : public DealInputsTest {
 protected:
  void TearDown() override {
    windows.Unload<StartUps2>();
    DealInputsTest::TearDown();
  }
};

TEST_F(AlsoTaxLimitTest, AnAlsoTaxBoxThatTakesTheFeesTaxPastTheLimitIsRefused) {
  WriteFile(folder + "Taxset.txt",
            kTaxSetHeader + "\r\nFull,100,0,1,1,0,0,0,0,0,1,0,0,0,1,0,1,6,0,0,1,0,1,36000,1,0,0\r\n");
  qv->FillTaxSetList();
  qv->ChooseTaxSet("Full");
  constexpr int kAcquisitionRow = 12, kOtherRow = 15, kAcquisitionBox = 10;
  StartUps2& w = windows.Get<StartUps2>();
  w.Form_Activate();
  TypeInCell(w.StartUpsSheet, kAcquisitionRow, 3, "60000000");
  TypeInCell(w.StartUpsSheet, kOtherRow, 3, "60000000");
  EXPECT_TRUE(prompt.MessageTexts().empty());
  ASSERT_EQ(eng.items.Acquisition.Cash, 60000000);
  EXPECT_EQ(eng.items.STaxOnFeesTaxes.Cash, 60000000);
  const PageInputs before = eng.SnapshotInputs();
  const double cash = eng.res.LCashReqd;
  prompt.Answer(ui::Answer::OK);
  w.StartUpsSheet->toggleObj(kAcquisitionBox);
  EXPECT_EQ(prompt.MessageTexts(), std::vector<std::string>{kEntryTooLargeMessage});
  EXPECT_EQ(eng.items.Acquisition.AlsoTax, 0);
  EXPECT_EQ(eng.StartUpsSheet.ObjValue(kAcquisitionBox), 0);
  EXPECT_TRUE(eng.SnapshotInputs() == before);
  EXPECT_EQ(eng.res.LCashReqd, cash);
  EXPECT_EQ(w.TaxSettingChanged, 0);
  EXPECT_TRUE(prompt.Exhausted());
}

}  // namespace
}  // namespace qv::test

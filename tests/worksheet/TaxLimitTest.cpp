// A change of the tax setting under which some page of the worksheet would calculate past
// the deal limit is refused like a deal entry: by the main window's tax-rate box and its
// tax-setting list, for the current page and for a page not shown. The setting stays, in
// memory and in the files, and the worksheet saved afterwards opens again.
#include <QComboBox>
#include <QLineEdit>

#include "owner/FiniteEntry.h"
#include "tests/worksheet/PagesFixture.h"
#include "tests/worksheet/TaxLimitFixture.h"

namespace qv::test {
namespace {

class TaxLimitTest : public WorksheetPagesTest {
 protected:
  void SetUp() override {
    WorksheetPagesTest::SetUp();
    WriteFile(folder + "Taxset.txt", TaxSetText());
    qv->FillTaxSetList();
    qv->ChooseTaxSet("Home");
    ASSERT_EQ(eng.tax.LeaseTaxRate, 0.0f);
  }

  // The current page becomes the page of the large payment, stored and shown.
  void LargePage() {
    eng.page.CarName = "Large";
    SetLargeLeaseFields(eng.page);
    eng.SavePageFields();
    eng.SavePageItems();
    eng.RecalcPage();
  }

  void TypeRate(const std::string& text) {
    qv->Text5_GotFocus(0);
    qv->Text5[0]->setText(QString::fromStdString(text));
    qv->Text5_LostFocus(0);
  }

  void ChooseInList(const std::string& name) {
    {
      QSignalBlocker block(qv->Combo1);
      qv->Combo1->setCurrentIndex(qv->Combo1->findText(QString::fromStdString(name)));
    }
    qv->Combo1_Click();
  }

  // What a refused change must leave as it was.
  struct State {
    TaxSetting tax;
    PageInputs inputs;
    double paymentWT;
    std::string rateBox, list, taxset, config;
    int16_t modified;
  };
  State Now() const {
    return {eng.tax,
            eng.SnapshotInputs(),
            eng.res.PaymentWT,
            Text(qv->Text5[0]),
            qv->Combo1->currentText().toStdString(),
            ReadFile(folder + "Taxset.txt"),
            ReadFile(folder + "Quorvant.Cfg"),
            eng.WorksheetModified};
  }
  void ExpectUnchanged(const State& s) const {
    EXPECT_TRUE(eng.tax == s.tax);
    EXPECT_TRUE(eng.SnapshotInputs() == s.inputs);
    EXPECT_EQ(eng.res.PaymentWT, s.paymentWT);
    EXPECT_EQ(Text(qv->Text5[0]), s.rateBox);
    EXPECT_EQ(qv->Combo1->currentText().toStdString(), s.list);
    EXPECT_EQ(ReadFile(folder + "Taxset.txt"), s.taxset);
    EXPECT_EQ(ReadFile(folder + "Quorvant.Cfg"), s.config);
    EXPECT_EQ(eng.WorksheetModified, s.modified);
  }

  // Every refusable change: the rate box at 2 %, the list's "High".
  void ExpectEveryChangeRefused() {
    prompt.ClearAsked();
    const State before = Now();
    prompt.Answer(ui::Answer::OK);
    TypeRate("2");
    EXPECT_EQ(prompt.MessageTexts(), std::vector<std::string>{kEntryTooLargeMessage});
    ExpectUnchanged(before);
    prompt.ClearAsked();
    prompt.Answer(ui::Answer::OK);
    ChooseInList("High");
    EXPECT_EQ(prompt.MessageTexts(), std::vector<std::string>{kEntryTooLargeMessage});
    ExpectUnchanged(before);
    EXPECT_TRUE(prompt.Exhausted());
    prompt.ClearAsked();
  }
};

TEST_F(TaxLimitTest, TheLargePageFitsUnderNoTax) {
  LargePage();
  EXPECT_DOUBLE_EQ(eng.res.PaymentNT, kLargePayment);
  EXPECT_DOUBLE_EQ(eng.res.PaymentWT, kLargePayment);
}

TEST_F(TaxLimitTest, ARateThatTakesTheCurrentPagePastTheLimitIsRefused) {
  LargePage();
  ExpectEveryChangeRefused();
  // 1 % keeps the payment below the limit: 99,000,000 x 1.01 = 99,990,000.
  TypeRate("1");
  EXPECT_TRUE(prompt.MessageTexts().empty());
  EXPECT_FLOAT_EQ(eng.tax.LeaseTaxRate, 1.0f);
  EXPECT_NEAR(eng.res.PaymentWT, 99990000, 1e-3);
  ChooseInList("Low");
  EXPECT_TRUE(prompt.MessageTexts().empty());
  EXPECT_EQ(eng.tax.TaxSetName, "Low");
  EXPECT_NEAR(eng.res.PaymentWT, 99990000, 1e-3);
}

// The large page is page 2, not shown: the reader calculates it too.
TEST_F(TaxLimitTest, APageNotShownIsCheckedToo) {
  NamePage("Small", 20000);
  AddPage();
  LargePage();
  GoToPage(1);
  ASSERT_EQ(eng.CurrentPage, 1);
  ExpectEveryChangeRefused();
  // The current page as it stands counts, not as last stored: made large here and the large
  // page 2 made small, 2 % is still refused.
  GoToPage(2);
  NamePage("Small again", 30000);
  eng.SavePageFields();
  GoToPage(1);
  LargePage();
  eng.page.BaseInv = 30000;  // shown, not stored
  eng.page.BaseMSRP = 32000;
  eng.RecalcPage();
  TypeRate("2");
  EXPECT_TRUE(prompt.MessageTexts().empty());
  EXPECT_FLOAT_EQ(eng.tax.LeaseTaxRate, 2.0f);
}

// The worksheet saved after a refused change opens again without a message, under the
// setting that stayed.
TEST_F(TaxLimitTest, AfterARefusedChangeTheSavedWorksheetOpensAgain) {
  LargePage();
  prompt.Answer(ui::Answer::OK);
  TypeRate("2");
  prompt.Answer(ui::Answer::OK);
  ChooseInList("High");
  prompt.ClearAsked();
  const std::string path = folder + "large.QVX";
  prompt.File(path);
  qv->mnuOpenSave_click(2);
  ASSERT_TRUE(prompt.MessageTexts().empty());
  eng.page.BaseInv = 0;
  prompt.File(path);
  qv->mnuOpenSave_click(0);
  EXPECT_TRUE(prompt.MessageTexts().empty());
  EXPECT_EQ(eng.WorksheetFileName, path);
  EXPECT_EQ(eng.page.BaseInv, kLargePayment);
  EXPECT_DOUBLE_EQ(eng.res.PaymentWT, kLargePayment);
  EXPECT_TRUE(prompt.Exhausted());
}

}  // namespace
}  // namespace qv::test

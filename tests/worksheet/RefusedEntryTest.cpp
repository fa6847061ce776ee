// What a salesperson types at the edges of the deal fields, with real key events and focus
// moves: a refused entry shows its own value again, text that is not a number is refused
// rather than read as 0, values no deal can have are refused, and no text widens the window.
#include <QTest>

#include <string>
#include <vector>

#include "owner/FiniteEntry.h"
#include "tests/worksheet/ActivatingPrompt.h"
#include "tests/worksheet/QVFixture.h"

namespace qv::test {
namespace {

class RefusedEntryTest : public SampleDealTest<> {
 protected:
  void SetUp() override {
    SampleDealTest<>::SetUp();
    active.SetFailureHandler([](const std::string& what) { ADD_FAILURE() << "unexpected question: " << what; });
    qv->SelectTab(1);
    ASSERT_TRUE(ShowActive());
    QApplication::processEvents();
  }

  // Tabs into `box` as the user does (a real focus move), types `text` over what the box
  // selected and presses Tab.
  void TypeAndTab(QLineEdit* box, const std::string& text) {
    box->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), box);
    QTest::keyClicks(box, QString::fromStdString(text));
    QTest::keyClick(box, Qt::Key_Tab);
    QApplication::processEvents();
  }

  ActivatingPrompt active;
  ui::ScopedPrompt scopedActive{active};
};

// The figures of the page a refused entry leaves as they were.
std::vector<double> KeyFigures(const PageResults& r) {
  return {r.TotalInvoice, r.TotalMSRP, r.MSRP,      r.PurchPrice, r.TotalTradeEquity,   r.CapCost,
          r.PaymentNT,    r.PaymentWT, r.LCashReqd, r.LInitCost,  r.TotalStartUps.Cap, r.TotalStartUps.Cash,
          r.LeaseFC,      r.PurchFC,   static_cast<double>(r.ResPerc)};
}

struct BadEntry {
  int box;
  const char* typed;
  std::string message;
};

// Every refusal, whatever its reason, leaves the page, its figures and the box as they were,
// and the box that the focus went on to keeps its own text.
TEST_F(RefusedEntryTest, ARefusedEntryShowsItsOwnValueAgain) {
  const BadEntry cases[] = {
      {0, "1e308", kEntryTooLargeMessage},
      {0, "999999999999999999999", kEntryTooLargeMessage},
      {0, "100000000", kEntryTooLargeMessage},
      {0, "abc", "\"abc\" is not a number."},
      {5, "Down payment: $1,234.50 (cash)", "\"Down payment: $1,234.50 (cash)\" is not a number."},
      {7, "1e308", kEntryTooLargeMessage},
      {6, "-12", kNegativeTermMessage},
      {12, "1e-999x", "\"1e-999x\" is not a number."},
      // What no deal has: a negative residual (in dollars, in parentheses or as a percentage
      // of the MSRP, which then asks for no residual basis), money factor, base invoice or
      // MSRP (whose new residual is not offered either).
      {7, "-5", "A residual cannot be negative."},
      {7, "(100)", "A residual cannot be negative."},
      {7, "-55%", "A residual cannot be negative."},
      {9, "-5", "A money factor cannot be negative."},
      {9, "(100)", "A money factor cannot be negative."},
      {9, "-.001", "A money factor cannot be negative."},
      {0, "-5", "A base invoice cannot be negative."},
      {1, "-5", "An MSRP cannot be negative."},
      // A comma that groups no thousands is a slip (a decimal comma), not 1,234.
      {7, "12,34", "\"12,34\" is not a number."},
      {4, "1,5", "\"1,5\" is not a number."},
      {6, "3,6", "\"3,6\" is not a number."},
      // A price too large for a deal is refused before the residual question: nothing is
      // asked about a value that will not be taken.
      {1, "100000000", kEntryTooLargeMessage},
      {2, "1e308", kEntryTooLargeMessage},
      // The dealer pays for a trade-in, and a payoff is what is owed on it.
      {21, "-500", "A trade allowance cannot be negative."},
      {22, "(250)", "A trade payoff cannot be negative."},
  };
  for (const BadEntry& c : cases) {
    SCOPED_TRACE(std::to_string(c.box) + " " + c.typed);
    Reset();
    eng.page.CapRd = 2000;
    eng.RecalcPage();
    eng.WorksheetModified = 0;
    qv->SelectTab(c.box == 12 || c.box >= 21 ? 2 : 1);
    QApplication::processEvents();
    QLineEdit* box = qv->Text3[c.box];
    const std::string own = Text(box);
    const PageInputs before = eng.SnapshotInputs();
    const std::vector<double> figures = KeyFigures(eng.res);
    const std::string payment = Text(qv->lblPayment[1]);
    active.ClearAsked();
    active.Answer(ui::Answer::OK);
    TypeAndTab(box, c.typed);
    ASSERT_EQ(active.MessageTexts(), std::vector<std::string>{c.message});
    EXPECT_EQ(Text(box), own) << "the box shows its own value again";
    EXPECT_TRUE(eng.SnapshotInputs() == before) << "the page keeps its value";
    EXPECT_EQ(KeyFigures(eng.res), figures) << "the page keeps its figures";
    EXPECT_EQ(Text(qv->lblPayment[1]), payment);
    EXPECT_EQ(eng.WorksheetModified, 0);
    // The focus went on; the box it went to remembers its own text, so leaving it unchanged
    // changes nothing.
    auto* next = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QWidget* moved = QApplication::focusWidget();
    ASSERT_NE(moved, nullptr);
    ASSERT_NE(moved, box);
    if (next) EXPECT_EQ(windows.Shared().GotFocusText, Text(next));
    QTest::keyClick(moved, Qt::Key_Tab);
    EXPECT_TRUE(eng.SnapshotInputs() == before);
  }
}

// The desktop gives the activation back after the message has returned: the box the focus
// went to then gets its GotFocus (its text remembered and selected), and the refused box
// shows its own value.
TEST_F(RefusedEntryTest, TheNextBoxIsEnteredWhenTheActivationComesBackLate) {
  // Both boxes have had the focus before.
  TypeAndTab(qv->Text3[0], "20500");
  TypeAndTab(qv->Text3[1], "22000");
  const std::string own = Text(qv->Text3[0]);
  active.late = true;
  active.Answer(ui::Answer::OK);
  qv->Text3[0]->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  QTest::keyClicks(qv->Text3[0], "abc");
  QTest::keyClick(qv->Text3[0], Qt::Key_Tab);
  active.GiveBack();
  QApplication::processEvents();
  EXPECT_EQ(active.MessageTexts(), std::vector<std::string>{"\"abc\" is not a number."});
  EXPECT_EQ(Text(qv->Text3[0]), own);
  ASSERT_EQ(QApplication::focusWidget(), qv->Text3[1]);
  EXPECT_EQ(windows.Shared().GotFocusText, Text(qv->Text3[1]));
  EXPECT_EQ(qv->Text3[1]->selectedText(), qv->Text3[1]->text()) << "typing replaces the figure";
}

// What the amount rule reads keeps working, typed with real keys.
TEST_F(RefusedEntryTest, TheShapesOfTypedAmountsStillRead) {
  struct Case {
    int box;
    const char* typed;
    double PageRecord::*field;
    double value;
  } cases[] = {
      {0, "$21,234.50", &PageRecord::BaseInv, 21234.5},
      {4, "(500)", &PageRecord::Margin, -500},
      {0, "20500 ", &PageRecord::BaseInv, 20500},
      {5, "", &PageRecord::CapRd, 0},
      {6, "48", &PageRecord::Months, 48},
      // Commas that group thousands read as ever.
      {7, "12,345.67", &PageRecord::Residual, 12345.67},
      {0, "1,234,567", &PageRecord::BaseInv, 1234567},
      {4, "$1,234", &PageRecord::Margin, 1234},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Reset();
    eng.page.CapRd = 2000;
    eng.RecalcPage();
    active.ClearAsked();
    QLineEdit* box = qv->Text3[c.box];
    box->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    if (std::string(c.typed).empty()) QTest::keyClick(box, Qt::Key_Delete);
    TypeAndTab(box, c.typed);
    EXPECT_TRUE(active.MessageTexts().empty());
    EXPECT_DOUBLE_EQ(eng.page.*c.field, c.value);
  }
  // Rates: "9%", "9" and ".09" are all 9 percent.
  qv->SelectTab(2);
  for (const char* typed : {"9%", "9", ".09"}) {
    SCOPED_TRACE(typed);
    eng.page.LoanRate = 0;
    TypeAndTab(qv->Text3[14], typed);
    EXPECT_DOUBLE_EQ(eng.page.LoanRate, 0.09);
  }
}

// A price under invoice is a deal: a negative margin is taken. The cap reduction is taken as
// its size, and the box shows the value taken. A page that already holds a negative residual
// (a worksheet written before such entries were refused opens as it was) still takes entries
// in its other boxes.
TEST_F(RefusedEntryTest, WhatIsTakenOfANegativeEntryIsShown) {
  active.ClearAsked();
  TypeAndTab(qv->Text3[4], "-300");
  EXPECT_DOUBLE_EQ(eng.page.Margin, -300);
  EXPECT_EQ(Text(qv->Text3[4]), "-$300.00");
  TypeAndTab(qv->Text3[5], "-2000");
  EXPECT_DOUBLE_EQ(eng.page.CapRd, 2000);
  EXPECT_EQ(Text(qv->Text3[5]), "$2,000.00");
  TypeAndTab(qv->Text3[5], "(2500)");
  EXPECT_DOUBLE_EQ(eng.page.CapRd, 2500);
  EXPECT_EQ(Text(qv->Text3[5]), "$2,500.00");
  EXPECT_TRUE(active.MessageTexts().empty());

  eng.page.Residual = -1000;
  eng.RecalcPage();
  TypeAndTab(qv->Text3[4], "1500");
  EXPECT_TRUE(active.MessageTexts().empty());
  EXPECT_DOUBLE_EQ(eng.page.Margin, 1500);
  EXPECT_DOUBLE_EQ(eng.page.Residual, -1000);
}

TEST_F(RefusedEntryTest, ANegativeLoanTermIsRefused) {
  qv->SelectTab(2);
  QApplication::processEvents();
  const PageInputs before = eng.SnapshotInputs();
  const std::string own = Text(qv->Text3[13]);
  active.Answer(ui::Answer::OK);
  TypeAndTab(qv->Text3[13], "-5");
  EXPECT_EQ(active.MessageTexts(), std::vector<std::string>{kNegativeTermMessage});
  EXPECT_EQ(Text(qv->Text3[13]), own);
  EXPECT_TRUE(eng.SnapshotInputs() == before);
}

// The widest amounts a deal holds (every amount below $100,000,000, a negative margin, the
// sums of them) show whole in every deal field and every figure of the four views, in
// their own font: no "$" scrolled out of view, no figure cut with "...".
TEST_F(RefusedEntryTest, TheWidestAmountsShowWhole) {
  active.Answer(ui::Answer::OK);  // keep the residual at its percentage of the new MSRP?
  active.Answer(ui::Answer::OK);
  active.Answer(ui::Answer::OK);
  for (int box : {0, 1, 2}) TypeAndTab(qv->Text3[box], "99,999,999.99");
  TypeAndTab(qv->Text3[4], "(99,999,999.99)");
  TypeAndTab(qv->Text3[7], "99,999,999.99");
  TypeAndTab(qv->Text3[5], "99,999,999.99");
  ASSERT_DOUBLE_EQ(eng.page.Margin, -99999999.99);
  ASSERT_DOUBLE_EQ(eng.page.Residual, 99999999.99);
  for (int view = 1; view <= 4; ++view) {
    SCOPED_TRACE(view);
    qv->SelectTab(view);
    QApplication::processEvents();
    for (QLineEdit* box : qv->Text3) {
      if (!box || !box->isVisibleTo(qv.get()) || box->hasFocus()) continue;
      const int room = box->contentsRect().width() - 8;
      EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text()), room) << box->objectName().toStdString() << " "
                                                                        << Text(box);
      EXPECT_EQ(box->font(), qv->font()) << "shown in the box's own font";
    }
    for (QLabel* figure : qv->findChildren<QLabel*>()) {
      if (figure->frameShape() != QFrame::Panel || !figure->isVisibleTo(qv.get()) || figure->text().isEmpty())
        continue;
      EXPECT_LE(figure->fontMetrics().horizontalAdvance(figure->text()), figure->contentsRect().width())
          << figure->objectName().toStdString() << " " << Text(figure);
    }
  }
  EXPECT_EQ(Text(qv->Text3[4]), "-$99,999,999.99");
  EXPECT_EQ(Text(qv->lblTotals[1]), "$199,999,999.98");
}

// Long texts and the largest amounts a deal takes leave the window as wide as it was.
TEST_F(RefusedEntryTest, NoTextWidensTheWindow) {
  qv->resize(1000, 760);
  QApplication::processEvents();
  const QSize size = qv->size();
  const QSize minimum = qv->minimumSizeHint();
  // Where the boxes and figures stand, and how wide they are.
  auto places = [this] {
    std::vector<QRect> r;
    const std::vector<QWidget*> shown = {qv->Text3[0], qv->Text3[1],    qv->Text3[4],       qv->Text3[5],
                                         qv->lblPurchPrice, qv->lblGrossCap, qv->lblPayment[1], qv->lblPercMargin};
    for (QWidget* w : shown)
      r.push_back(QRect(w->mapTo(qv.get(), QPoint(0, 0)), w->size()));
    return r;
  };
  const std::vector<QRect> before = places();
  active.Answer(ui::Answer::OK);
  TypeAndTab(qv->Text3[0], "999999999999999999999");
  // Amounts just below the limit: results in the hundreds of millions.
  for (int box : {0, 4, 5}) TypeAndTab(qv->Text3[box], "99,999,999.99");
  QApplication::processEvents();
  EXPECT_DOUBLE_EQ(eng.page.BaseInv, 99999999.99);
  EXPECT_EQ(qv->size(), size);
  EXPECT_EQ(places(), before) << "no box or figure moved or widened";
  // Whatever a figure's text, its label keeps its width: a long text is cut, not shown whole.
  for (QLabel* figure : {qv->lblPayment[0], qv->lblPayment[1], qv->lblGrossCap, qv->lblPurchPrice, qv->lblTotals[1]})
    figure->setText(QString(60, '9'));
  QApplication::processEvents();
  EXPECT_EQ(qv->size(), size);
  EXPECT_LE(qv->minimumSizeHint().width(), minimum.width());
  EXPECT_LE(qv->minimumWidth(), minimum.width());
  EXPECT_EQ(places(), before);
  EXPECT_LE(qv->minimumSizeHint().width(), minimum.width());
}

}  // namespace
}  // namespace qv::test

// The modeless windows follow the page: whatever makes another page current or changes the
// worksheet's pages while one is open (the page selector, PageUp and PageDown, the toolbar's
// add, copy, delete and erase, a new or an opened worksheet), the window shows the current
// page and what it does acts on that page. Each window is driven through the main window's
// own routes.
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

#include "dialogs/Compare.h"
#include "dialogs/ForceCap.h"
#include "dialogs/Notes.h"
#include "dialogs/Tables.h"
#include "dialogs/Totals.h"
#include "platform/grid/GridWidget.h"
#include "tests/engine/CommonPage.h"
#include "tests/worksheet/PagesFixture.h"

namespace qv::test {
namespace {

// Pages A, B and C: the sample deal (destination 500, margin 1000, nothing capitalised, no
// cap reduction) at base invoices 20000, 24000 and 28000, each with notes of its own; saved
// as "three.QVX"; page 1 shown, the worksheet unmodified. Cap costs, by hand: invoice + 500 +
// 1000, so 21500, 25500 and 29500 (all below the 36000 of the luxury tax).
class ThreePagesTest : public WorksheetPagesTest {
 protected:
  void SetUp() override {
    WorksheetPagesTest::SetUp();
    Deal("A", 20000);
    AddPage();
    Deal("B", 24000);
    AddPage();
    Deal("C", 28000);
    GoToPage(1);
    saved = folder + "three";
    prompt.File(saved);
    qv->mnuOpenSave_click(2);
    saved += ".QVX";
    eng.WorksheetModified = 0;
    prompt.ClearAsked();
  }
  void TearDown() override {
    windows.Unload<ForceCap>();
    windows.Unload<Totals>();
    windows.Unload<Compare>();
    windows.Unload<Tables>();
    windows.Unload<Notes>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    WorksheetPagesTest::TearDown();
  }

  void Deal(const std::string& name, double invoice) {
    SetCommonDealFields(eng.page);
    eng.page.BaseInv = invoice;
    eng.page.BaseMSRP = invoice + 2000;
    eng.page.Memo = "notes " + name;
    NamePage(name, invoice);
    eng.page.Residual = 12000;
    eng.RecalcPage();
  }

  // The margin the worksheet holds for a page that is not current.
  double StoredMargin(int page) const { return eng.WKS.SheetAt(1).NumberRC(page, 6); }

  std::string saved;
};

class PageRoutes;

// One way of changing the page, from page `start`, and the page it leaves current.
struct Route {
  const char* name;
  int start;
  void (*go)(PageRoutes& t);
  const char* shows;    // the description of the page current afterwards
  double invoice;       // its base invoice
  const char* capCost;  // its cap cost as the cap-cost window shows it
};

class PageRoutes : public ThreePagesTest, public ::testing::WithParamInterface<Route> {
 public:
  static void Selector(PageRoutes& t) { t.GoToPage(2); }
  // Real key events in a deal field and on a button.
  static void PageUpInAField(PageRoutes& t) { QTest::keyClick(t.qv->Text3[0], Qt::Key_PageUp); }
  static void PageDownInAField(PageRoutes& t) { QTest::keyClick(t.qv->Text3[0], Qt::Key_PageDown); }
  static void PageUpOnAButton(PageRoutes& t) { QTest::keyClick(t.qv->cmdbut2[4], Qt::Key_PageUp); }
  static void Toolbar(PageRoutes& t, int button) {
    t.prompt.Answer(ui::Answer::OK);
    t.qv->Toolbar_ButtonClick(button);
  }
  static void Add(PageRoutes& t) { Toolbar(t, 7); }
  static void Copy(PageRoutes& t) { Toolbar(t, 8); }
  static void Delete(PageRoutes& t) { Toolbar(t, 9); }
  static void Erase(PageRoutes& t) {
    t.eng.WorksheetModified = 0;
    Toolbar(t, 1);
  }
  static void NewWorksheet(PageRoutes& t) {
    t.eng.WorksheetModified = 0;
    t.prompt.Answer(ui::Answer::OK);
    t.qv->mnuOpenSave_click(3);
  }
  static void Open(PageRoutes& t) {
    t.eng.WorksheetModified = 0;
    t.prompt.File(t.saved);
    t.qv->mnuOpenSave_click(0);
  }
};

const Route kRoutes[] = {
    {"Selector", 1, PageRoutes::Selector, "B", 24000, "$25,500.00"},
    {"PageUpInAField", 1, PageRoutes::PageUpInAField, "B", 24000, "$25,500.00"},
    {"PageDownInAField", 3, PageRoutes::PageDownInAField, "B", 24000, "$25,500.00"},
    {"PageUpOnAButton", 1, PageRoutes::PageUpOnAButton, "B", 24000, "$25,500.00"},
    {"AddPage", 1, PageRoutes::Add, "", 0, " "},
    {"CopyPage", 2, PageRoutes::Copy, "*Copy* B", 24000, "$25,500.00"},
    // The page after the one deleted takes its number; deleting the last shows the one before.
    {"DeletePage", 2, PageRoutes::Delete, "C", 28000, "$29,500.00"},
    {"DeleteLastPage", 3, PageRoutes::Delete, "B", 24000, "$25,500.00"},
    {"EraseWorksheet", 2, PageRoutes::Erase, "", 0, " "},
    {"NewWorksheet", 2, PageRoutes::NewWorksheet, "", 0, " "},
    {"OpenWorksheet", 2, PageRoutes::Open, "A", 20000, "$21,500.00"},
};

INSTANTIATE_TEST_SUITE_P(EveryRoute, PageRoutes, ::testing::ValuesIn(kRoutes),
                         [](const ::testing::TestParamInfo<Route>& info) { return std::string(info.param.name); });

// The window opened on one page and left open: after the page change its box shows the
// current page's cap cost, and OK without typing changes nothing (it used to solve the new
// page for the old page's cap cost, giving B a margin of 21500 - 24500 = -3000). A target
// typed then is reached on the page shown, and no other page changes.
TEST_P(PageRoutes, TheCapCostWindowWorksOnThePageItShows) {
  const Route& r = GetParam();
  GoToPage(r.start);
  ForceCap& w = windows.Get<ForceCap>();
  r.go(*this);
  ASSERT_TRUE(windows.Loaded<ForceCap>());
  ASSERT_EQ(eng.page.CarName, r.shows);
  EXPECT_EQ(w.Text1->text().toStdString(), r.capCost);
  const double margin = eng.page.Margin;
  w.Command1_Click(0);
  EXPECT_EQ(w.Passes(), 0);
  EXPECT_DOUBLE_EQ(eng.page.Margin, margin);
  EXPECT_DOUBLE_EQ(eng.page.BaseInv, r.invoice);
  windows.Unload<ForceCap>();

  // A target $500 above: the margin of the page shown goes up by 500 (nothing capitalised
  // follows the margin), the stored pages keep theirs.
  ForceCap& again = windows.Get<ForceCap>();
  const double cap = eng.res.CapCost;
  again.Text1->setText(QString::fromStdString(Format(cap + 500, "$#,###.00")));
  again.Command1_Click(0);
  EXPECT_DOUBLE_EQ(eng.page.Margin, margin + 500);
  EXPECT_DOUBLE_EQ(eng.res.CapCost, cap + 500);
  for (int page = 1; page <= eng.PageCount; ++page)
    if (page != eng.CurrentPage && !eng.WKS.SheetAt(1).TextRC(page, 2).empty())
      EXPECT_DOUBLE_EQ(StoredMargin(page), 1000) << "page " << page;
}

TEST_P(PageRoutes, TheTotalsWindowShowsTheCurrentPage) {
  const Route& r = GetParam();
  GoToPage(r.start);
  qv->mnuOptionTotals_Click();
  Totals& w = windows.Get<Totals>();
  r.go(*this);
  ASSERT_TRUE(windows.Loaded<Totals>());
  ASSERT_EQ(eng.page.CarName, r.shows);
  // Base price and total invoice (base + 500 destination on a deal page).
  EXPECT_EQ(Text(w.Label3[0]), Format(r.invoice, "$#,##0.00;; "));
  EXPECT_EQ(Text(w.Label3[3]), Format(r.invoice == 0 ? 0 : r.invoice + 500, "$#,##0.00;; "));
  EXPECT_EQ(Text(w.Label3[5]), Text(qv->lblPurchPrice));
}

// The windows that already followed the page keep doing so by the same one way.
TEST_P(PageRoutes, TheNotesAndTablesWindowsShowTheCurrentPage) {
  const Route& r = GetParam();
  GoToPage(r.start);
  qv->Toolbar_ButtonClick(5);
  Notes& notes = windows.Get<Notes>();
  qv->mnuAnalysis_Click(2);
  Tables& tables = windows.Get<Tables>();
  r.go(*this);
  ASSERT_EQ(eng.page.CarName, r.shows);
  EXPECT_EQ(notes.MemoText(), eng.page.Memo);
  EXPECT_EQ(tables.TablePage(), eng.CurrentPage);
  EXPECT_EQ(Text(tables.Label1), r.shows);
}

// The comparison's page list lists the pages there are; no column shows a page that is gone,
// and the columns of later pages keep their page under its new number.
class CompareFollowTest : public ThreePagesTest {
 protected:
  // Columns 1, 2 and 3 on pages A, B and C; page C current.
  Compare& OpenOnThreePages() {
    Compare& w = windows.Get<Compare>();
    for (int col = 2; col <= 3; ++col) {
      w.Command3_Click(col - 1);
      w.PageList_DblClick(col, 1);
    }
    return w;
  }
  static std::vector<std::string> List(const Compare& w) {
    std::vector<std::string> out;
    for (int r = 1; r <= w.PageListData.MaxRow(); ++r) out.push_back(w.PageListData.TextRC(r, 1));
    return out;
  }
  static std::vector<std::string> Headings(const Compare& w) {
    return {w.CompareSheetData.TextRC(1, 1), w.CompareSheetData.TextRC(1, 2), w.CompareSheetData.TextRC(1, 3)};
  }
  std::vector<int> Pages(const Compare& w) { return {w.ColumnPage[1], w.ColumnPage[2], w.ColumnPage[3]}; }
};

TEST_F(CompareFollowTest, ADeletedPageLeavesTheListAndItsColumn) {
  Compare& w = OpenOnThreePages();
  ASSERT_EQ(Headings(w), (std::vector<std::string>{"A", "B", "C"}));
  GoToPage(2);
  prompt.Answer(ui::Answer::OK);
  qv->Toolbar_ButtonClick(9);
  ASSERT_EQ(eng.PageCount, 2);
  EXPECT_EQ(List(w), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(Headings(w), (std::vector<std::string>{"A", "", "C"}));
  EXPECT_EQ(Pages(w), (std::vector<int>{1, 0, 2}));
  // Row 2 is page C now: choosing it for column 2 shows C there (B's cap cost was 25,500.00).
  w.Command3_Click(1);
  w.PageList_DblClick(2, 1);
  EXPECT_EQ(eng.page.CarName, "C");
  EXPECT_EQ(w.CompareSheetData.TextRC(1, 2), "C");
  EXPECT_EQ(w.CompareSheetData.TextRC(4, 2), "29,500.00");
}

TEST_F(CompareFollowTest, AddedAndCopiedPagesJoinTheList) {
  Compare& w = OpenOnThreePages();
  prompt.Answer(ui::Answer::OK);
  qv->Toolbar_ButtonClick(8);  // a copy of C
  prompt.Answer(ui::Answer::OK);
  qv->Toolbar_ButtonClick(7);
  EXPECT_EQ(List(w), (std::vector<std::string>{"A", "B", "C", "*Copy* C", ""}));
  EXPECT_EQ(Pages(w), (std::vector<int>{1, 2, 3}));
  w.Command3_Click(0);
  w.PageList_DblClick(4, 1);
  EXPECT_EQ(eng.CurrentPage, 4);
  EXPECT_EQ(w.CompareSheetData.TextRC(1, 1), "*Copy* C");
}

TEST_F(CompareFollowTest, AnotherWorksheetEmptiesEveryColumn) {
  Compare& w = OpenOnThreePages();
  prompt.Answer(ui::Answer::OK);
  qv->Toolbar_ButtonClick(7);  // four pages, modified
  prompt.File(saved);
  prompt.Answer(ui::Answer::No);  // not saved first
  qv->mnuOpenSave_click(0);
  ASSERT_EQ(eng.PageCount, 3);
  // The opened file's page 1 in the first column, as when the window opens.
  EXPECT_EQ(Headings(w), (std::vector<std::string>{"A", "", ""}));
  EXPECT_EQ(Pages(w), (std::vector<int>{1, 0, 0}));
  EXPECT_EQ(List(w), (std::vector<std::string>{"A", "B", "C"}));
  eng.WorksheetModified = 0;
  prompt.Answer(ui::Answer::OK);
  qv->Toolbar_ButtonClick(1);
  EXPECT_EQ(Headings(w), (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(List(w), (std::vector<std::string>{""}));
}

// The payment tables' column sets belong to the page they were taken from: a page deleted
// or a worksheet replaced takes them with it, and the page then current keeps its own.
TEST_F(ThreePagesTest, TheTablesOfAPageThatIsGoneGoNowhere) {
  struct Case {
    const char* name;
    int start;
    std::function<void()> go;
  };
  const Case cases[] = {
      {"delete", 2,
       [this] {
         prompt.Answer(ui::Answer::OK);
         qv->Toolbar_ButtonClick(9);
       }},
      {"open", 1,
       [this] {
         prompt.File(saved);
         prompt.Answer(ui::Answer::No);  // not saved first
         qv->mnuOpenSave_click(0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GoToPage(c.start);
    qv->mnuAnalysis_Click(2);
    Tables& w = windows.Get<Tables>();
    // A set the page being shown gets: 24 months.
    w.txtmonths_GotFocus(0);
    w.txtMonths[0]->setText("24");
    w.txtmonths_LostFocus(0);
    ASSERT_EQ(Text(w.txtMonths[0]), "24");
    eng.WorksheetModified = -1;
    c.go();
    // The page current now (C after the delete, A of the file) shows its own sets, and
    // keeps them when the window closes.
    EXPECT_EQ(w.TablePage(), eng.CurrentPage);
    EXPECT_EQ(Text(w.txtMonths[0]), " ");
    w.Command1_Click(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(eng.page.TabParam.substr(0, 2), "  ");
  }
}

}  // namespace
}  // namespace qv::test

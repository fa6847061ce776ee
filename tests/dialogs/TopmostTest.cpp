// The window the user opens comes up in front of every other window, also of those that stay
// on top (the details and the notes): while it is shown, they step out of the topmost band,
// and they step back in when it goes. Checked here on the band itself; the order the window
// manager gives is checked under a real X server in tests/stacking.
#include <QCoreApplication>
#include <QEvent>

#include <functional>

#include "dialogs/Details2.h"
#include "dialogs/ForceCap.h"
#include "dialogs/Margin2.h"
#include "dialogs/Notes.h"
#include "dialogs/Totals.h"
#include "editor/ReportEditor.h"
#include "editor/TextControl.h"
#include "editor/frmMDIParent.h"
#include "platform/ui/Topmost.h"
#include "tests/dialogs/AnalysisFixture.h"

namespace qv::test {
namespace {

class TopmostTest : public AnalysisTest {
 protected:
  void TearDown() override {
    windows.Unload<ForceCap>();
    windows.Unload<Totals>();
    windows.Unload<Notes>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    AnalysisTest::TearDown();
  }
  Details2& OpenDetails() {
    qv->Command2_Click(0);
    Details2& d = windows.Get<Details2>();
    d.Form_Activate();
    return d;
  }
  Notes& OpenNotes() {
    qv->Toolbar_ButtonClick(5);
    return windows.Get<Notes>();
  }
};

TEST_F(TopmostTest, AModelessWindowOpenedOverTheDetailsIsInFrontUntilItCloses) {
  Details2& d = OpenDetails();
  ASSERT_TRUE(ui::StaysOnTop(d));
  struct Case {
    const char* name;
    std::function<QWidget&()> open;
  };
  const Case cases[] = {
      {"Cap Cost", [&]() -> QWidget& {
         qv->lblAdjustedCap_DblClick();
         return windows.Get<ForceCap>();
       }},
      {"Vehicle Totals", [&]() -> QWidget& {
         qv->mnuOptionTotals_Click();
         return windows.Get<Totals>();
       }},
      {"the report editor", [&]() -> QWidget& { return qv->ReportEditor().ShowEditor(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget& w = c.open();
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(ui::StaysOnTop(d)) << "the details step out of the band";
    // Activated again (the user clicks it), the details ask to be on top: still not above the
    // window just opened.
    d.Form_Activate();
    EXPECT_FALSE(ui::StaysOnTop(d));
    EXPECT_TRUE(ui::WantsToStayOnTop(d));
    w.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ui::StaysOnTop(d)) << "back on top once it is closed";
  }
}

TEST_F(TopmostTest, TheWindowOpenedLastOfThoseThatStayOnTopIsTheOneOnTop) {
  Details2& d = OpenDetails();
  Notes& n = OpenNotes();
  EXPECT_TRUE(ui::StaysOnTop(n));
  EXPECT_FALSE(ui::StaysOnTop(d));
  // The details opened again from the main window come to the front.
  qv->Command2_Click(0);
  EXPECT_TRUE(ui::StaysOnTop(d));
  EXPECT_FALSE(ui::StaysOnTop(n));
  // Closed, the notes go; the details stay on top.
  n.Command2_Click(1);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(ui::StaysOnTop(d));
}

TEST_F(TopmostTest, AModalWindowOfTheMainWindowIsInFrontOfTheDetailsAndTheNotes) {
  Details2& d = OpenDetails();
  Notes& n = OpenNotes();
  int shown = 0;
  prompt.Modal([&](ui::ModalWindow& w) {
    ++shown;
    EXPECT_EQ(w.ModalName(), "Margin2");
    EXPECT_FALSE(ui::StaysOnTop(d));
    EXPECT_FALSE(ui::StaysOnTop(n));
    return 0;
  });
  qv->Command1_Click(2);
  EXPECT_EQ(shown, 1);
  // Afterwards the band is as before: the notes, opened last, on top.
  EXPECT_TRUE(ui::StaysOnTop(n));
  EXPECT_FALSE(ui::StaysOnTop(d));
  EXPECT_TRUE(ui::WantsToStayOnTop(d));
}

}  // namespace
}  // namespace qv::test

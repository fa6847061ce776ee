// Under a real window manager (openbox on Xvfb): a window the user opens comes up in front of
// every other window, the details and the notes (which stay on top) included, and a message
// box is centred over, and transient for, the window the user works in and stacked in front.
// The order is read from the window manager (_NET_CLIENT_LIST_STACKING), never from Qt.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/Details2.h"
#include "dialogs/ForceCap.h"
#include "dialogs/ForcePmt.h"
#include "dialogs/Notes.h"
#include "platform/ui/QtPrompt.h"
#include "tests/stacking/XSession.h"
#include "tests/worksheet/QVFixture.h"

namespace qv::test {
namespace {

constexpr const char* kDetails = "Lease/Buy Details";
constexpr const char* kCapCost = "Cap Cost";
constexpr const char* kNotes = "Notes";

// Lets events run until `done` holds, for at most about ten seconds (the window manager
// answers in its own time); the result is whether it held.
bool WaitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 200; ++i) {
    QApplication::processEvents();
    if (done()) return true;
    QThread::msleep(50);
  }
  QApplication::processEvents();
  return done();
}

// The window manager's order of the program's windows, bottom to top, by title.
std::vector<std::string> Titles() {
  std::vector<std::string> titles;
  for (unsigned long id : WmStacking()) titles.push_back(WmTitle(id));
  return titles;
}

// Position of a title in the order (bottom 0); -1 when the window manager does not list it.
int Place(const std::vector<std::string>& titles, const std::string& title) {
  const auto it = std::find(titles.begin(), titles.end(), title);
  return it == titles.end() ? -1 : static_cast<int>(it - titles.begin());
}

bool OnTop(const std::string& title) {
  const std::vector<std::string> t = Titles();
  return !t.empty() && t.back() == title;
}

class StackingTest : public QVTest {
 protected:
  void SetUp() override {
    if (!XSession::Current().Up()) GTEST_SKIP() << XSession::Current().Why();
    QVTest::SetUp();
    Load();
    CommonPage();
    eng.WorksheetModified = 0;
    qv->setWindowState(Qt::WindowNoState);
    qv->resize(1000, 700);
    qv->show();
    mainTitle = qv->windowTitle().toStdString();
    ASSERT_TRUE(WaitFor([&] { return OnTop(mainTitle); })) << WmStackingText();
  }
  void TearDown() override {
    if (!XSession::Current().Up()) return;
    windows.Unload<ForceCap>();
    windows.Unload<Notes>();
    windows.Unload<Details2>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVTest::TearDown();
  }
  void OpenDetails() {
    qv->Command2_Click(0);
    ASSERT_TRUE(WaitFor([] { return OnTop(kDetails); })) << WmStackingText();
  }
  std::string mainTitle;
};

TEST_F(StackingTest, AWindowOpenedOverTheDetailsComesUpInFrontOfThem) {
  OpenDetails();
  // The Cap Cost window, opened from the main window: in front of the details.
  qv->lblAdjustedCap_DblClick();
  // The window manager may pass through other orders on its way (a window leaving the band
  // is restacked in its own time); the order it settles on is the one the user sees.
  EXPECT_TRUE(WaitFor([&] {
    const std::vector<std::string> t = Titles();
    return OnTop(kCapCost) && Place(t, mainTitle) < Place(t, kDetails) && Place(t, kDetails) < Place(t, kCapCost);
  })) << WmStackingText();

  // The notes, opened next from the toolbar, come in front of both.
  qv->Toolbar_ButtonClick(5);
  EXPECT_TRUE(WaitFor([] { return OnTop(kNotes); })) << WmStackingText();
  const std::vector<std::string> t = Titles();
  EXPECT_LT(Place(t, kCapCost), Place(t, kNotes)) << WmStackingText();
  EXPECT_LT(Place(t, kDetails), Place(t, kNotes)) << WmStackingText();

  // Closed, the notes leave the details on top of the main window again.
  windows.Get<Notes>().Command2_Click(1);
  windows.Get<ForceCap>().Command1_Click(1);
  EXPECT_TRUE(WaitFor([&] {
    const std::vector<std::string> now = Titles();
    return Place(now, kNotes) < 0 && Place(now, kCapCost) < 0 && OnTop(kDetails);
  })) << WmStackingText();
}

TEST_F(StackingTest, AModalWindowOfTheMainWindowComesUpInFrontOfTheDetails) {
  OpenDetails();
  prompt.SetRunUnscriptedModals(true);
  std::string seen;
  QTimer::singleShot(0, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    const bool front = WaitFor([] { return OnTop("Force Payment"); });
    seen = WmStackingText();
    EXPECT_TRUE(front) << seen;
    if (modal) modal->close();
  });
  qv->cmdbut2_click(4);
  EXPECT_FALSE(seen.empty());
  EXPECT_TRUE(WaitFor([] { return OnTop(kDetails); })) << "back on top: " << WmStackingText();
}

// A question of the window the user works in: the box is transient for that window, centred
// over it and in front of every window, those that stay on top included.
TEST_F(StackingTest, AMessageBoxIsCentredOverTheWindowTheUserWorksIn) {
  ui::QtPrompt real;
  real.SetFallbackParent(qv.get());
  OpenDetails();
  qv->Toolbar_ButtonClick(5);
  ASSERT_TRUE(WaitFor([] { return OnTop(kNotes); })) << WmStackingText();

  struct Case {
    const char* name;
    std::function<QWidget*()> workIn;  // the window the user works in, made active
    std::function<void()> ask;         // what raises the question there
  };
  const Case cases[] = {
      {"a refused cap cost in the Cap Cost window",
       [&]() -> QWidget* {
         qv->lblAdjustedCap_DblClick();
         return &windows.Get<ForceCap>();
       },
       [&] {
         ForceCap& c = windows.Get<ForceCap>();
         c.Text1->setText("($1,000.00)");
         c.Command1_Click(0);
       }},
      {"Delete Page 1 in the main window",
       [&]() -> QWidget* {
         // The user clicks the main window: activated through the window manager.
         CommandOutput("xdotool windowactivate " + std::to_string(qv->winId()) + " 2>&1");
         return qv.get();
       },
       [&] { qv->Toolbar_ButtonClick(9); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget* owner = c.workIn();
    ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == owner; })) << WmStackingText();
    bool checked = false;
    QTimer::singleShot(0, [&] {
      QWidget* box = QApplication::activeModalWidget();
      ASSERT_NE(box, nullptr);
      const unsigned long id = box->winId();
      EXPECT_TRUE(WaitFor([&] {
        const std::vector<unsigned long> order = WmStacking();
        return !order.empty() && order.back() == id;
      })) << "the box is not in front: " << WmStackingText();
      EXPECT_EQ(WmTransientFor(box->winId()), owner->winId()) << "the box belongs to " << WmTitle(WmTransientFor(box->winId()));
      // Where the window manager put the box and its window, not where Qt last heard they are.
      const WmRect b = WmGeometry(box->winId());
      const WmRect w = WmGeometry(owner->winId());
      const int cx = b.x + b.width / 2, cy = b.y + b.height / 2;
      EXPECT_TRUE(w.Contains(cx, cy)) << "box centre " << cx << "," << cy << " outside its window at " << w.x << ","
                                      << w.y << " " << w.width << "x" << w.height;
      checked = true;
      box->close();
    });
    const ui::ScopedPrompt scoped(real);
    c.ask();
    EXPECT_TRUE(checked);
  }
}

}  // namespace
}  // namespace qv::test

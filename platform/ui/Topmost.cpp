#include "platform/ui/Topmost.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QVariant>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace qv::ui {

namespace {

constexpr const char* kWantsProperty = "qvStaysOnTop";
constexpr const char* kWatchedProperty = "qvShownInFront";

// A window shown in front: a modal show (until its InFront goes) or a modeless window (until
// it is hidden or destroyed). `window` is null for a box made inside a prompt.
struct Front {
  int token;
  QPointer<QWidget> window;
  bool modeless;
};

std::vector<Front>& Fronts() {
  static std::vector<Front> fronts;
  return fronts;
}

int NextToken() {
  static int token = 0;
  return ++token;
}

bool IsBandCandidate(const QWidget* w) {
  if (!w || !w->isWindow()) return false;
  const Qt::WindowType type = w->windowType();
  return type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen && type != Qt::Desktop;
}

// What the window asked for; a window that set the hint itself before the band knew it asks
// for it.
bool Wants(const QWidget* w) {
  const QVariant v = w->property(kWantsProperty);
  if (v.isValid()) return v.toBool();
  return w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void PutInBand(QWidget* w, bool on) {
  if (w->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on) return;
  // Changing the widget's own flags would hide the window (and end a modal show); the window
  // system is told through the window handle instead.
  Qt::WindowFlags f = w->windowFlags();
  f.setFlag(Qt::WindowStaysOnTopHint, on);
  w->overrideWindowFlags(f);
  if (QWindow* h = w->windowHandle()) h->setFlag(Qt::WindowStaysOnTopHint, on);
}

// The window in front now: the last one shown that is still there (null: a box of a prompt,
// or none).
const QWidget* InFrontNow(bool& any) {
  std::vector<Front>& fronts = Fronts();
  fronts.erase(std::remove_if(fronts.begin(), fronts.end(), [](const Front& f) { return f.modeless && !f.window; }),
               fronts.end());
  any = !fronts.empty();
  return any ? fronts.back().window.data() : nullptr;
}

// Every window that asks to stay on top is in the band when no window is shown in front of
// it: when none is shown, or when it is the one in front.
void Apply() {
  if (!qApp) return;
  bool any = false;
  const QWidget* front = InFrontNow(any);
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!IsBandCandidate(w)) continue;
    const bool wants = Wants(w);
    if (!w->property(kWantsProperty).isValid() && wants) w->setProperty(kWantsProperty, true);
    PutInBand(w, wants && (!any || w == front));
  }
}

// Takes a modeless window out of the front when it is hidden (closed) or destroyed.
class FrontWatcher : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* e) override {
    // A window minimised by the window manager is hidden spontaneously: it stays in front.
    if (e->type() == QEvent::Hide && !e->spontaneous()) Forget(watched);
    return false;
  }
  static void Forget(QObject* window) {
    std::vector<Front>& fronts = Fronts();
    const auto gone = std::remove_if(fronts.begin(), fronts.end(),
                                     [window](const Front& f) { return f.modeless && f.window.data() == window; });
    if (gone == fronts.end()) return;
    fronts.erase(gone, fronts.end());
    Apply();
  }
  static FrontWatcher& Watcher() {
    static FrontWatcher watcher;
    return watcher;
  }
};

}  // namespace

void SetStaysOnTop(QWidget& window, bool on) {
  window.setProperty(kWantsProperty, on);
  Apply();
}

bool WantsToStayOnTop(const QWidget& window) { return Wants(&window); }

bool StaysOnTop(const QWidget& window) { return window.windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

InFront::InFront(QWidget* shown) : shown_(shown), token_(NextToken()) {
  Fronts().push_back({token_, shown_, false});
  Apply();
}

InFront::~InFront() {
  std::vector<Front>& fronts = Fronts();
  fronts.erase(std::remove_if(fronts.begin(), fronts.end(), [this](const Front& f) { return f.token == token_; }),
               fronts.end());
  Apply();
}

void ShowInFront(QWidget& window) {
  std::vector<Front>& fronts = Fronts();
  // Shown again, it comes to the front again.
  fronts.erase(std::remove_if(fronts.begin(), fronts.end(),
                              [&window](const Front& f) { return f.modeless && f.window.data() == &window; }),
               fronts.end());
  fronts.push_back({NextToken(), &window, true});
  if (!window.property(kWatchedProperty).toBool()) {
    window.setProperty(kWatchedProperty, true);
    window.installEventFilter(&FrontWatcher::Watcher());
    // Destroyed, the window's entry has lost its window and goes at the next look.
    QObject::connect(&window, &QObject::destroyed, &FrontWatcher::Watcher(), [] { Apply(); });
  }
  Apply();
  window.show();
  window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
  window.raise();
  window.activateWindow();
}

}  // namespace qv::ui

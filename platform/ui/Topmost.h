#pragma once
// The topmost band: windows of the program that stay on top of the others (the details, the
// notes and the customer window) and the windows the user opens over them.
//
// A window the user opens comes up in front of every other window, those that stay on top
// included. While such a window is shown (a modal window, a message box or a file dialog
// through the prompt seam, a modeless window through ShowInFront), every window of the band
// steps out of it, so the window manager stacks the window just opened above them; they step
// back in when it goes. Windows opened in turn stack the same way: the last one shown that is
// still there is in front, and a window of the band is in the band again only while it is
// that window or no such window is shown.
//
// A window asks to stay on top with SetStaysOnTop, never by changing its own flags (which
// hides a shown window and ends a modal show): the band keeps what it asked for and tells the
// window system through the window handle what it may have now. A window that set
// Qt::WindowStaysOnTopHint itself before it was shown is taken as asking for it.
#include <QPointer>
#include <QWidget>

namespace qv::ui {

// The window asks to stay on top of the program's other windows (on) or no longer does.
void SetStaysOnTop(QWidget& window, bool on);
// Whether the window has asked to stay on top.
bool WantsToStayOnTop(const QWidget& window);
// Whether the window is in the topmost band now (it asked, and no window opened after it is
// in front of it).
bool StaysOnTop(const QWidget& window);

// For as long as it lives, `shown` (the window being shown modally) is in front: the windows
// of the band step out of it. Pass nullptr for a window made inside (a message box).
class InFront {
 public:
  explicit InFront(QWidget* shown = nullptr);
  ~InFront();
  InFront(const InFront&) = delete;
  InFront& operator=(const InFront&) = delete;

 private:
  QPointer<QWidget> shown_;
  int token_;
};

// Shows a modeless window in front of every other window of the program, also of those that
// stay on top, for as long as it is shown; it is raised and made active.
void ShowInFront(QWidget& window);

}  // namespace qv::ui

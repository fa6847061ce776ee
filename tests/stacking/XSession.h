#pragma once
// A display of the test's own: an Xvfb server with the openbox window manager, started before
// the QApplication and ended (the two processes this started, by their ids) after the run.
// Without Xvfb, openbox, xprop or xdotool on the PATH nothing starts and the cases skip.
#include <sys/types.h>

#include <string>
#include <vector>

namespace qv::test {

class XSession {
 public:
  XSession() = default;
  ~XSession() { Stop(); }
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  // Starts the server on a free display from :157 to :220 and the window manager on it, and
  // points DISPLAY at it. False (with the reason in Why()) when it could not.
  bool Start();
  void Stop();
  bool Up() const { return up_; }
  const std::string& Why() const { return why_; }

  // The session of this test run.
  static XSession& Current();

 private:
  pid_t server_ = 0;
  pid_t manager_ = 0;
  bool up_ = false;
  std::string why_ = "no X session was started";
};

// Runs a command (through /bin/sh, with DISPLAY as set) and gives its standard output.
std::string CommandOutput(const std::string& command);
// The window manager's stacking order of the client windows, bottom to top
// (_NET_CLIENT_LIST_STACKING of the root window).
std::vector<unsigned long> WmStacking();
// The title the window manager knows for a client window (_NET_WM_NAME, else WM_NAME).
std::string WmTitle(unsigned long window);
// The window a client window is transient for (WM_TRANSIENT_FOR), 0 when none.
unsigned long WmTransientFor(unsigned long window);
// Where a client window stands on the screen and its size, as the X server has it
// (xdotool getwindowgeometry); an empty rectangle when it cannot be read.
struct WmRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool Contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};
WmRect WmGeometry(unsigned long window);
// The titles of WmStacking(), bottom to top, joined by " < " (for messages).
std::string WmStackingText();

}  // namespace qv::test

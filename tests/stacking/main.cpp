// The stacking tests run on a display of their own: an Xvfb server with the openbox window
// manager (tests/stacking/XSession.h), so the order of the windows is the window manager's.
// Listing the cases starts nothing and needs no display; without the X programs the cases
// skip, on the offscreen platform.
#include <QApplication>

#include <gtest/gtest.h>

#include "tests/stacking/XSession.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  qv::test::XSession& x = qv::test::XSession::Current();
  if (!GTEST_FLAG_GET(list_tests) && x.Start()) {
    qputenv("QT_QPA_PLATFORM", "xcb");
  } else {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  int rc = 0;
  {
    QApplication app(argc, argv);
    rc = RUN_ALL_TESTS();
  }
  x.Stop();
  return rc;
}

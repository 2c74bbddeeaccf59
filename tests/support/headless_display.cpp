// Linked into every test executable. Without a display, Qt's window-system plugin
// ends the whole process when the first font, picture or surface needs it, taking
// every later test with it. There the off-screen plugin is chosen instead: text and
// pictures work, and tests that need an OpenGL context fail one by one with the
// reason (run them under xvfb-run -a).
//
// With an X display, a busy Xvfb serving many test processes at once can refuse a
// connection for a moment, and Qt aborts on the first refusal. The display is
// therefore reached once here, retrying for a few seconds, before Qt tries.

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <initializer_list>
#include <thread>

namespace {

bool HasDisplay()
{
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

bool XDisplayAnswers()
{
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const bool answered = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return answered;
}

bool WaitForXDisplay()
{
  const char* display = std::getenv("DISPLAY");
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (!display || !*display || (platform && *platform)) return true;
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (XDisplayAnswers()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

[[maybe_unused]] const bool offscreenChosen =
    !HasDisplay() && ::setenv("QT_QPA_PLATFORM", "offscreen", 0) == 0;

[[maybe_unused]] const bool displayReached = WaitForXDisplay();

}  // namespace

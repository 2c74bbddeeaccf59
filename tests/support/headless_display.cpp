// Linked into every test executable. Without a display, Qt's window-system plugin
// ends the whole process when the first font, picture or surface needs it, taking
// every later test with it. There the off-screen plugin is chosen instead: text and
// pictures work, and tests that need an OpenGL context fail one by one with the
// reason (run them under xvfb-run -a).

#include <cstdlib>
#include <initializer_list>

namespace {

bool HasDisplay()
{
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

[[maybe_unused]] const bool offscreenChosen =
    !HasDisplay() && ::setenv("QT_QPA_PLATFORM", "offscreen", 0) == 0;

}  // namespace

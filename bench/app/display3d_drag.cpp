// A drag in a window as a user's hand makes it, measured from outside on an X display:
// XTest presses the left button at a point, moves the pointer by a fixed step at a fixed
// cadence and releases it; meanwhile a screen region is read with XGetImage as often as
// possible and every change of it counts as one frame shown. Run by
// display3d_drag_vs_vtk.py on one Xvfb server for the program and for VTK's viewer.
//
//   display3d_drag locate
//     prints "x y w h" of the 3D view on the screen, found by the camera target's axis
//     lines (red vertical, green horizontal), which span the whole view.
//   display3d_drag drag X Y W H PRESSX PRESSY [SECONDS [STEP_MS]]
//     drags from (PRESSX, PRESSY) by 1 pixel right and half a pixel down every STEP_MS
//     (16) for SECONDS (8) and prints the frames shown in the region X Y W H.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace {

using Clock = std::chrono::steady_clock;

struct TRegion {
  int x = 0, y = 0, w = 0, h = 0;
};

Display* OpenDisplay()
{
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "cannot open the X display\n");
    std::exit(2);
  }
  return display;
}

// The region's pixels, one 32-bit word each (0x00RRGGBB on a 24-bit screen), or empty when
// the read failed or the screen has another pixel size.
std::vector<uint32_t> ReadRegion(Display* display, const TRegion& r)
{
  XImage* image = XGetImage(display, DefaultRootWindow(display), r.x, r.y, unsigned(r.w),
                            unsigned(r.h), AllPlanes, ZPixmap);
  if (!image) return {};
  std::vector<uint32_t> pixels;
  if (image->bits_per_pixel == 32) {
    pixels.resize(size_t(r.w) * size_t(r.h));
    for (int y = 0; y < r.h; ++y)
      std::memcpy(pixels.data() + size_t(y) * size_t(r.w),
                  image->data + size_t(y) * size_t(image->bytes_per_line), size_t(r.w) * 4);
  }
  XDestroyImage(image);
  return pixels;
}

bool Red(uint32_t p)
{
  return ((p >> 16) & 255) > 200 && ((p >> 8) & 255) < 90 && (p & 255) < 90;
}

bool Green(uint32_t p)
{
  return ((p >> 8) & 255) > 150 && ((p >> 16) & 255) < 90 && (p & 255) < 90;
}

int Locate()
{
  Display* display = OpenDisplay();
  const TRegion screen{0, 0, DisplayWidth(display, DefaultScreen(display)),
                       DisplayHeight(display, DefaultScreen(display))};
  const std::vector<uint32_t> pixels = ReadRegion(display, screen);
  XCloseDisplay(display);
  if (pixels.empty()) return 2;
  auto at = [&](int x, int y) { return pixels[size_t(y) * size_t(screen.w) + size_t(x)]; };
  // The column with the most red pixels and the row with the most green ones.
  std::vector<int> redInColumn(size_t(screen.w)), greenInRow(size_t(screen.h));
  for (int y = 0; y < screen.h; ++y)
    for (int x = 0; x < screen.w; ++x) {
      redInColumn[size_t(x)] += Red(at(x, y));
      greenInRow[size_t(y)] += Green(at(x, y));
    }
  const int column =
      int(std::max_element(redInColumn.begin(), redInColumn.end()) - redInColumn.begin());
  const int row = int(std::max_element(greenInRow.begin(), greenInRow.end()) - greenInRow.begin());
  int top = screen.h, bottom = -1, left = screen.w, right = -1;
  for (int y = 0; y < screen.h; ++y)
    if (Red(at(column, y))) top = std::min(top, y), bottom = std::max(bottom, y);
  for (int x = 0; x < screen.w; ++x)
    if (Green(at(x, row))) left = std::min(left, x), right = std::max(right, x);
  if (bottom < top + 50 || right < left + 50) {
    std::fprintf(stderr, "no 3D view with its axis lines on the screen\n");
    return 1;
  }
  std::printf("%d %d %d %d\n", left, top, right - left + 1, bottom - top + 1);
  return 0;
}

int Drag(const TRegion& region, int pressX, int pressY, double seconds, int stepMs)
{
  Display* hand = OpenDisplay();
  Display* eye = OpenDisplay();
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(hand, &event, &error, &major, &minor)) {
    std::fprintf(stderr, "the X server has no XTest\n");
    return 2;
  }
  XTestFakeMotionEvent(hand, -1, pressX, pressY, 0);
  XSync(hand, False);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  std::vector<uint32_t> last = ReadRegion(eye, region);

  std::atomic<bool> dragging{true};
  int moves = 0;
  std::thread mover([&] {
    XTestFakeButtonEvent(hand, 1, True, 0);
    XFlush(hand);
    const auto start = Clock::now();
    const auto step = std::chrono::milliseconds(stepMs);
    const int steps = int(std::lround(seconds * 1000.0 / stepMs));
    for (int i = 1; i <= steps; ++i) {
      std::this_thread::sleep_until(start + i * step);
      XTestFakeMotionEvent(hand, -1, pressX + i, pressY + int(std::floor(i * 0.5)), 0);
      XFlush(hand);
      ++moves;
    }
    dragging = false;
  });
  // Frames shown: changes of the region while the drag lasts, with the time of each.
  std::vector<double> shown;
  int reads = 0;
  const auto start = Clock::now();
  while (dragging) {
    std::vector<uint32_t> now = ReadRegion(eye, region);
    ++reads;
    if (!now.empty() && now != last) {
      shown.push_back(std::chrono::duration<double>(Clock::now() - start).count());
      last.swap(now);
    }
  }
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  mover.join();
  XTestFakeButtonEvent(hand, 1, False, 0);
  XSync(hand, False);
  XCloseDisplay(eye);
  XCloseDisplay(hand);

  std::vector<double> gaps;
  for (size_t i = 1; i < shown.size(); ++i) gaps.push_back(1000.0 * (shown[i] - shown[i - 1]));
  std::sort(gaps.begin(), gaps.end());
  const double median = gaps.empty() ? 0.0 : gaps[gaps.size() / 2];
  const double longest = gaps.empty() ? 0.0 : gaps.back();
  std::printf(
      "%.2f fps: %zu frames shown in %.2f s, %d moves, %d reads, gap median %.1f ms, longest %.1f "
      "ms\n",
      double(shown.size()) / elapsed, shown.size(), elapsed, moves, reads, median, longest);
  return 0;
}

}  // namespace

int main(int argc, char** argv)
{
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "locate" && argc == 2) return Locate();
  if (mode == "drag" && argc >= 8 && argc <= 10) {
    const TRegion region{std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
                         std::atoi(argv[5])};
    const double seconds = argc > 8 ? std::atof(argv[8]) : 8.0;
    const int stepMs = argc > 9 ? std::atoi(argv[9]) : 16;
    if (region.w <= 0 || region.h <= 0 || seconds <= 0 || stepMs <= 0) return 2;
    return Drag(region, std::atoi(argv[6]), std::atoi(argv[7]), seconds, stepMs);
  }
  std::fprintf(stderr,
               "usage: %s locate\n       %s drag X Y W H PRESSX PRESSY [SECONDS [STEP_MS]]\n",
               argv[0], argv[0]);
  return 2;
}

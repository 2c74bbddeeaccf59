/*
 * Holds separate helpers for windows and painting, and a reader of graphics adapter names. The
 * adapter names take the longest path: the card folders are listed and sorted by number, each
 * card's vendor and device ids are read from its files, and the ids are looked up in the PCI id
 * list, with plainer names as fallbacks.
 */
#include "framework/widgets/window_utilities.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <utility>
#include <vector>

#include "framework/widgets/screen_placement.h"

void ArrangeSeparatorBevels(QWidget* form)
{
  for (QFrame* bevel : form->findChildren<QFrame*>()) {
    const QString name = bevel->objectName();
    // QLabel derives from QFrame, so findChildren returns labels too; they must not be turned into
    // lines.
    if (!name.startsWith(QLatin1String("Sep")) || qobject_cast<QLabel*>(bevel)) continue;
    const QLabel* label = form->findChild<QLabel*>(QLatin1String("Label") + name);
    if (!label) continue;
    const QWidget* parent = bevel->parentWidget();
    const int left = label->x() + label->width() + 7;
    // A label at x 10, 80 wide, in a parent 400 wide gives left 97 and width 289, so the line ends
    // at 386.
    const int width = (parent ? parent->width() : form->width()) - left - 14;
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Raised);
    bevel->setGeometry(left, label->y() + label->height() / 2, width, 1);
  }
}

void KeepFormInWorkArea(QWidget* form)
{
  const QRect bounds = WindowBounds(form);
  const QRect kept =
      KeepInWorkAreaBounds(bounds, NearestMonitor(CurrentMonitors(), bounds).workArea);
  if (kept != bounds) form->move(kept.topLeft());
}

namespace {

// A file that is absent or empty gives an empty string, which AdapterName treats as an unknown id.
std::string FirstLine(const std::filesystem::path& file)
{
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
  return line;
}

// "0x8086" gives "8086".
std::string HexId(const std::string& text)
{
  std::string id = text.rfind("0x", 0) == 0 ? text.substr(2) : text;
  for (char& c : id) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return id;
}

// Vendor and device names of the PCI id list: "vvvv  Vendor" lines, each followed by its
// "\tdddd  Device" lines.
std::string PciName(const std::string& pciIdsFile, const std::string& vendor,
                    const std::string& device)
{
  std::ifstream in(pciIdsFile);
  std::string line, vendorName;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (line[0] != '\t') {
      // The next unindented line after the vendor's own ends its section. A known vendor with an
      // unlisted device thus gives an empty name, not the vendor alone.
      if (!vendorName.empty()) break;
      if (line.rfind(vendor + "  ", 0) == 0) vendorName = line.substr(vendor.size() + 2);
    } else if (!vendorName.empty() && line.size() > 1 && line[1] != '\t' &&
               line.compare(1, device.size() + 2, device + "  ") == 0) {
      // The skipped characters are the tab, the id and two spaces: 7 for a four-digit id.
      return vendorName + " " + line.substr(device.size() + 3);
    }
  }
  return {};
}

std::string AdapterName(const std::filesystem::path& card, const std::string& pciIdsFile)
{
  const std::filesystem::path device = card / "device";
  const std::string vendor = HexId(FirstLine(device / "vendor"));
  const std::string id = HexId(FirstLine(device / "device"));
  if (!vendor.empty() && !id.empty()) {
    const std::string name = PciName(pciIdsFile, vendor, id);
    return name.empty() ? "PCI " + vendor + ":" + id : name;
  }
  std::error_code ec;
  const std::filesystem::path driver = std::filesystem::read_symlink(device / "driver", ec);
  // The link's last path component is the driver's name; without a link the card's own folder
  // name, such as "card0", is used.
  return ec ? card.filename().string() : driver.filename().string();
}

}  // namespace

QStringList DisplayAdapterNamesFrom(const std::string& drmFolder, const std::string& pciIdsFile)
{
  // The whole name has to match, so connector entries such as "card0-HDMI-A-1" are passed over.
  static const std::regex cardName("card([0-9]+)");
  std::vector<std::pair<int, std::filesystem::path>> cards;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(drmFolder, ec)) {
    std::smatch match;
    const std::string name = entry.path().filename().string();
    if (std::regex_match(name, match, cardName))
      cards.emplace_back(std::stoi(match[1]), entry.path());
  }
  // The pairs sort by number first, so card2 comes before card10, which sorting by name would
  // reverse.
  std::sort(cards.begin(), cards.end());
  QStringList names;
  for (const auto& card : cards) {
    const QString name = QString::fromStdString(AdapterName(card.second, pciIdsFile));
    if (!names.contains(name, Qt::CaseSensitive)) names.append(name);
  }
  return names;
}

QStringList GetDisplayAdapterNames()
{
  return DisplayAdapterNamesFrom("/sys/class/drm", "/usr/share/misc/pci.ids");
}

void DrawToolBarTriangle(QPainter* canvas, const QColor& color, int direction, const QPoint& origin,
                         int scale)
{
  static const QPoint corners[4][3] = {
      {{0, 1}, {1, 0}, {1, 1}},
      {{0, 0}, {1, 1}, {0, 2}},
      {{0, 1}, {1, 0}, {2, 1}},
      {{0, 0}, {1, 1}, {2, 0}},
  };
  if (!canvas || direction < 0 || direction > 3) return;
  QPoint polygon[3];
  // With origin (10, 20), scale 4 and direction 3 the corners are (10, 20), (14, 24) and (18, 20):
  // a triangle pointing down.
  for (int i = 0; i < 3; ++i) polygon[i] = origin + scale * corners[direction][i];
  const QPen oldPen = canvas->pen();
  const QBrush oldBrush = canvas->brush();
  canvas->setPen(QPen(color, 1));
  canvas->setBrush(color);
  canvas->drawPolygon(polygon, 3);
  canvas->setPen(oldPen);
  canvas->setBrush(oldBrush);
}

void EnableOwnParts(QWidget& window, bool enable)
{
  // Direct children are enough, because a disabled widget disables the parts inside it.
  for (QWidget* part : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!part->isWindow()) part->setEnabled(enable);
}

// Reading and writing a widget's section of a ".vtf" file, whole transfer functions,
// and the listing of the ".vtf" files of a folder.
#include "volume/render/transfer_file.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "framework/text/format_settings.h"
#include "platform/ini_file.h"
#include "volume/render/transfer_widget.h"

namespace {

std::string SectionOf(int32_t idx)
{
  return "Widget" + std::to_string(idx);
}

bool Blank(const std::string& s)
{
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}

// Items separated by blanks (a run is one separator) or commas; an item may be quoted.
std::vector<std::string> SplitItems(const std::string& text)
{
  std::vector<std::string> items;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i >= text.size()) break;
    std::string item;
    if (text[i] == '"') {
      const size_t end = text.find('"', i + 1);
      item = text.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
      i = end == std::string::npos ? text.size() : end + 1;
    } else {
      const size_t end = text.find_first_of(" \t,", i);
      item = text.substr(i, end == std::string::npos ? std::string::npos : end - i);
      i = end == std::string::npos ? text.size() : end;
    }
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i < text.size() && text[i] == ',') ++i;
    items.push_back(item);
  }
  return items;
}

bool ItemNumber(const std::string& item, double& v)
{
  return TryStrToFloat(item, v) && std::isfinite(v);
}

// A colour channel item: the fraction times 255, rounded, in 0..255.
bool ChannelOf(const std::string& item, uint8_t& c)
{
  double v;
  if (!ItemNumber(item, v)) return false;
  const double b = std::nearbyint(v * 255);
  if (b < 0 || b > 255) return false;
  c = static_cast<uint8_t>(b);
  return true;
}

// Red, green, blue in turn, each stored as soon as it is read; a bad one ends the key.
void ReadColor(const IniFile& ini, const std::string& section, const char* key, tagRGBTRIPLE& c)
{
  const auto items = SplitItems(ini.ReadString(section, key, "1 1 1"));
  uint8_t* channels[3] = {&c.rgbtRed, &c.rgbtGreen, &c.rgbtBlue};
  for (size_t i = 0; i < 3; ++i)
    if (i >= items.size() || !ChannelOf(items[i], *channels[i])) return;
}

// A list key: the array takes the item count, then the items in turn until a bad one.
template <class T, class Convert>
void ReadList(const IniFile& ini, const std::string& section, const char* key, const char* fallback,
              std::vector<T>& values, Convert convert)
{
  const auto items = SplitItems(ini.ReadString(section, key, fallback));
  values.resize(items.size());
  for (size_t i = 0; i < items.size(); ++i)
    if (!convert(items[i], values[i])) return;
}

bool FloatItem(const std::string& item, float& v)
{
  double d;
  if (!ItemNumber(item, d)) return false;
  v = static_cast<float>(d);
  return true;
}

bool ColorItem(const std::string& item, tagRGBTRIPLE& c)
{
  int32_t v;
  if (!TryStrToInt(item, v)) return false;
  c.rgbtRed = static_cast<uint8_t>(v & 0xFF);
  c.rgbtGreen = static_cast<uint8_t>(v >> 8 & 0xFF);
  c.rgbtBlue = static_cast<uint8_t>(v >> 16 & 0xFF);
  return true;
}

std::string Fmt(double v)
{
  return FormatFloat("0.###", v);
}

template <class T, class Format>
std::string JoinList(const std::vector<T>& values, Format format)
{
  std::string s;
  for (const T& v : values) s += (s.empty() ? "" : " ") + format(v);
  return s;
}

// Cuts a control-point list and its positions to the shorter count and at most 50
// points, clamps the values and makes the positions run from 0 to 1 ascending; a list
// of fewer than two points becomes the two end points with the given values.
template <class T, class ClampValue>
void ValidatePoints(std::vector<T>& values, std::vector<float>& pos, int32_t& count, const T& first,
                    const T& last, ClampValue clampValue)
{
  size_t n = std::min({values.size(), pos.size(), size_t(TTransferWidget::MaxControlPoints)});
  values.resize(n);
  pos.resize(n);
  if (n < 2) {
    values = {first, last};
    pos = {0, 1};
    n = 2;
  }
  for (size_t i = 0; i < n; ++i) {
    clampValue(values[i]);
    const float lo = i == 0 ? 0.0f : pos[i - 1];
    pos[i] = std::isfinite(pos[i]) ? std::clamp(pos[i], lo, 1.0f) : lo;
  }
  pos.front() = 0;
  pos.back() = 1;
  count = static_cast<int32_t>(n);
}

float FiniteClamp(float v, float lo, float hi, float fallback)
{
  return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

tagRGBTRIPLE RgbTriple(uint8_t r, uint8_t g, uint8_t b)
{
  tagRGBTRIPLE c;
  c.rgbtRed = r;
  c.rgbtGreen = g;
  c.rgbtBlue = b;
  return c;
}

}  // namespace

void TTransferWidget::Validate()
{
  if (kind > twtOneD) kind = twtBoxVert;
  transparency = FiniteClamp(transparency, 0, 1, 1);
  if (kind == twtCircularSlice) {
    origin.x = std::clamp(origin.x, 0, 255);
    origin.y = std::clamp(origin.y, 0, 255);
    aux[0] = FiniteClamp(aux[0], 0, 360, 50);
    aux[1] = FiniteClamp(aux[1], aux[0] + 0.5f, 361, aux[0] + 0.5f);
    aux[2] = FiniteClamp(aux[2], -90, 90, -80);
    aux[3] = FiniteClamp(aux[3], 0, 90 - aux[2], 90 - aux[2]);
  } else {
    width = std::clamp(width, 2, 255);
    height = std::clamp(height, 2, 255);
    origin.x = std::clamp(origin.x, 0, 255 - width);
    origin.y = std::clamp(origin.y, 0, 255 - height);
    aux[0] = FiniteClamp(aux[0], 0, 1, 0.2f);
    aux[1] = FiniteClamp(aux[1], aux[0], 1, 1);
  }
  ValidatePoints(colors, colorPos, numColors, RgbTriple(255, 255, 0), RgbTriple(255, 0, 0),
                 [](tagRGBTRIPLE&) {});
  ValidatePoints(alphas, alphaPos, numAlphas, 0.0f, 1.0f,
                 [](float& a) { a = FiniteClamp(a, 0, 1, 0); });
}

int32_t TTransferWidget::LoadFromFile(const std::string& aFileName, int32_t idx)
{
  if (Blank(aFileName)) return 1;
  std::unique_ptr<IniFile> file;
  try {
    file = std::make_unique<IniFile>(aFileName);
  } catch (const std::exception&) {
    return 1;
  }
  const IniFile& ini = *file;
  const std::string section = SectionOf(idx);
  if (!ini.SectionExists(section)) return 1;

  const int32_t type = ini.ReadInteger(section, "type", 1);
  kind = type >= 0 && type <= 3 ? static_cast<TTransferWidgType>(type) : twtBoxVert;
  {
    const auto items = SplitItems(ini.ReadString(section, "origin", "0 0"));
    int32_t v;
    if (!items.empty() && TryStrToInt(items[0], v)) {
      origin.x = v;
      if (items.size() > 1 && TryStrToInt(items[1], v)) origin.y = v;
    }
  }
  width = ini.ReadInteger(section, "width", width);
  height = ini.ReadInteger(section, "height", height);
  {
    double v;
    if (ItemNumber(ini.ReadString(section, "transparency", "1"), v))
      transparency = static_cast<float>(v);
  }
  ReadColor(ini, section, "color", color);
  ReadColor(ini, section, "secondColor", secondColor);
  {
    const auto items = SplitItems(ini.ReadString(section, "aux", ""));
    for (size_t i = 0; i < std::min<size_t>(items.size(), aux.size()); ++i)
      if (!FloatItem(items[i], aux[i])) break;
  }
  ReadList(ini, section, "colorPos", "0 1", colorPos, FloatItem);
  ReadList(ini, section, "colors", "65535 255", colors, ColorItem);
  ReadList(ini, section, "alphaPos", "0 1", alphaPos, FloatItem);
  ReadList(ini, section, "alphas", "0 1", alphas, FloatItem);
  Validate();
  return 0;
}

namespace {

void WriteWidget(IniFile& ini, const TTransferWidget& w, int32_t idx)
{
  const std::string s = SectionOf(idx);
  auto rgb = [](const tagRGBTRIPLE& c) {
    return Fmt(c.rgbtRed / 255.0) + " " + Fmt(c.rgbtGreen / 255.0) + " " + Fmt(c.rgbtBlue / 255.0);
  };
  ini.WriteInteger(s, "type", w.kind);
  ini.WriteString(s, "origin", std::to_string(w.origin.x) + " " + std::to_string(w.origin.y));
  ini.WriteInteger(s, "width", w.width);
  ini.WriteInteger(s, "height", w.height);
  ini.WriteString(s, "transparency", Fmt(w.transparency));
  ini.WriteString(s, "color", rgb(w.color));
  ini.WriteString(s, "secondColor", rgb(w.secondColor));
  ini.WriteString(s, "aux", JoinList(std::vector<float>(w.aux.begin(), w.aux.end()), Fmt));
  ini.WriteString(s, "colorPos", JoinList(w.colorPos, Fmt));
  ini.WriteString(s, "colors", JoinList(w.colors, [](const tagRGBTRIPLE& c) {
                    return std::to_string(c.rgbtRed + 256 * c.rgbtGreen + 65536 * c.rgbtBlue);
                  }));
  ini.WriteString(s, "alphaPos", JoinList(w.alphaPos, Fmt));
  ini.WriteString(s, "alphas", JoinList(w.alphas, Fmt));
}

}  // namespace

int32_t TTransferWidget::WriteToFile(const std::string& aFileName, int32_t idx) const
{
  if (Blank(aFileName)) return 1;
  try {
    IniFile ini(aFileName);
    WriteWidget(ini, *this, idx);
    ini.UpdateFile();
  } catch (const std::exception&) {
    return 1;
  }
  return 0;
}

TTransferWidgetList LoadTransferFunction(const std::string& aFileName)
{
  TTransferWidgetList widgets;
  for (int32_t idx = 0;; ++idx) {
    auto w = std::make_unique<TTransferWidget>();
    if (w->LoadFromFile(aFileName, idx) != 0) break;
    widgets.push_back(std::move(w));
  }
  return widgets;
}

bool SaveTransferFunction(const std::string& aFileName, const TTransferWidgetList& widgets)
{
  if (Blank(aFileName)) return false;
  try {
    IniFile ini(aFileName);
    for (const std::string& section : ini.ReadSections()) ini.EraseSection(section);
    for (size_t i = 0; i < widgets.size(); ++i)
      WriteWidget(ini, *widgets[i], static_cast<int32_t>(i));
    ini.UpdateFile();
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

std::vector<std::string> TransferFunctionFileNames(const std::string& folder)
{
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(fs::path(folder), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() < 4) continue;
    std::string ext = name.substr(name.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (ext == ".vtf") names.push_back(name);
  }
  return names;
}

std::string FindFirstTransferFunctionFile(const std::string& folder)
{
  const auto names = TransferFunctionFileNames(folder);
  return names.empty() ? std::string() : folder + names.front();
}

int32_t TransferFunctionComboIndex(const std::vector<std::string>& names,
                                   const std::string& previous)
{
  if (names.empty()) return -1;
  auto lower = [](std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
  };
  for (size_t i = 0; i < names.size(); ++i)
    if (lower(names[i]) == lower(previous)) return static_cast<int32_t>(i);
  return 0;
}

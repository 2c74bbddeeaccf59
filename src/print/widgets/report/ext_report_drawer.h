#pragma once

#include <QRectF>
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "print/report/ext_report_data.h"
#include "print/report/ext_report_geometry.h"
#include "print/report/ext_report_settings.h"

class QFont;
class QPainter;
class TRadiograph;

// One of the twelve text styles as the report draws it.
struct TExtTextStyle {
  std::string name;
  uint8_t style = 0;  // 1 bold, 2 italic, 4 underline, 8 strike-out
  int32_t size = 10;  // points
  uint32_t color = 0;  // 0x00BBGGRR
  int32_t alignment = 0;  // 0 left, 1 right, 2 centre
};

// The state of one drawing pass over the report, in page pixels.
struct TExtAnalInfo {
  QPainter* theCanvas = nullptr;
  int32_t xr = 300, yr = 300;
  int32_t px = 0, py = 0;  // the page's corner inside the preview
  int32_t pageHeight = 3508, pageWidth = 2480;
  TExtMargins gdMrg{};
  std::array<TRadiograph*, 4> aXRay{};
  int32_t currentY = 0;
  int32_t numPages = 0;
};

struct TExtAnalInfoExt {
  TExtAnalInfo aInfo;
  // Starts a new page and sets currentY to the top of the text area.
  std::function<void(TExtAnalInfo&)> advancePageProc;
};

// Draws the tracing section's content: the report's datasets (from index 0, the rest null)
// and their patients' images in the 2D drawing's area of dataWidth x dataHeight tenths of
// a millimetre from (dataLeft, dataTop) over box (page pixels at xr pixels per inch),
// clipped to it.
using TExtTracingDrawer = std::function<void(
    QPainter& painter, const QRectF& box, const std::array<TRadiograph*, 4>& datasets,
    double dataLeft, double dataTop, double dataWidth, double dataHeight, int32_t xr)>;

// The extended report's sections drawn on a page state: the report pass over the section
// codes, each section, the section headings and the pages' header and footer.
class TExtReportDrawer {
public:
  TExtReportDrawer(const TExtAnalysisSettings& layout, const std::array<TExtTextStyle, 12>& styles,
                   const TExtAnalData& data, TExtTracingDrawer drawTracing);

  // Page 1, then the sections of the layout in order (0 a new page; 1..5 a section).
  void ReportPass(TExtAnalInfoExt& info) const;
  // Section code 1..5 alone; others draw nothing.
  void DrawSection(TExtAnalInfoExt& info, int32_t code) const;
  // The page's header and footer (text style 12, "@p" the page number).
  void DrawPageHeadFoot(TExtAnalInfo& info) const;

  void ExtAnalDrawPageHeading(TExtAnalInfoExt& info, int32_t index) const;
  void ExtAnalDrawHeaders(TExtAnalInfoExt& info) const;
  void ExtAnalDrawTracing(TExtAnalInfoExt& info) const;
  void ExtAnalDrawNumbers(TExtAnalInfoExt& info) const;
  void ExtAnalDrawGraphVar(TExtAnalInfoExt& info) const;
  void ExtAnalDrawGraphXRay(TExtAnalInfoExt& info) const;

  // Style number 1..12 (out of range: 1) in page pixels at yr pixels per inch.
  QFont StyleFont(int32_t number, int32_t yr, bool withBold) const;
  const TExtTextStyle& Style(int32_t number) const;

private:
  static int32_t Count(const TExtAnalInfo& info);
  static void PageCheck(TExtAnalInfoExt& info, int32_t height);

  const TExtAnalysisSettings& layout_;
  const std::array<TExtTextStyle, 12>& styles_;
  const TExtAnalData& data_;
  TExtTracingDrawer drawTracing_;
};

// 0x00BBGGRR as a colour.
QColor ExtColor(uint32_t bgr);

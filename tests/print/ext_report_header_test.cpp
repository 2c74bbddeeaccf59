// The extended report's header section: which texts it writes where, the number boxes,
// the interval lines and how far it moves the current line, against layouts worked by hand
// (10-point style at 300 dpi: font 42 pixels, line 50 pixels).

// clang-format off
// Before anything that may pull Qt, whose keyword macros clash with the kinds table.
#include "document/measure/variable_kinds.h"
// clang-format on

#include <gtest/gtest.h>

#include <QPaintEngine>
#include <QPaintDevice>
#include <QPainter>
#include <memory>
#include <vector>

#include "document/patient/display_defaults.h"
#include "document/patient/patient.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "print/widgets/report/ext_report_drawer.h"

namespace {

// A 300 dpi A4 page that keeps the texts and rectangles drawn on it.
class TRecordingEngine : public QPaintEngine {
public:
  struct TText {
    QPointF at;
    QString text;
  };
  TRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState&) override {}
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  void drawTextItem(const QPointF& at, const QTextItem& item) override
  {
    texts.push_back({at, item.text()});
  }
  void drawRects(const QRect* r, int count) override
  {
    for (int i = 0; i < count; ++i) rects.push_back(r[i]);
  }
  void drawRects(const QRectF* r, int count) override
  {
    for (int i = 0; i < count; ++i) rects.push_back(r[i].toRect());
  }
  Type type() const override { return QPaintEngine::User; }

  std::vector<TText> texts;
  std::vector<QRect> rects;
};

class TRecordingPage : public QPaintDevice {
public:
  QPaintEngine* paintEngine() const override { return &engine; }
  mutable TRecordingEngine engine;

protected:
  int metric(PaintDeviceMetric m) const override
  {
    switch (m) {
      case PdmWidth: return 2480;
      case PdmHeight: return 3508;
      case PdmWidthMM: return 210;
      case PdmHeightMM: return 297;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY: return 300;
      case PdmDepth: return 32;
      case PdmNumColors: return 256;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
      default: return 0;
    }
  }
};

constexpr int32_t kLeft = 200, kTop = 200, kRight = 2280, kBottom = 3300, kLine = 50;

class ExtReportHeaderTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    ResetDisplayDefaults();
    type_.name = "A";
    type_.RebuildWorkingCopies();
    layout_.sectionHeadings[0].clear();
    layout_.intervals = 0;
    for (TExtTextStyle& s : styles_) s = {"DejaVu Sans", 0, 10, 0, 0};
  }
  void TearDown() override
  {
    for (TQXPatient* p : {&first_, &second_})
      while (p->ChildCount() > 0) p->DeleteChildbyRef(p->Child(0));
  }
  TXRay* Add(TQXPatient& patient, const char* stage, double years)
  {
    auto* dataset = static_cast<TXRay*>(patient.AddChild(&NewRecord<TXRay>));
    dataset->xRType = &type_;
    dataset->InitializeType();
    dataset->Comments = stage;
    dataset->DateTaken = 30000 + years * 365.2425;
    return dataset;
  }
  // Draws the section from the top of the text area; returns the lines it moved down.
  double Draw(std::array<TRadiograph*, 4> datasets)
  {
    TRecordingPage page;
    QPainter painter(&page);
    TExtAnalInfoExt info;
    info.aInfo.theCanvas = &painter;
    info.aInfo.gdMrg = {kLeft, kTop, kRight, kBottom, 0, 0};
    info.aInfo.aXRay = datasets;
    info.aInfo.currentY = kTop;
    info.advancePageProc = [this](TExtAnalInfo& a) {
      ++pages_;
      a.currentY = kTop;
    };
    const TExtAnalData data;
    TExtReportDrawer(layout_, styles_, data, nullptr).ExtAnalDrawHeaders(info);
    painter.end();
    texts_ = page.engine.texts;
    rects_ = page.engine.rects;
    return double(info.aInfo.currentY - kTop) / kLine;
  }
  std::vector<QString> Texts() const
  {
    std::vector<QString> all;
    for (const auto& t : texts_) all.push_back(t.text);
    return all;
  }
  const TRecordingEngine::TText* Find(const QString& text) const
  {
    for (const auto& t : texts_)
      if (t.text == text) return &t;
    return nullptr;
  }

  TXRayType type_;
  TQXPatient first_, second_;
  TExtAnalysisSettings layout_;
  std::array<TExtTextStyle, 12> styles_{};
  std::vector<TRecordingEngine::TText> texts_;
  std::vector<QRect> rects_;
  int pages_ = 0;
};

// One dataset: no number box, its lines from the left edge, the patient's items first
// without the extra empty line, no intervals even when asked for.
TEST_F(ExtReportHeaderTest, OneDatasetHasNoBoxAndStartsAtTheLeftEdge)
{
  first_.SetID("P-7");
  layout_.intervals = 2;
  TXRay* only = Add(first_, "Start", 10);
  // 4 grouped lines, 4 dataset lines, the row's empty line, the section's empty line.
  EXPECT_EQ(Draw({only, nullptr, nullptr, nullptr}), 10);
  EXPECT_TRUE(rects_.empty());
  const auto* id = Find(QStringLiteral("ID: P-7"));
  ASSERT_NE(id, nullptr);
  EXPECT_EQ(id->at.x(), kLeft);
  const auto* stage = Find(QStringLiteral("Stage: Start"));
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(stage->at.x(), kLeft);
  EXPECT_GT(stage->at.y(), id->at.y() + 3.5 * kLine);
  EXPECT_EQ(Find(QStringLiteral("Time differences: ")), nullptr);
}

// Datasets of two patients are never grouped; hidden slots take no line; the slot order
// decides the line order; "One column" with two datasets keeps two empty rows.
TEST_F(ExtReportHeaderTest, DifferentPatientsRepeatTheirItemsInSlotOrder)
{
  first_.SetID("P-1");
  second_.SetID("P-2");
  layout_.arrangeHeaders = 2;
  layout_.headerData = {7, 1, -2, -3, -4, -6, 0, -8};
  TXRay* a = Add(first_, "Before", 10);
  TXRay* b = Add(second_, "After", 12);
  // Two rows of two lines and their empty lines, two empty rows, the section's empty line.
  EXPECT_EQ(Draw({a, b, nullptr, nullptr}), 2 * 3 + 2 + 1);
  ASSERT_EQ(rects_.size(), 2u);
  EXPECT_EQ(rects_[0].left(), kLeft);
  EXPECT_EQ(rects_[1].top() - rects_[0].top(), 3 * kLine);
  const std::vector<QString> lines{QStringLiteral("Stage: Before"), QStringLiteral("ID: P-1"),
                                   QStringLiteral("Stage: After"), QStringLiteral("ID: P-2")};
  std::vector<QString> written;
  for (const QString& t : Texts())
    if (t.contains(QLatin1Char(' '))) written.push_back(t);
  EXPECT_EQ(written, lines);
  EXPECT_EQ(Find(QStringLiteral("Name: ")), nullptr);
}

// "All comparisons" of four datasets: six lines, consecutive pairs first; the boxes carry
// the numbers and the report colours.
TEST_F(ExtReportHeaderTest, AllComparisonsOfFourDatasetsInTheirOrder)
{
  layout_.intervals = 2;
  layout_.headerData = {1, 2, 3, 4, 5, -6, -7, -8};
  std::array<TRadiograph*, 4> datasets{};
  for (int i = 0; i < 4; ++i) datasets[size_t(i)] = Add(first_, "R", 10 + i);
  // 4 grouped lines and the empty line; one row with one line and its empty line;
  // the caption and six intervals; the section's empty line.
  EXPECT_EQ(Draw(datasets), 5 + 2 + 7 + 1);
  ASSERT_EQ(rects_.size(), 4u);
  const int32_t w = 520;  // 2080 / 4
  for (int i = 0; i < 4; ++i) EXPECT_EQ(rects_[size_t(i)].left(), kLeft + i * w);
  std::vector<QString> pairs;
  for (const QString& t : Texts())
    if (t.size() == 7 && t.at(2) == QLatin1Char('-')) pairs.push_back(t);
  EXPECT_EQ(pairs, (std::vector<QString>{"1 - 2: ", "2 - 3: ", "3 - 4: ", "1 - 3: ", "1 - 4: ",
                                         "2 - 4: "}));
  for (const char* number : {"1:", "2:", "3:", "4:"}) EXPECT_NE(Find(QString::fromLatin1(number)), nullptr);
}

// Near the bottom of the text area each line that would pass it starts a new page first.
TEST_F(ExtReportHeaderTest, ALineThatWouldPassTheBottomStartsANewPage)
{
  layout_.headerData = {1, 2, 3, 4, 5, 6, 7, 8};
  TXRay* only = Add(first_, "Start", 10);
  TRecordingPage page;
  QPainter painter(&page);
  TExtAnalInfoExt info;
  info.aInfo.theCanvas = &painter;
  info.aInfo.gdMrg = {kLeft, kTop, kRight, kBottom, 0, 0};
  info.aInfo.aXRay = {only, nullptr, nullptr, nullptr};
  info.aInfo.currentY = kBottom - 2 * kLine;  // room for two lines
  info.advancePageProc = [this](TExtAnalInfo& a) {
    ++pages_;
    a.currentY = kTop;
  };
  const TExtAnalData data;
  TExtReportDrawer(layout_, styles_, data, nullptr).ExtAnalDrawHeaders(info);
  EXPECT_EQ(pages_, 1);
  // Two lines on the old page, six lines, the row's and the section's empty lines on the new.
  EXPECT_EQ(info.aInfo.currentY, kTop + 8 * kLine);
}

}  // namespace

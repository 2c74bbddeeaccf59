// The extended report's header and measurement sections: which texts and cells they draw
// where, the number boxes, the interval lines, colours, grid lines and how far they move the
// current line, against layouts worked by hand (10-point style at 300 dpi: font 42 pixels,
// header line 50 pixels, table row 84 pixels).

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
    QColor colour;
  };
  TRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState& state) override
  {
    if (state.state() & QPaintEngine::DirtyBrush) brush_ = state.brush();
    if (state.state() & QPaintEngine::DirtyPen) pen_ = state.pen();
  }
  void drawLines(const QLine* l, int count) override
  {
    for (int i = 0; i < count; ++i) lines.push_back(l[i]);
  }
  void drawLines(const QLineF* l, int count) override
  {
    for (int i = 0; i < count; ++i) lines.push_back(l[i].toLine());
  }
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override
  {
    polygons.emplace_back(points, points + count);
  }
  void drawPolygon(const QPoint* points, int count, PolygonDrawMode) override
  {
    polygons.emplace_back(points, points + count);
  }
  void drawTextItem(const QPointF& at, const QTextItem& item) override
  {
    texts.push_back({at, item.text(), pen_.color()});
  }
  void drawRects(const QRect* r, int count) override
  {
    for (int i = 0; i < count; ++i) {
      rects.push_back(r[i]);
      fills.push_back(brush_.style() == Qt::NoBrush ? QColor() : brush_.color());
    }
  }
  void drawRects(const QRectF* r, int count) override
  {
    for (int i = 0; i < count; ++i) {
      const QRect whole = r[i].toRect();
      drawRects(&whole, 1);
    }
  }
  Type type() const override { return QPaintEngine::User; }

  std::vector<TText> texts;
  std::vector<QRect> rects;
  std::vector<QColor> fills;  // the brush of each rectangle, invalid when none
  std::vector<QLine> lines;
  std::vector<std::vector<QPointF>> polygons;

private:
  QBrush brush_;
  QPen pen_;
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

class ExtReportSectionsTest : public ::testing::Test {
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
  double Draw(std::array<TRadiograph*, 4> datasets, int32_t code = 1, int32_t from = kTop)
  {
    TRecordingPage page;
    QPainter painter(&page);
    TExtAnalInfoExt info;
    info.aInfo.theCanvas = &painter;
    info.aInfo.gdMrg = {kLeft, kTop, kRight, kBottom, 0, 0};
    info.aInfo.aXRay = datasets;
    info.aInfo.currentY = from;
    info.advancePageProc = [this](TExtAnalInfo& a) {
      ++pages_;
      a.currentY = kTop;
    };
    TExtReportDrawer(layout_, styles_, data_, tracing_).DrawSection(info, code);
    endY_ = info.aInfo.currentY;
    painter.end();
    texts_ = page.engine.texts;
    rects_ = page.engine.rects;
    fills_ = page.engine.fills;
    lines_ = page.engine.lines;
    polygons_ = page.engine.polygons;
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
  std::vector<QColor> fills_;
  std::vector<QLine> lines_;
  std::vector<std::vector<QPointF>> polygons_;
  TExtAnalData data_;
  TExtTracingDrawer tracing_;
  int32_t endY_ = 0;
  int pages_ = 0;
};

// One dataset: no number box, its lines from the left edge, the patient's items first
// without the extra empty line, no intervals even when asked for.
TEST_F(ExtReportSectionsTest, OneDatasetHasNoBoxAndStartsAtTheLeftEdge)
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
TEST_F(ExtReportSectionsTest, DifferentPatientsRepeatTheirItemsInSlotOrder)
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
// the numbers, written in the section style's colour, and the report colours.
TEST_F(ExtReportSectionsTest, AllComparisonsOfFourDatasetsInTheirOrder)
{
  for (TExtTextStyle& style : styles_) style.color = 0x0000C0;  // dark red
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
  for (int i = 0; i < 4; ++i) EXPECT_EQ(fills_[size_t(i)], ExtColor(layout_.cephColors[size_t(i)]));
  for (const char* number : {"1:", "2:", "3:", "4:"}) {
    const auto* text = Find(QString::fromLatin1(number));
    ASSERT_NE(text, nullptr) << number;
    EXPECT_EQ(text->colour, QColor(0xC0, 0, 0)) << number;
  }
}

// "Two rows" with three datasets: datasets 1 and 2 side by side, dataset 3 in the left
// block of the second row; "All comparisons" of three datasets gives 1 - 2, 2 - 3, 1 - 3.
TEST_F(ExtReportSectionsTest, TwoRowsPutTheThirdDatasetUnderTheFirst)
{
  layout_.arrangeHeaders = 1;
  layout_.intervals = 2;
  layout_.headerData = {7, -1, -2, -3, -4, -5, -6, -8};
  TXRay* a = Add(first_, "S1", 10);
  TXRay* b = Add(first_, "S2", 11);
  TXRay* c = Add(first_, "S3", 12);
  // Each row: one line and its empty line; the caption and three intervals; the section's
  // empty line.
  EXPECT_EQ(Draw({a, b, c, nullptr}), 2 + 2 + 4 + 1);
  ASSERT_EQ(rects_.size(), 3u);
  const int32_t half = (kRight - kLeft) / 2;
  EXPECT_EQ(rects_[0].topLeft(), QPoint(kLeft, kTop));
  EXPECT_EQ(rects_[1].topLeft(), QPoint(kLeft + half, kTop));
  EXPECT_EQ(rects_[2].topLeft(), QPoint(kLeft, kTop + 2 * kLine));
  const auto* first = Find(QStringLiteral("Stage: S1"));
  const auto* third = Find(QStringLiteral("Stage: S3"));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->at.x(), first->at.x());
  EXPECT_NEAR(third->at.y() - first->at.y(), 2 * kLine, 0.5);
  std::vector<QString> pairs;
  for (const QString& t : Texts())
    if (t.size() == 7 && t.at(2) == QLatin1Char('-')) pairs.push_back(t);
  EXPECT_EQ(pairs, (std::vector<QString>{"1 - 2: ", "2 - 3: ", "1 - 3: "}));
}

// The number boxes take two lines' height but do not move the current line: when the third
// line of a row passes the bottom, it starts the new page and the boxes stay on the old one.
TEST_F(ExtReportSectionsTest, APageBreakCanFallBetweenTheBoxesAndTheirLines)
{
  layout_.headerData = {5, 6, 7, 8, -1, -2, -3, -4};
  TXRay* a = Add(first_, "Before", 10);
  TXRay* b = Add(first_, "After", 12);
  const int32_t from = kBottom - 120;  // room for the boxes and two lines
  Draw({a, b, nullptr, nullptr}, 1, from);
  EXPECT_EQ(pages_, 1);
  ASSERT_EQ(rects_.size(), 2u);
  EXPECT_EQ(rects_[0].top(), from);
  EXPECT_EQ(rects_[1].top(), from);
  const auto* stage = Find(QStringLiteral("Stage: After"));
  ASSERT_NE(stage, nullptr);
  EXPECT_LT(stage->at.y(), kTop + kLine) << "the third line heads the new page";
  // Items 7 and 8, the row's empty line and the section's on the new page.
  EXPECT_EQ(endY_, kTop + 4 * kLine);
}

// Near the bottom of the text area each line that would pass it starts a new page first.
TEST_F(ExtReportSectionsTest, ALineThatWouldPassTheBottomStartsANewPage)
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

// A heading of two lines in a 10-point style at 600 pixels per inch: font round(10 / 72 x
// 600) = 83 pixels, line round(1.3 x 83) = 108, so the section goes on 3 x 108 below. In a
// text area lower than one line each line takes a page of its own.
TEST_F(ExtReportSectionsTest, HeadingLinesAndTheEmptyLineUnderThem)
{
  layout_.sectionHeadings[0] = "Dr. Doe@#Orthodontic Office";
  const auto draw = [this](int32_t bottom) {
    TRecordingPage page;
    QPainter painter(&page);
    TExtAnalInfoExt info;
    info.aInfo.theCanvas = &painter;
    info.aInfo.yr = 600;
    info.aInfo.gdMrg = {kLeft, kTop, kRight, bottom, 0, 0};
    info.aInfo.currentY = kTop;
    info.advancePageProc = [this](TExtAnalInfo& a) {
      ++pages_;
      a.currentY = kTop;
    };
    TExtReportDrawer(layout_, styles_, data_, nullptr).ExtAnalDrawPageHeading(info, 0);
    painter.end();
    texts_ = page.engine.texts;
    return info.aInfo.currentY - kTop;
  };
  EXPECT_EQ(draw(kBottom), 324);
  EXPECT_EQ(pages_, 0);
  EXPECT_EQ(Texts(), (std::vector<QString>{"Dr. Doe", "Orthodontic Office"}));
  ASSERT_EQ(texts_.size(), 2u);
  EXPECT_NEAR(texts_[1].at.y() - texts_[0].at.y(), 108, 1);

  EXPECT_EQ(draw(kTop + 100), 216) << "the last line's page holds it and the empty line";
  EXPECT_EQ(pages_, 2);
  EXPECT_EQ(Texts().size(), 2u);

  layout_.sectionHeadings[0].clear();
  pages_ = 0;
  EXPECT_EQ(draw(kBottom), 0) << "an empty heading takes no room";
  EXPECT_TRUE(texts_.empty());
}

// The tracing box of 7.09 x 5.51 inches (2127 x 1653 pixels at 300 dpi) at the left, centred
// (round(176.5) = 176, halves to even) or at the right of the 2080-pixel text area, cut at
// the bottom of the text area without a new page; the drawing's area starts at "Tracing Ext
// Page" and spans the box in tenths of a millimetre divided by the zoom; the current line
// moves by the full height plus 1 cm (round(1653 + 118.11) = 1771) in every case.
TEST_F(ExtReportSectionsTest, TheTracingBoxIsPlacedCutAndMappedAsTheLayoutSays)
{
  layout_.sectionHeadings[1].clear();
  layout_.tracingExtPage = {120, -40};
  struct TCall {
    QRectF box;
    double left, top, width, height;
  };
  std::vector<TCall> calls;
  tracing_ = [&calls](QPainter&, const QRectF& box, const std::array<TRadiograph*, 4>&, double left,
                      double top, double width, double height, int32_t) {
    calls.push_back({box, left, top, width, height});
  };
  TXRay* only = Add(first_, "Start", 10);
  const struct {
    int32_t pos;
    double zoom;
    int32_t from;
    QRect box;
    double width, height;  // of the drawing's area
  } cases[] = {
      {0, 1, kTop, {kLeft, kTop, 2127, 1653}, 2127 / 300.0 * 254, 1653 / 300.0 * 254},
      {1, 2, kTop, {176, kTop, 2127, 1653}, 2127 / 300.0 * 127, 1653 / 300.0 * 127},
      {7,
       1,
       kBottom - 1000,
       {153, kBottom - 1000, 2127, 1000},
       2127 / 300.0 * 254,
       1000 / 300.0 * 254},
  };
  for (const auto& c : cases) {
    layout_.tracingPos = c.pos;
    layout_.tracingZoom = c.zoom;
    layout_.tracingBox = true;
    calls.clear();
    Draw({only, nullptr, nullptr, nullptr}, 2, c.from);
    ASSERT_EQ(calls.size(), 1u) << c.pos;
    EXPECT_EQ(calls[0].box, QRectF(c.box)) << c.pos;
    EXPECT_EQ(calls[0].left, 120);
    EXPECT_EQ(calls[0].top, -40);
    EXPECT_NEAR(calls[0].width, c.width, 1e-9) << c.pos;
    EXPECT_NEAR(calls[0].height, c.height, 1e-9) << c.pos;
    EXPECT_EQ(endY_, c.from + 1771) << c.pos;
    EXPECT_EQ(pages_, 0);
    // The frame around the box, unfilled.
    ASSERT_EQ(rects_.size(), 1u) << c.pos;
    EXPECT_EQ(rects_[0], c.box);
    EXPECT_FALSE(fills_[0].isValid());
  }
  layout_.tracingBox = false;
  Draw({only, nullptr, nullptr, nullptr}, 2);
  EXPECT_TRUE(rects_.empty());
}

// Alternating rows take colours 0 to 4 and 5 to 9; one dataset keeps the column unit of
// two; "Box" closes the outline at the first and last row only, also across a page break.
TEST_F(ExtReportSectionsTest, MeasurementRowsAlternateAndTheBoxStaysOpenAtAPageBreak)
{
  layout_.sectionHeadings[2].clear();
  layout_.measurementsAlter = true;
  layout_.measurementsGrid = 1;
  for (uint32_t i = 0; i < 10; ++i) layout_.measurementsBackColors[i] = 0x10 * (i + 1);
  data_ = TExtAnalData(6, std::vector<std::string>(3));
  data_[0] = {"SNA", "SNB", "Label"};
  data_[2] = {"82.0", "80.0", ""};
  TXRay* only = Add(first_, "Start", 10);
  // Row 0 fits above the bottom, row 1 starts a new page.
  const int32_t rowH = 84;
  Draw({only, nullptr, nullptr, nullptr}, 3, kBottom - rowH - 10);
  EXPECT_EQ(pages_, 1);
  // Each row: the name cell and four cells of the dataset.
  ASSERT_EQ(rects_.size(), 15u);
  const int32_t u = 173;  // round(2080 / 12)
  EXPECT_EQ(rects_[0], QRect(kLeft, kBottom - rowH - 10, 4 * u, rowH));
  EXPECT_EQ(rects_[4].right() + 1, kLeft + 8 * u);
  const auto colour = [](uint32_t i) { return ExtColor(0x10 * (i + 1)); };
  for (size_t row = 0; row < 3; ++row)
    for (size_t cell = 0; cell < 5; ++cell)
      EXPECT_EQ(fills_[row * 5 + cell], colour(uint32_t((row % 2) * 5 + cell))) << row << cell;
  EXPECT_EQ(rects_[5].top(), kTop);
  std::vector<int> horizontals;
  for (const QLine& l : lines_)
    if (l.dy() == 0) {
      EXPECT_EQ(l.x2() - l.x1(), 8 * u);
      horizontals.push_back(l.y1());
    }
  EXPECT_EQ(horizontals, (std::vector<int>{kBottom - rowH - 10, kTop + 2 * rowH}));
  ASSERT_NE(Find(QStringLiteral("82.0")), nullptr);
}

// The variable graph of one dataset (S = 3): a label row titles the block in the style's
// colour and takes two font heights; 5 standard deviations above the norm end at the scale's
// edge (3.5 of them); a measurement without a norm gets no bar but its value.
TEST_F(ExtReportSectionsTest, VariableGraphBreaksAtLabelsAndClampsTheBars)
{
  layout_.sectionHeadings[3].clear();
  layout_.variablesStDev = 3;
  layout_.variablesBreak = true;
  layout_.variablesShowValue = true;
  styles_[size_t(layout_.styles[3] - 1)].color = 0x0000FF;  // red
  data_ = TExtAnalData(7, std::vector<std::string>(3));
  data_[0] = {"Skeletal", "SNA", "Flat"};
  data_[1] = {"", "95", "10"};
  data_[2] = {"", "95.0", "10.0"};
  data_[3] = {"", "80", "0"};
  data_[4] = {"", "3", ""};
  data_[6] = {"Label", "Angle", "Angle"};
  TXRay* only = Add(first_, "Start", 10);
  // Label row 2P = 84; rows of one 4-mm bar (47) with 2 mm (24) above and below: 95.
  EXPECT_EQ(Draw({only, nullptr, nullptr, nullptr}, 4) * kLine, 84 + 95 + 95 + 95);
  ASSERT_EQ(polygons_.size(), 1u);
  // u = 160, xG = 1000, mean 1640, 183 pixels per standard deviation: 1640 + round(640.5).
  const std::vector<QPointF>& bar = polygons_[0];
  ASSERT_EQ(bar.size(), 4u);
  EXPECT_EQ(bar[0], QPointF(1640, kTop + 84 + 24));
  EXPECT_EQ(bar[1], QPointF(kRight, kTop + 84 + 24));
  EXPECT_EQ(bar[2].y() - bar[1].y(), 47);
  for (const char* text : {" Skeletal ", "95.0", "10.0"}) {
    const auto* drawn = Find(QString::fromLatin1(text));
    ASSERT_NE(drawn, nullptr) << text;
    EXPECT_EQ(drawn->colour, QColor(Qt::red)) << text;
  }
  // Nothing but the title's text in the label row.
  for (const QRect& r : rects_) EXPECT_GE(r.top(), kTop + 84);
}

// The variable graph's value texts and row colours with one dataset (S = 3, mean at 1640,
// 183 pixels a standard deviation from x 1000): at the mean the value stands left of the
// mean line; one deviation above, beyond the bar's end (1823); clamped at -3.5 deviations
// the bar ends at the scale's left edge (1640 - round(640.5) = 1000, halves to even), where
// no room is left, so the value starts there, inside the bar. Alternating rows take the
// colours 0/1, then 2/3, then 0/1 again.
TEST_F(ExtReportSectionsTest, VariableGraphPlacesTheValuesAndAlternatesTheRows)
{
  layout_.sectionHeadings[3].clear();
  layout_.variablesStDev = 3;
  layout_.variablesShowValue = true;
  layout_.variablesAlter = true;
  layout_.variablesGrid = 0;
  layout_.variablesBackColors = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF};
  data_ = TExtAnalData(7, std::vector<std::string>(3));
  data_[0] = {"A", "B", "C"};
  data_[1] = {"80", "82", "70"};
  data_[2] = {"80.0", "82.0", "70.0"};
  data_[3] = {"80", "80", "80"};
  data_[4] = {"2", "2", "2"};
  data_[6] = {"Angle", "Angle", "Angle"};
  TXRay* only = Add(first_, "Start", 10);
  Draw({only, nullptr, nullptr, nullptr}, 4);
  ASSERT_EQ(polygons_.size(), 3u);
  EXPECT_EQ(polygons_[2][1].x(), 1000);
  const auto* atMean = Find(QStringLiteral("80.0"));
  const auto* above = Find(QStringLiteral("82.0"));
  const auto* below = Find(QStringLiteral("70.0"));
  ASSERT_TRUE(atMean && above && below);
  EXPECT_LT(atMean->at.x(), 1640);
  EXPECT_GT(atMean->at.x(), 1640 - 200);
  EXPECT_GT(above->at.x(), 1823);
  EXPECT_GT(below->at.x(), 1000);
  EXPECT_LT(below->at.x(), 1000 + 200);
  std::vector<QColor> names, areas;
  for (size_t k = 0; k < rects_.size(); ++k) {
    if (rects_[k].left() == kLeft) names.push_back(fills_[k]);
    if (rects_[k].left() == 1000 && rects_[k].right() >= kRight - 1) areas.push_back(fills_[k]);
  }
  EXPECT_EQ(names, (std::vector<QColor>{Qt::red, Qt::blue, Qt::red}));
  EXPECT_EQ(areas, (std::vector<QColor>{Qt::green, Qt::yellow, Qt::green}));
}

// An empty table draws nothing, not even the heading; a table without measurements draws
// the heading and moves the current line down by two font heights (2 x 42 pixels).
TEST_F(ExtReportSectionsTest, GraphsOfAnEmptyTableAndOfNoMeasurements)
{
  layout_.sectionHeadings[3] = "Deviations";
  layout_.sectionHeadings[4] = "Deviations";
  TXRay* only = Add(first_, "Start", 10);
  for (int32_t code : {4, 5}) {
    SCOPED_TRACE(code);
    data_.clear();
    EXPECT_EQ(Draw({only, nullptr, nullptr, nullptr}, code), 0);
    EXPECT_TRUE(texts_.empty());
    data_ = TExtAnalData(7, std::vector<std::string>());
    const double withHeading = Draw({only, nullptr, nullptr, nullptr}, code);
    ASSERT_NE(Find(QStringLiteral("Deviations")), nullptr);
    layout_.sectionHeadings[size_t(code - 1)].clear();
    EXPECT_EQ(Draw({only, nullptr, nullptr, nullptr}, code) * kLine, 84);
    EXPECT_GT(withHeading * kLine, 84);
    layout_.sectionHeadings[size_t(code - 1)] = "Deviations";
  }
}

// The dataset graph of two datasets, worked by hand: groups of 640 from x 1000, means at
// 1320 and 1960, 91 pixels per standard deviation (S = 3), rows of a 59-pixel bar with 30
// above and below (10 mm); a label row breaks the graph, and the box grid closes the block
// above it and opens the one below.
TEST_F(ExtReportSectionsTest, DatasetGraphPutsTheDatasetsSideBySideAndBoxesTheBlocks)
{
  layout_.sectionHeadings[4].clear();
  layout_.xraysStDev = 3;
  layout_.xraysGrid = 1;
  layout_.xraysBreak = true;
  layout_.xraysShowValue = false;
  data_ = TExtAnalData(12, std::vector<std::string>(3));
  data_[0] = {"SNA", "Skeletal", "SNB"};
  data_[1] = {"82", "", "80"};
  data_[3] = {"80", "", "80"};
  data_[4] = {"2", "", "2"};
  data_[6] = {"84", "", "76"};
  data_[8] = {"80", "", "80"};
  data_[9] = {"2", "", "2"};
  data_[11] = {"Angle", "Label", "Angle"};
  TXRay* a = Add(first_, "A", 10);
  TXRay* b = Add(first_, "B", 12);
  // Two rows of 119, the label row of 2P = 84, and the last row's height once more.
  EXPECT_DOUBLE_EQ(Draw({a, b, nullptr, nullptr}, 5) * kLine, 119 + 84 + 119 + 119);
  ASSERT_EQ(polygons_.size(), 4u);
  const int32_t third = kTop + 119 + 84;
  const std::vector<std::pair<QPointF, QPointF>> bars{
      {QPointF(1320, kTop + 30), QPointF(1411, kTop + 30)},    // +1 SD
      {QPointF(1960, kTop + 30), QPointF(2142, kTop + 30)},    // +2 SD
      {QPointF(1320, third + 30), QPointF(1320, third + 30)},  // at the mean
      {QPointF(1960, third + 30), QPointF(1778, third + 30)}}; // -2 SD
  for (size_t i = 0; i < bars.size(); ++i) {
    EXPECT_EQ(polygons_[i][0], bars[i].first) << i;
    EXPECT_EQ(polygons_[i][1], bars[i].second) << i;
    EXPECT_EQ(polygons_[i][2].y() - polygons_[i][1].y(), 59) << i;
  }
  std::vector<int> across;
  for (const QLine& l : lines_)
    if (l.y1() == l.y2() && l.x1() == kLeft && l.x2() == kRight) across.push_back(l.y1());
  EXPECT_EQ(across, (std::vector<int>{kTop, kTop + 119, third, third + 119}));
}

}  // namespace

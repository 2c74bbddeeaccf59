#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <QtTest/QTest>

#include "app/objects/mesh_merge.h"
#include "app/options/option_controls.h"
#include "app/options/options_host.h"
#include "app/settings/settings_values.h"
#include "document/elements/element_view_settings.h"
#include "document/measure/drawing.h"
#include "document/measure/render/position_styles.h"
#include "document/patient/display_defaults.h"
#include "fake_options_host.h"
#include "framework/graphics/drawing_defaults.h"
#include "framework/translation/resource_string.h"
#include "framework/widgets/balloon_tip.h"
#include "framework/widgets/base_form.h"
#include "framework/widgets/qcolor_conversions.h"
#include "image/record/raw_image.h"
#include "mesh/model/mesh_settings.h"
#include "options_fixture.h"
#include "render/primitives/draw_settings.h"
#include "render/render_foundation.h"
#include "render/shapes2d/marker.h"

namespace {

struct RangeCase {
  const char* edit;
  const char* text;
  bool valid;
};

// Every bounded numeric edit accepts its limits and refuses what lies beyond them.
TEST_F(OptionsTest, NumericEditsAcceptTheirRangeOnly)
{
  for (const RangeCase& c :
       {RangeCase{"PBoxX", "1000", true}, RangeCase{"PBoxX", "1000.1", false},
        RangeCase{"PBoxY", "1", true}, RangeCase{"PBoxY", "0.9", false},
        RangeCase{"MeshFlatBrushAngleEd", "179.9", true},
        RangeCase{"MeshFlatBrushAngleEd", "180", false},
        RangeCase{"MeshFlatBrushAngleEd", "-0.1", false}, RangeCase{"MeshMergeErrorEd", "0", true},
        RangeCase{"MeshMergeErrorEd", "-1", false}, RangeCase{"MarkerNormalSizeEd", "0.005", false},
        RangeCase{"MarkerCurveSizeEd", "10", true}, RangeCase{"MonitorEd", "0", false}}) {
    auto* edit = Find<TNumberEdit>(c.edit);
    TypeInto(edit, QLatin1String(c.text));
    EXPECT_EQ(edit->Invalid(), !c.valid) << c.edit << " " << c.text;
    LeaveEdit(edit);
  }
  EXPECT_DOUBLE_EQ(PrinterBoxSettings.size[0], 1000);
  EXPECT_DOUBLE_EQ(MeshFlatBrushThreshold, 179.9);
  EXPECT_DOUBLE_EQ(MarkerCurveSize, 10);
}

// The controls of the display and mesh pages that carry a hint show it when hovered.
TEST_F(OptionsTest, DisplayAndMeshControlsCarryTheirHints)
{
  const char* background = "Click here to change the background colour.";
  const std::pair<const char*, const char*> cases[] = {
      {"GridColorPanel", "Click here to change the colour of the Grid lines."},
      {"RulerColorPanel", "Click here to change the colour of the Ruler and Protractor lines."},
      {"OutlineColorPanel", "Click here to change the colour of the font outline."},
      {"OutlineFontsCB",
       "Draws an outline around the fonts, so that they stand out on a dark background."},
      {"Panel2DBackground", background},
      {"Panel2DBackGrad1", background},
      {"Panel2DBackGrad2", background},
      {"AxesColorPanel", "Click here to change the axes colour."},
      {"FloorColorPanel", "Click here to change the printer box colour."},
      {"Outline3DColorPanel", "Click here to change the colour of the outline."},
      {"MeshBackColorP", "Click here to change the colour."},
      {"MeshUnitsRG",
       "Mesh Units for loading and saving meshes in file formats that are unitless."},
  };
  for (const auto& [name, hint] : cases)
    EXPECT_EQ(Find<QWidget>(name)->toolTip(), QLatin1String(hint)) << name;
}

TEST_F(OptionsTest, CentredPrinterBoxFollowsItsSize)
{
  Find<QComboBox>("PrinterBoxOriginCB")->setCurrentIndex(1);
  TypeInto(Find<TNumberEdit>("PBoxX"), "120");
  TypeInto(Find<TNumberEdit>("PBoxY"), "150");
  EXPECT_EQ(PrinterBoxSettings.origin, (vectord3{-60, -75, 0}));
  const IniFile ini = SaveAndRead();
  EXPECT_EQ(ini.ReadString("3D View", "Printer Box Origin", ""), "-60 -75 0");
}

// A box read as centred shows "Centred at X, Y = 0" and stays centred when its size changes.
TEST_F(OptionsTest, StoredCentredPrinterBoxStaysCentred)
{
  auto* origin = Find<QComboBox>("PrinterBoxOriginCB");
  origin->setCurrentIndex(1);
  origin->setCurrentIndex(0);
  PrinterBoxSettings.size = {100, 100, 100};
  PrinterBoxSettings.origin = {-50, -50, 0};
  Dialog().FormActivate();
  EXPECT_EQ(origin->currentIndex(), 1);
  TypeInto(Find<TNumberEdit>("PBoxX"), "120");
  EXPECT_EQ(PrinterBoxSettings.origin, (vectord3{-60, -50, 0}));
}

TEST_F(OptionsTest, MonitorDiagonalSetsPixelsPerMillimetre)
{
  auto* edit = Find<TNumberEdit>("MonitorEd");
  const QSize screen = QGuiApplication::primaryScreen()->size();
  const double diagonal = std::hypot(screen.width(), screen.height());
  TypeInto(edit, "20");
  EXPECT_NEAR(MonitorPixelsPerMM, diagonal / (20 * 25.4), 1e-9);
}

TEST_F(OptionsTest, ShadowMapListStoresTheSizeItShows)
{
  auto* sizes = Find<QComboBox>("ShadowMapSizeCB");
  ShadowSettings.shadowMapSize = 2048;
  ShadowSettings.shadowPCFfilterSize = 5;
  Dialog().FormActivate();
  EXPECT_EQ(sizes->currentText(), QStringLiteral("2048"));
  EXPECT_EQ(Find<QComboBox>("PCFShadowFilterSizeCB")->currentText(), QStringLiteral("11 x 11"));
  sizes->setCurrentIndex(3);
  EXPECT_EQ(ShadowSettings.shadowMapSize, 4096);
  EXPECT_EQ(SaveAndRead().ReadInteger("General", "ShadowMapSize", 0), 4096);
  ShadowSettings.shadowMapSize = 1536;
  Dialog().FormActivate();
  EXPECT_EQ(sizes->currentIndex(), -1);
  EXPECT_EQ(ShadowSettings.shadowMapSize, 1536);
}

TEST_F(OptionsTest, TracksStoreTheirConversions)
{
  Find<QSlider>("MeshTransparencyBrightnessTB")->setValue(50);
  EXPECT_NEAR(TransparencyFactor, std::sqrt(10.0), 1e-12);
  Find<QSlider>("MeshTransparencyBrightnessTB")->setValue(0);
  EXPECT_DOUBLE_EQ(TransparencyFactor, 1);
  Find<QSlider>("ClaheBar")->setValue(35);
  EXPECT_DOUBLE_EQ(GeneralSettings.claheClip, 3.5);
  Find<QComboBox>("MorphFadeCB")->setCurrentIndex(2);
  Find<QSlider>("MorphTrack3")->setValue(235);
  Find<QSlider>("MorphTrack4")->setValue(7);
  EXPECT_DOUBLE_EQ(GeneralSettings.morphParam3, 23.5);
  EXPECT_DOUBLE_EQ(GeneralSettings.morphParam4, 70);
  EXPECT_EQ(WarpFunction, 2);
  EXPECT_EQ(Find<QLabel>("MorphParR1")->text(), QStringLiteral("23.5"));
  EXPECT_TRUE(Find<QSlider>("MorphTrack1")->isHidden());
  Find<QSlider>("PenetrationTB")->setValue(40);
  EXPECT_DOUBLE_EQ(DynamicsPenetration, 40);
  EXPECT_EQ(Find<QLabel>("PenetrationLbl")->text(), QStringLiteral("40"));
}

// The value labels of the image tracks show the position also when it is the first one.
TEST_F(OptionsTest, ImageTrackLabelsShowTheLowestPositions)
{
  GeneralSettings.adaptiveSize = 2;
  GeneralSettings.levelsCutoff = 0;
  GeneralSettings.claheClip = 0;
  const std::unique_ptr<TQXOptions> dialog(CreateForm<TQXOptions>());
  dialog->FormActivate();
  const auto label = [&](const char* name) {
    return dialog->findChild<QLabel*>(QLatin1String(name))->text();
  };
  EXPECT_EQ(label("AdaptiveSizeLbl"), QStringLiteral("2"));
  EXPECT_EQ(label("ImageLevelsLbl"), QStringLiteral("0"));
  EXPECT_EQ(label("ClaheLbl"), QStringLiteral("0"));
  dialog->findChild<QSlider*>(QStringLiteral("ImageLevelsBar"))->setValue(7);
  EXPECT_EQ(label("ImageLevelsLbl"), QStringLiteral("7"));
  EXPECT_EQ(GeneralSettings.levelsCutoff, 7);
}

// Stored values that fall halfway between two track positions show the even one.
TEST_F(OptionsTest, TracksShowHalfwayValuesRoundedToEven)
{
  GeneralSettings.morphParam3 = 0.25;  // position 2.5
  GeneralSettings.morphParam4 = 25;  // position 2.5
  DynamicsPenetration = 2.5;
  GeneralSettings.claheClip = 2.25;  // position 22.5
  Dialog().FormActivate();
  EXPECT_EQ(Find<QSlider>("MorphTrack3")->value(), 2);
  EXPECT_EQ(Find<QSlider>("MorphTrack4")->value(), 2);
  EXPECT_EQ(Find<QSlider>("PenetrationTB")->value(), 2);
  EXPECT_EQ(Find<QSlider>("ClaheBar")->value(), 22);
}

TEST_F(OptionsTest, MarkerSizeStepsStayWithinLimits)
{
  auto* up = Find<QToolButton>("MarkerNormalSizeUDUp");
  auto* down = Find<QToolButton>("MarkerNormalSizeUDDown");
  MarkerNormalSize = 10;
  up->click();
  EXPECT_DOUBLE_EQ(MarkerNormalSize, 10);
  MarkerNormalSize = 0.5;
  down->click();
  EXPECT_DOUBLE_EQ(MarkerNormalSize, 0.01);
  EXPECT_EQ(Find<TNumberEdit>("MarkerNormalSizeEd")->text(), QStringLiteral("0.01"));
  Find<QComboBox>("MarkHandleShapeCB")->activated(4);
  EXPECT_EQ(MarkerHandleShape, 4);
}

TEST_F(OptionsTest, DrawingStylesEditTheSelectedStyle)
{
  auto* styles = Find<QComboBox>("DSColorsCB");
  auto* dashes = Find<QComboBox>("LineStyleCB");
  auto* widths = Find<QComboBox>("WidthCB");
  PositionStyles[3] = {0x123456, DashStyleCustom, 7};
  styles->setCurrentIndex(3);
  EXPECT_EQ(dashes->currentIndex(), -1);
  EXPECT_EQ(widths->currentIndex(), -1);
  EXPECT_EQ(Find<TColourPanel>("PosStyleColor")->Colour(), 0x123456u);
  widths->activated(6);
  dashes->activated(2);
  EXPECT_EQ(PositionStyles[3].width, 10);
  EXPECT_EQ(PositionStyles[3].dashStyle, DashStyleDot);
  OptionsDialogs().PickColour = [](QWidget*, TColor& colour) {
    colour = 0x00FF00;
    return true;
  };
  Find<TColourPanel>("PosStyleColor")->click();
  EXPECT_EQ(PositionStyles[3].color, 0x00FF00u);
  EXPECT_EQ(SaveAndRead().ReadString("Radiograph", "Position Style 3", ""), "65280 2 10");
}

// The open dash-style list draws each line in the text colour and the highlighted item's
// line in the highlighted-text colour, so that it shows on the highlight; the open style
// list shows each style's line at full size.
TEST_F(OptionsTest, HighlightedDashStyleIsDrawnInTheHighlightedTextColour)
{
  QTreeWidget* tree = Dialog().TreeView1;
  for (QTreeWidgetItemIterator it(tree); *it; ++it)
    if ((*it)->data(0, Qt::UserRole).toInt() == TabDataset) tree->setCurrentItem(*it);
  Dialog().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Dialog()));
  auto* dashes = Find<QComboBox>("LineStyleCB");
  dashes->setCurrentIndex(1);
  dashes->showPopup();
  QAbstractItemView* view = dashes->view();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
  view->setCurrentIndex(view->model()->index(1, 0));
  QApplication::processEvents();
  const QImage shown = view->viewport()->grab().toImage();
  const auto has = [&](int row, QColor colour) {
    const QRect r = view->visualRect(view->model()->index(row, 0));
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        if (shown.pixelColor(x, y).rgb() == colour.rgb()) return true;
    return false;
  };
  const QColor text = dashes->palette().color(QPalette::WindowText);
  const QColor highlightedText = dashes->palette().color(QPalette::HighlightedText);
  EXPECT_TRUE(has(1, highlightedText));
  EXPECT_FALSE(has(1, text));
  EXPECT_TRUE(has(0, text));
  dashes->hidePopup();

  // The numbered styles show their lines in the open list too.
  PositionStyles[2] = {0x3060C0, DashStyleSolid, 3};
  Dialog().FormActivate();
  auto* styles = Find<QComboBox>("DSColorsCB");
  styles->showPopup();
  QAbstractItemView* list = styles->view();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
  const QImage open = list->viewport()->grab().toImage();
  const QRect item = list->visualRect(list->model()->index(2, 0));
  int inStyle = 0;
  for (int y = item.top(); y <= item.bottom(); ++y)
    for (int x = item.left(); x <= item.right(); ++x)
      inStyle += open.pixelColor(x, y).rgb() == QColor(0xC0, 0x60, 0x30).rgb();
  EXPECT_GE(inStyle, 3 * 60) << "a line 3 px wide and most of the sample long";
  styles->hidePopup();
}

TEST_F(OptionsTest, FullyTransparentColourIsWarnedOfAndTakenAsItsColour)
{
  auto* styles = Find<QComboBox>("DSColorsCB");
  auto* panel = Find<TColourPanel>("PosStyleColor");
  ASSERT_NE(BalloonTip, nullptr);
  const QString warning = QStringLiteral("Colour is completely transparent and may not show.");
  for (auto [picked, warned] :
       {std::pair{kTransparentColourMark | 0x00FF00u, true}, std::pair{0x0000FFu, false}}) {
    SCOPED_TRACE(picked);
    BalloonTip->ti.text.clear();
    OptionsDialogs().PickColour = [picked](QWidget*, TColor& colour) {
      colour = picked;
      return true;
    };
    panel->click();
    EXPECT_EQ(BalloonTip->ti.text == warning, warned);
    EXPECT_EQ(panel->Colour(), picked & 0xFFFFFFu);
    EXPECT_EQ(PositionStyles[static_cast<size_t>(styles->currentIndex())].color,
              picked & 0xFFFFFFu);
  }
}

TEST_F(OptionsTest, UnsafeColourSchemesWarn)
{
  auto* warning = Find<QLabel>("VarDevWarningIm");
  QString title;
  AnswerNextMessage(8, &title);
  Find<QAction>("MenuPalette3")->trigger();
  EXPECT_EQ(title, QStringLiteral("This selection may not be safe for colour-impaired users"));
  EXPECT_EQ(DeviationColorScheme, 3);
  EXPECT_FALSE(warning->isHidden());
  EXPECT_TRUE(warning->text().isEmpty());
  EXPECT_FALSE(warning->pixmap().isNull()) << "the warning picture, not a character";
  EXPECT_EQ(warning->toolTip(), QStringLiteral("May not be safe for colour-impaired users"));
  Find<QAction>("MenuPalette2")->trigger();
  EXPECT_EQ(DeviationColorScheme, 2);
  EXPECT_TRUE(warning->isHidden());
}

// The scheme menu names the schemes by their user texts, as the language of the start
// gave them.
TEST_F(OptionsTest, SchemeMenuShowsTheSchemeNames)
{
  DeviationSchemeNames = {"Eigenes", "Gr\xC3\xBCn - Magenta", "Blau - Rot", "Gr\xC3\xBCn - Rot"};
  const std::unique_ptr<TQXOptions> dialog(CreateForm<TQXOptions>());
  const char* const items[] = {"MenuCustom", "MenuPalette1", "MenuPalette2", "MenuPalette3"};
  for (size_t k = 0; k < 4; ++k) {
    auto* item = dialog->findChild<QAction*>(QLatin1String(items[k]));
    ASSERT_NE(item, nullptr) << items[k];
    EXPECT_EQ(item->text().toStdString(), DeviationSchemeNames[k]);
  }
}

// The palette box shows the seven band colours of the scheme in use; the menu's pictures
// frame the scheme in use and mark the two schemes that may not suit colour-impaired users.
TEST_F(OptionsTest, SchemePicturesShowTheBandsAndTheSchemeInUse)
{
  Find<QAction>("MenuPalette1")->trigger();
  ASSERT_EQ(DeviationColorScheme, 1);
  const QImage palette = Find<QLabel>("ColorPalettePB")->pixmap().toImage();
  ASSERT_EQ(palette.width(), 7 * palette.height() + 12) << "seven squares, six gaps of 2 px";
  const int side = palette.height();
  for (int k = 0; k < 7; ++k)
    EXPECT_EQ(palette.pixelColor(k * (side + 2) + side / 2, side / 2).rgb(),
              QColor(ToQColor(DeviationColors[1][size_t(k)])).rgb())
        << "band " << k;

  auto* menu = Find<QMenu>("MenuColPalettes");
  Q_EMIT menu->aboutToShow();
  struct Case {
    const char* item;
    bool inUse, warned;
  };
  for (const Case& c : {Case{"MenuCustom", false, true}, Case{"MenuPalette1", true, false},
                        Case{"MenuPalette2", false, false}, Case{"MenuPalette3", false, true}}) {
    SCOPED_TRACE(c.item);
    const QImage picture = Find<QAction>(c.item)->icon().pixmap(163, 22).toImage();
    ASSERT_EQ(picture.width(), 163);
    // Inside the frame, outside the swatches.
    EXPECT_EQ(picture.pixelColor(21, 1) == QColor(0xFF, 0xDE, 0x79), c.inUse);
    bool marked = false;
    for (int y = 0; y < 22; ++y)
      for (int x = 0; x < 16; ++x) marked = marked || picture.pixelColor(x, y) != Qt::white;
    EXPECT_EQ(marked, c.warned);
  }
}

TEST_F(OptionsTest, CustomSchemeColourChangesOnlyItsEntry)
{
  const auto builtIn = DeviationColors;
  OptionsDialogs().PickColour = [](QWidget*, TColor& colour) {
    colour = 0x0A0B0C;
    return true;
  };
  int rebuilt = 0;
  TestOptionsHost().onUpdateBitmapsForDevColors = [&] { ++rebuilt; };
  Find<QAction>("MenuColS7")->trigger();  // "< -3 St. Dev."
  auto expected = builtIn;
  expected[0][0] = 0x0A0B0C;
  EXPECT_EQ(DeviationColors, expected);
  EXPECT_EQ(rebuilt, 1);
  EXPECT_EQ(SaveAndRead().ReadString("View", "Deviation Color -3", ""), "658188");
}

TEST_F(OptionsTest, OpenGLChoicesOfferARestart)
{
  auto* versions = Find<QComboBox>("OpenGLVersionCB");
  int restarts = 0;
  TestOptionsHost().onRestartApplication = [&] { ++restarts; };
  QString title;
  AnswerNextMessage(7, &title);
  versions->setCurrentIndex(6);
  EXPECT_EQ(title, QStringLiteral("Some changes will be applied after Morvane is restarted."));
  EXPECT_EQ(GLVersionMajor, 4);
  EXPECT_EQ(GLVersionMinor, 5);
  EXPECT_EQ(restarts, 0);
  AnswerNextMessage(6);
  Find<QCheckBox>("UseAntialiasingCB")->click();
  EXPECT_EQ(restarts, 1);
  GLVersionMajor = 3;
  GLVersionMinor = 2;
  Dialog().FormActivate();
  EXPECT_EQ(versions->currentIndex(), -1);
}

TEST_F(OptionsTest, CentralAverageNeedsThreeScans)
{
  auto* scans = Find<QSpinBox>("MultiscanUD");
  GeneralSettings.multiscan = 1;
  Dialog().FormActivate();
  Find<QRadioButton>("NoiseReductionRG_3")->click();
  EXPECT_EQ(GeneralSettings.multiscan, 3);
  EXPECT_EQ(MultiScanCombination, 3);
  Find<QRadioButton>("NoiseReductionRG_0")->click();
  EXPECT_EQ(scans->minimum(), 1);
  EXPECT_EQ(GeneralSettings.multiscan, 3);
}

struct WarpRowsCase {
  int function;
  const char* label;  // the first row's label, bound to `track`; none when hidden
  const char* track;
  std::vector<const char*> shown, hidden;
};

// Each warping function shows its own parameter rows; the curve of the linear and
// S-curve weights is drawn in the framed preview. Hand-worked points of the curve: the
// linear line runs from (5, 5) to (p1 + 5, 105), so with p1 = 100 it passes (55, 55); the
// S-curve with p2 = 50 passes (x + 5, Round(100 - 100 exp(-x^2 / 2500)) + 5), at x = 50
// (55, 68) and at x = 20 (25, 5 + Round(14.79)) = (25, 20).
TEST_F(OptionsTest, WarpingFunctionShowsItsParameterRowsAndCurve)
{
  const std::vector<const char*> blockRow{"MorphParBlLbl", "MorphBlock", "MorphBlockLbl"};
  const std::vector<WarpRowsCase> cases{
      {0,
       "Distance &limit:",
       "MorphTrack1",
       {"MorphTrack1", "MorphShape", "MorphPaint", "MorphPar1Lbl", "MorphParR1"},
       {"MorphTrack2", "MorphTrack3", "MorphTrack4", "MorphPar4Lbl", "MorphParR4"}},
      {1,
       "Distance fa&ll off:",
       "MorphTrack2",
       {"MorphTrack2", "MorphShape", "MorphPaint", "MorphPar1Lbl", "MorphParR1"},
       {"MorphTrack1", "MorphTrack3", "MorphTrack4", "MorphPar4Lbl", "MorphParR4"}},
      {2,
       "Distance fa&ll off:",
       "MorphTrack3",
       {"MorphTrack3", "MorphTrack4", "MorphPar4Lbl", "MorphParR4", "MorphPar1Lbl", "MorphParR1"},
       {"MorphTrack1", "MorphTrack2", "MorphShape", "MorphPaint"}},
      {3,
       nullptr,
       nullptr,
       {},
       {"MorphTrack1", "MorphTrack2", "MorphTrack3", "MorphTrack4", "MorphShape", "MorphPar1Lbl",
        "MorphParR1", "MorphPar4Lbl", "MorphParR4", "MorphParBlLbl", "MorphBlock",
        "MorphBlockLbl"}},
  };
  Find<QSlider>("MorphTrack1")->setValue(100);
  Find<QSlider>("MorphTrack2")->setValue(50);
  auto* function = Find<QComboBox>("MorphFadeCB");
  for (const WarpRowsCase& c : cases) {
    SCOPED_TRACE(c.function);
    function->setCurrentIndex(c.function);
    EXPECT_EQ(WarpFunction, c.function);
    std::vector<const char*> shown = c.shown;
    if (c.function < 3) shown.insert(shown.end(), blockRow.begin(), blockRow.end());
    for (const char* name : shown) EXPECT_FALSE(Find<QWidget>(name)->isHidden()) << name;
    for (const char* name : c.hidden) EXPECT_TRUE(Find<QWidget>(name)->isHidden()) << name;
    if (c.label) {
      auto* label = Find<QLabel>("MorphPar1Lbl");
      EXPECT_EQ(label->text(), QLatin1String(c.label));
      EXPECT_EQ(label->buddy(), Find<QSlider>(c.track));
    }
  }
  EXPECT_EQ(Find<QLabel>("MorphPar4Lbl")->buddy(), Find<QSlider>("MorphTrack4"));
  EXPECT_EQ(Find<QLabel>("MorphParBlLbl")->buddy(), Find<QSlider>("MorphBlock"));

  const auto dark = [this](QPoint at) {
    const QImage curve = Find<QLabel>("MorphPaint")->pixmap().toImage();
    return qGray(curve.pixel(at)) < 128;
  };
  function->setCurrentIndex(0);
  EXPECT_TRUE(dark({55, 55}));
  EXPECT_FALSE(dark({55, 68}));
  function->setCurrentIndex(1);
  EXPECT_TRUE(dark({55, 68}));
  EXPECT_TRUE(dark({25, 20}));
  EXPECT_FALSE(dark({55, 55}));
  // A new S-curve width redraws the curve: with p2 = 100, x = 50 gives Round(22.12) = 22.
  Find<QSlider>("MorphTrack2")->setValue(100);
  EXPECT_DOUBLE_EQ(GeneralSettings.morphParam2, 100);
  EXPECT_TRUE(dark({55, 27}));
  EXPECT_FALSE(dark({55, 68}));
}

// The warping functions are listed by their translated names.
TEST_F(OptionsTest, WarpingFunctionNamesFollowTheTranslation)
{
  const ResourceString* sCurve = nullptr;
  for (const ResourceString* text : ResourceString::All())
    if (text->Name() == "image_morph.SSCurve") sCurve = text;
  ASSERT_NE(sCurve, nullptr);
  const std::string translated = "S-Kurve";
  sCurve->SetTranslated(&translated);
  std::unique_ptr<TQXOptions> dialog(CreateForm<TQXOptions>());
  sCurve->SetTranslated(nullptr);
  auto* function = dialog->findChild<QComboBox*>(QStringLiteral("MorphFadeCB"));
  ASSERT_NE(function, nullptr);
  ASSERT_EQ(function->count(), 4);
  EXPECT_EQ(function->itemText(0), QStringLiteral("Linear"));
  EXPECT_EQ(function->itemText(1), QStringLiteral("S-Kurve"));
  EXPECT_EQ(function->itemText(3), QStringLiteral("Triangle interpolation"));
}

// Edits shown as one group rewrite every member from its setting when any one is left:
// the three printer box sizes, the two mesh merging distances.
TEST_F(OptionsTest, LeavingAGroupedEditRewritesTheWholeGroup)
{
  auto* y = Find<TNumberEdit>("PBoxY");
  auto* z = Find<TNumberEdit>("PBoxZ");
  y->setText("abc");
  z->setText("");
  PrinterBoxSettings.size = vectord3{10, 20.25, 30};
  LeaveEdit(Find<TNumberEdit>("PBoxX"));
  EXPECT_EQ(y->text(), QStringLiteral("20.3"));
  EXPECT_EQ(z->text(), QStringLiteral("30"));

  auto* ramp = Find<TNumberEdit>("MeshMergeRampEd");
  ramp->setText("x");
  MeshMergeRamp = 2.5f;
  LeaveEdit(Find<TNumberEdit>("MeshMergeErrorEd"));
  EXPECT_EQ(ramp->text(), QStringLiteral("2.500"));
  EXPECT_EQ(Find<TNumberEdit>("MeshMergeErrorEd")->text(), QStringLiteral("0.500"));
}

}  // namespace

/*
 * Builds the View, View 2D and View 3D pages and binds their controls to the global view, shadow,
 * printer box and drawing settings. Each builder adds widgets to its page, registers fills that
 * load the settings, and attaches handlers that store a change; where a redraw follows, it comes
 * after the store so that it sees the new value. The combo and radio button handlers connected
 * here ignore changes while dialog.Updating is set, which keeps a fill from writing back. The 2D
 * and 3D pages share the background and font helpers.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/options/marker_pickers.h"
#include "app/options/option_controls.h"
#include "app/options/options_dialog.h"
#include "app/options/options_host.h"
#include "app/options/options_pages.h"
#include "app/options/shadow_map_sizes.h"
#include "app/settings/settings_values.h"
#include "document/elements/element_view_settings.h"
#include "document/patient/display_defaults.h"
#include "framework/graphics/drawing_defaults.h"
#include "framework/widgets/control_helpers.h"
#include "render/lookup_tables.h"
#include "render/opengl_camera.h"
#include "render/opengl_font.h"
#include "render/primitives/draw_settings.h"

namespace {

// Millimetres, in the order of the density list: 10 cm is 100 and item 3, 1 cm, is 10. The combo
// index picks straight from this array, so both need the same length and order.
constexpr std::array<int32_t, 7> GridDensities{100, 50, 20, 10, 5, 2, 1};
// The position in this list is the stored gradient direction, running clockwise from the top:
// Right is 2 and Left is 6.
const QStringList GradientDirections{"Top",    "Top Right",   "Right", "Bottom Right",
                                     "Bottom", "Bottom Left", "Left",  "Top Left"};

// Printer box origin choice: 0 corner at the origin, 1 centred in x and y. In memory only.
int PrinterBoxOriginChoice = 0;

// Derives the origin from the choice and the current size, so it has to run after either changes.
// For a centred box of 200 by 150 the origin becomes (-100, -75, 0); z is 0 in both cases.
void ApplyPrinterBoxOrigin()
{
  vectord3& origin = PrinterBoxSettings.origin;
  const vectord3& size = PrinterBoxSettings.size;
  origin =
      PrinterBoxOriginChoice == 1 ? vectord3{-size[0] / 2, -size[1] / 2, 0} : vectord3{0, 0, 0};
}

// Diagonal of the primary screen in pixels, about 2203 for 1920 by 1080. Without a screen it is 0,
// which the check of the monitor edit then refuses.
double ScreenDiagonalPixels()
{
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QSize size = screen ? screen->size() : QSize(0, 0);
  return std::hypot(static_cast<double>(size.width()), static_cast<double>(size.height()));
}

// A font button: the font dialog preset with the setting's font; on OK it takes them.
QPushButton* FontButton(QWidget* parent, const char* name, TSettingsFont& font,
                        std::function<void()> after)
{
  auto* button = Named(new QPushButton(QStringLiteral("&Font..."), parent), name);
  // The handler keeps a reference to the font, so a caller must pass one that lives as long as the
  // button; both callers pass a field of a global settings object.
  QObject::connect(button, &QPushButton::clicked, button,
                   [button, &font, after = std::move(after)] {
                     QFont chosen(Q(font.name));
                     // QFont does not accept a point size of 0 or less, so an unset size keeps the
                     // default one.
                     if (font.size > 0) chosen.setPointSize(font.size);
                     chosen.setBold(font.bold);
                     chosen.setItalic(font.italic);
                     // PickFont is tested for being set before it is called. Without it, or when
                     // it returns false, the handler ends before the settings are touched.
                     if (!OptionsDialogs().PickFont ||
                         !OptionsDialogs().PickFont(button->window(), chosen, false))
                       return;
                     // All four fields are stored before after() runs, because the callbacks
                     // passed in redraw or rebuild with them. pointSize() is -1 for a font sized
                     // in pixels; the size test above then skips it next time.
                     font.name = chosen.family().toStdString();
                     font.size = chosen.pointSize();
                     font.bold = chosen.bold();
                     font.italic = chosen.italic();
                     if (after) after();
                   });
  return button;
}

// "One Colour:" / "Colour Gradient:", the three colours and the gradient direction.
struct TBackgroundControls {
  QRadioButton* one;
  QRadioButton* gradient;
  std::array<TColourPanel*, 3> panels;
};

// colours, style and direction are used long after this call returns, so they must outlive the
// dialog; both callers pass fields of global settings. The prefix keeps the object names of the
// two pages apart: 2D gives Back2DGradientOptOne and Panel2DBackground. Colour 0 is the plain one,
// 1 and 2 form the gradient.
TBackgroundControls BuildBackground(TQXOptions& dialog, QWidget* parent, QVBoxLayout* layout,
                                    const char* prefix, std::array<tagRGBTRIPLE, 3>& colours,
                                    int32_t& style, int32_t& direction)
{
  const QString p = QLatin1String(prefix);
  auto* group = new QGroupBox(QStringLiteral("Background"), parent);
  group->setObjectName(p + "BackgroundGB");
  auto* form = new QFormLayout(group);
  TBackgroundControls c{};
  c.one = new QRadioButton(QStringLiteral("One Colour:"), group);
  c.one->setObjectName(QStringLiteral("Back%1GradientOptOne").arg(p));
  c.gradient = new QRadioButton(QStringLiteral("Colour Gradient:"), group);
  c.gradient->setObjectName(QStringLiteral("Back%1GradientOptTwo").arg(p));
  const std::array<QString, 3> names{QStringLiteral("Panel%1Background").arg(p),
                                     QStringLiteral("Panel%1BackGrad1").arg(p),
                                     QStringLiteral("Panel%1BackGrad2").arg(p)};
  for (size_t i = 0; i < 3; ++i) {
    c.panels[i] = new TColourPanel(group, "");
    c.panels[i]->setObjectName(names[i]);
    c.panels[i]->setToolTip(QStringLiteral("Click here to change the background colour."));
  }
  form->addRow(c.one, c.panels[0]);
  auto* gradientRow = new QHBoxLayout;
  gradientRow->addWidget(c.panels[1]);
  gradientRow->addWidget(c.panels[2]);
  form->addRow(c.gradient, gradientRow);
  auto* directions = new QComboBox(group);
  directions->setObjectName(QStringLiteral("Back%1Style").arg(p));
  directions->addItems(GradientDirections);
  form->addRow(QString(), directions);
  layout->addWidget(group);

  // Style 0 selects the plain colour, any other value the gradient. All three panels are loaded
  // whichever style is on, so switching needs no reload.
  dialog.OnFill([=, &colours, &style, &direction] {
    (style == 0 ? c.one : c.gradient)->setChecked(true);
    for (size_t i = 0; i < 3; ++i) c.panels[i]->SetColour(RGBTripleToColor(colours[i]));
    directions->setCurrentIndex(direction);
  });
  // The two radio buttons exclude each other, so one connection is enough: when this button goes
  // off, the gradient was chosen and style becomes 1. Connecting both would store and redraw twice
  // per switch.
  QObject::connect(c.one, &QRadioButton::toggled, c.one, [&dialog, &style](bool checked) {
    if (dialog.Updating) return;
    style = checked ? 0 : 1;
    OptionsRedraw();
  });
  // These colours are stored as RGB triples while the panel works with TColor, so loading and
  // storing both convert. The grid and ruler colours further down need no conversion.
  for (size_t i = 0; i < 3; ++i)
    c.panels[i]->changed = [panel = c.panels[i], &colour = colours[i]] {
      colour = ColorToRGBTriple(panel->Colour());
      OptionsRedraw();
    };
  QObject::connect(directions, &QComboBox::currentIndexChanged, directions,
                   [&dialog, &direction](int index) {
                     if (dialog.Updating || index < 0) return;
                     direction = index;
                     OptionsRedraw();
                   });
  return c;
}

void BuildView(TQXOptions& dialog)
{
  QWidget* page = dialog.Page(TabView);
  QVBoxLayout* layout = dialog.PageLayout(TabView);
  TViewSettings& v = ViewSettings;
  BuildColourSchemes(dialog, page, layout);
  layout->addWidget(BoundCheck(dialog, page, "AreaHandleNames",
                               QStringLiteral("Show &Area Handle Names"), AreaHandleNames,
                               OptionsRedraw));
  layout->addWidget(BoundCheck(dialog, page, "VariableHints",
                               QStringLiteral("Show Meas&urement Hints"), v.variableHints,
                               OptionsRedraw));
  auto* grid = Named(new QGroupBox(QStringLiteral("Grid"), page), "GridGB");
  auto* gridForm = new QFormLayout(grid);
  // The grid command of the main window is brought in line first, then the view is redrawn. The
  // host is looked up when the box changes, so it must be installed by then but not while the page
  // is being built.
  gridForm->addRow(
      BoundCheck(dialog, grid, "ViewGrid", QStringLiteral("Visible"), v.viewGrid, [&v] {
        OptionsHost().ShowGridChecked(v.viewGrid);
        OptionsRedraw();
      }));
  auto* density = Named(new QComboBox(grid), "GridDensityCB");
  density->addItems({"10 cm", "5 cm", "2 cm", "1 cm", "5 mm", "2 mm", "1 mm"});
  gridForm->addRow(QStringLiteral("Dens&ity:"), density);
  dialog.OnFill([density, &v] {
    // A density outside the list, such as 25, leaves the combo where it is. This fill writes
    // nothing, so the setting is kept until the user picks an item.
    const auto found = std::find(GridDensities.begin(), GridDensities.end(), v.gridDensity);
    if (found != GridDensities.end())
      density->setCurrentIndex(static_cast<int>(found - GridDensities.begin()));
  });
  QObject::connect(density, &QComboBox::currentIndexChanged, density, [&dialog, &v](int index) {
    if (dialog.Updating || index < 0) return;
    v.gridDensity = GridDensities.at(static_cast<size_t>(index));
    OptionsRedraw();
  });
  auto* gridColour = new TColourPanel(grid, "GridColorPanel");
  gridColour->setToolTip(QStringLiteral("Click here to change the colour of the Grid lines."));
  gridForm->addRow(QStringLiteral("Co&lour:"), gridColour);
  auto* ruler = Named(new QGroupBox(QStringLiteral("Ruler"), page), "RulerGB");
  auto* rulerForm = new QFormLayout(ruler);
  auto* rulerColour = new TColourPanel(ruler, "RulerColorPanel");
  rulerColour->setToolTip(
      QStringLiteral("Click here to change the colour of the Ruler and Protractor lines."));
  rulerForm->addRow(QStringLiteral("Colour:"), rulerColour);
  rulerForm->addRow(
      BoundCheck(dialog, ruler, "RulerTicksCB", QStringLiteral("Tick Marks"), v.rulerTicks));
  dialog.OnFill([=, &v] {
    gridColour->SetColour(v.gridColor);
    rulerColour->SetColour(v.rulerColor);
  });
  gridColour->changed = [gridColour, &v] {
    v.gridColor = gridColour->Colour();
    OptionsRedraw();
  };
  rulerColour->changed = [rulerColour, &v] {
    v.rulerColor = rulerColour->Colour();
    OptionsRedraw();
  };
  auto* row = new QHBoxLayout;
  row->addWidget(grid);
  row->addWidget(ruler);
  layout->addLayout(row);
  BuildMarkerGroups(dialog, page, layout);
}

void BuildView2D(TQXOptions& dialog)
{
  QWidget* page = dialog.Page(TabView2D);
  QVBoxLayout* layout = dialog.PageLayout(TabView2D);
  TViewSettings& v = ViewSettings;
  auto* font = Named(new QGroupBox(QStringLiteral("Font"), page), "Font2DGB");
  auto* fontForm = new QFormLayout(font);
  fontForm->addRow(BoundCheck(dialog, font, "VarTransparentCB", QStringLiteral("&Transparent"),
                              FontTransparent, OptionsRedraw));
  auto* outline = BoundCheck(dialog, font, "OutlineFontsCB", QStringLiteral("With Outline"),
                             FontOutline2D, OptionsRedraw);
  outline->setToolTip(QStringLiteral(
      "Draws an outline around the fonts, so that they stand out on a dark background."));
  auto* outlineColour = new TColourPanel(font, "OutlineColorPanel");
  outlineColour->setToolTip(QStringLiteral("Click here to change the colour of the font outline."));
  fontForm->addRow(outline);
  fontForm->addRow(QStringLiteral("Outline Colour"), outlineColour);
  dialog.OnFill([outlineColour] { outlineColour->SetColour(FontOutlineColor2D); });
  outlineColour->changed = [outlineColour] {
    FontOutlineColor2D = outlineColour->Colour();
    OptionsRedraw();
  };
  fontForm->addRow(FontButton(font, "ButFont", v.font, OptionsRedraw));
  layout->addWidget(font);

  auto* zoom = Named(new QGroupBox(QStringLiteral("Zoom adjustment"), page), "ZoomAdjustGB");
  auto* zoomForm = new QFormLayout(zoom);
  auto* monitor = new TNumberEdit(zoom, "MonitorEd", "0.###");
  zoomForm->addRow(new QLabel(QStringLiteral(
      "To set zoom of 100% to correspond to true size, enter your monitor's diagonal "
      "dimension in inches:")));
  zoomForm->addRow(monitor);
  // The edit shows the diagonal in inches; "ppmm" holds screen pixels per millimetre.
  monitor->read = [] { return ScreenDiagonalPixels() / MonitorPixelsPerMM / 25.4; };
  // The limits apply to the resulting pixels per mm rather than to the inches, which also refuses
  // unusable entries: 0 inches gives infinity, a negative size gives a negative density, and a
  // screen diagonal of 0 gives no density in range.
  monitor->valid = [](double inches) {
    const double ppmm = ScreenDiagonalPixels() / (inches * 25.4);
    return ppmm >= 0.01 && ppmm <= 100;
  };
  monitor->store = [](double inches) {
    MonitorPixelsPerMM = ScreenDiagonalPixels() / (inches * 25.4);
    OptionsRedraw();
  };
  dialog.OnFill([monitor] { monitor->setText(FormatLocaleNumber("0.#", monitor->read())); });
  layout->addWidget(zoom);
  BuildBackground(dialog, page, layout, "2D", v.backgroundColors, v.backgroundStyle,
                  v.backgroundGradientStyle);
}

void Build3DShadows(TQXOptions& dialog, QWidget* page, QVBoxLayout* layout)
{
  TShadowSettings& shadow = ShadowSettings;
  auto* shadows = Named(new QGroupBox(QStringLiteral("Shadows"), page), "ShadowsGB");
  auto* form = new QFormLayout(shadows);
  form->addRow(BoundCheck(dialog, shadows, "ShowShadowsCB", QStringLiteral("Show Shadows"),
                          shadow.showShadows, OptionsRedraw));
  // Wraps a store function so that the redraw follows it. The returned lambda holds its own copy
  // of store and so can outlive this builder.
  auto redrawAfter = [](auto store) {
    return [store](int index) {
      store(index);
      OptionsRedraw();
    };
  };
  form->addRow(BoundCombo(
      dialog, shadows, "ShadowMappingMethodCB",
      {"Basic", "Interpolate Linear", "Percentage Closer Filtering (PCF)"},
      [&shadow] { return shadow.shadowMethod; },
      redrawAfter([&shadow](int i) { shadow.shadowMethod = i; })));
  // The texts come from ShadowMapSizes itself, so the index chosen in the combo picks the size it
  // shows. The setting holds pixels, which ShadowMapSizeItem turns back into a list position.
  QStringList sizes;
  for (int32_t size : ShadowMapSizes) sizes << QString::number(size);
  form->addRow(QStringLiteral("Shadow Map Size (pixels):"),
               BoundCombo(
                   dialog, shadows, "ShadowMapSizeCB", sizes,
                   [&shadow] { return ShadowMapSizeItem(shadow.shadowMapSize); },
                   redrawAfter([&shadow](int i) {
                     shadow.shadowMapSize = ShadowMapSizes.at(static_cast<size_t>(i));
                   })));
  // The setting is n for a filter 2n + 1 pixels wide: 5 x 5 is item 1 and stores 2, and 11 x 11 is
  // item 4 and stores 5.
  form->addRow(
      QStringLiteral("Shadow Filter Size for PCF (pixels):"),
      BoundCombo(
          dialog, shadows, "PCFShadowFilterSizeCB", {"3 x 3", "5 x 5", "7 x 7", "9 x 9", "11 x 11"},
          [&shadow] { return shadow.shadowPCFfilterSize - 1; },
          redrawAfter([&shadow](int i) { shadow.shadowPCFfilterSize = i + 1; })));
  layout->addWidget(shadows);
}

void BuildPrinterBox(TQXOptions& dialog, QWidget* page, QVBoxLayout* layout)
{
  auto* box = Named(new QGroupBox(QStringLiteral("3D Printer box"), page), "PrinterBoxGB");
  auto* form = new QFormLayout(box);
  auto* draw = BoundCheck(dialog, box, "DrawFloorCB", QStringLiteral("Draw Printer Box"),
                          PrinterBoxSettings.drawPrinterBox, OptionsRedraw);
  auto* colour = new TColourPanel(box, "FloorColorPanel");
  colour->setToolTip(QStringLiteral("Click here to change the printer box colour."));
  form->addRow(draw, colour);
  dialog.OnFill([colour] { colour->SetColour(PrinterBoxColor); });
  colour->changed = [colour] {
    PrinterBoxColor = colour->Colour();
    OptionsRedraw();
  };
  auto* sizes = new QHBoxLayout;
  const char* names[] = {"PBoxX", "PBoxY", "PBoxZ"};
  std::array<TNumberEdit*, 3> edits{};
  for (size_t axis = 0; axis < 3; ++axis) {
    auto* edit = new TNumberEdit(box, names[axis], "0.#");
    // The lower limit also keeps the x origin of a centred box at -0.5 or below, so the fill
    // further down can tell it from a corner box by testing for 0.
    edit->valid = [](double v) { return v >= 1 && v <= 1000; };
    edit->read = [axis] { return PrinterBoxSettings.size[axis]; };
    // Size first, then the origin derived from it, then the redraw. When a centred box grows from
    // 200 to 300 in X, its origin moves from -100 to -150; a redraw before that would show it off
    // centre.
    edit->store = [axis](double v) {
      PrinterBoxSettings.size[axis] = v;
      ApplyPrinterBoxOrigin();
      OptionsRedraw();
    };
    dialog.OnFill([edit] { edit->ShowValue(); });
    sizes->addWidget(edit);
    edits[axis] = edit;
  }
  // Leaving any of the three rewrites all three.
  for (TNumberEdit* edit : edits)
    edit->left = [edits] {
      // Each handler holds a copy of the array, taken after the loop above has filled it; a copy
      // made inside that loop would still contain null pointers.
      for (TNumberEdit* each : edits) each->ShowValue();
    };
  form->addRow(QStringLiteral("Size X, Y, Z (mm):"), sizes);
  auto* origin = Named(new QComboBox(box), "PrinterBoxOriginCB");
  origin->addItems({"Corner at X, Y, Z = 0", "Centred at X, Y = 0"});
  form->addRow(origin);
  // A box stored off the corner shows as centred and is remembered so: a later size change
  // keeps it centred as the list says.
  dialog.OnFill([origin] {
    // Testing x is enough, since ApplyPrinterBoxOrigin moves x and y together. The choice has to
    // be settled before the next line shows it.
    if (PrinterBoxSettings.origin[0] != 0) PrinterBoxOriginChoice = 1;
    origin->setCurrentIndex(PrinterBoxOriginChoice);
  });
  QObject::connect(origin, &QComboBox::currentIndexChanged, origin, [&dialog](int index) {
    // Without the Updating test, the fill could recompute the origin: a stored x of -80 with a
    // size of 200 would turn into -100 without the user choosing anything.
    if (dialog.Updating || index < 0) return;
    PrinterBoxOriginChoice = index;
    ApplyPrinterBoxOrigin();
    OptionsRedraw();
  });
  layout->addWidget(box);
}

void BuildView3D(TQXOptions& dialog)
{
  QWidget* page = dialog.Page(TabView3D);
  QVBoxLayout* layout = dialog.PageLayout(TabView3D);
  TView3DSettings& v = View3DSettings;
  layout->addWidget(BoundCheck(dialog, page, "RadAuxVolSpecularCB",
                               QStringLiteral("Specular Highlights"), SpecularLight,
                               OptionsRedraw));
  BuildBackground(dialog, page, layout, "3D", v.backgroundColors, v.backgroundStyle,
                  v.backgroundGradientStyle);
  // Stores first and redraws second, as redrawAfter does for the shadow combos. SphereQuality and
  // AxesStyle take the list position itself, so Medium is 1 and Cross is 1.
  auto redraw = [](auto store) {
    return [store](int index) {
      store(index);
      OptionsRedraw();
    };
  };
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Sphere Quality:"),
               BoundCombo(
                   dialog, page, "SphereQualityCB", {"Low", "Medium", "High", "Very High"},
                   [] { return SphereQuality; }, redraw([](int i) { SphereQuality = i; })));
  layout->addLayout(form);

  auto* axes = Named(new QGroupBox(QStringLiteral("Axes options"), page), "AxesGB");
  auto* axesForm = new QFormLayout(axes);
  axesForm->addRow(BoundCombo(
      dialog, axes, "AxesOptionsCB", {"Tripod", "Cross"}, [] { return AxesStyle; },
      redraw([](int i) { AxesStyle = i; })));
  auto* rgb = Named(new QRadioButton(QStringLiteral("Red - Green - Blue"), axes), "AxesColorRGB");
  auto* custom = Named(new QRadioButton(QStringLiteral("Custom Colour:"), axes), "AxesColorCustom");
  auto* axesColour = new TColourPanel(axes, "AxesColorPanel");
  axesColour->setToolTip(QStringLiteral("Click here to change the axes colour."));
  axesForm->addRow(rgb);
  axesForm->addRow(custom, axesColour);
  // Any style other than 0 shows as custom. The panel is loaded in both cases, so it still shows
  // the custom colour while Red - Green - Blue is selected.
  dialog.OnFill([=] {
    (AxesColorStyle == 0 ? rgb : custom)->setChecked(true);
    axesColour->SetColour(RGBTripleToColor(AxesColor));
  });
  // Listens to this button alone: when it goes off, its only partner in the group has been picked,
  // and the style becomes 1.
  QObject::connect(rgb, &QRadioButton::toggled, rgb, [&dialog](bool checked) {
    if (dialog.Updating) return;
    AxesColorStyle = checked ? 0 : 1;
    OptionsRedraw();
  });
  axesColour->changed = [axesColour] {
    AxesColor = ColorToRGBTriple(axesColour->Colour());
    OptionsRedraw();
  };
  axesForm->addRow(BoundCheck(dialog, axes, "TargetBoxCB", QStringLiteral("Target box"),
                              DrawTargetBox, OptionsRedraw));
  const char* planeNames[] = {"AxisPlane0cb", "AxisPlane1cb", "AxisPlane2cb"};
  const char* planeCaptions[] = {"Axis Plane on Y-Z", "Axis Plane on X-Z", "Axis Plane on X-Y"};
  const char* planeColours[] = {"AxisPlane0Col", "AxisPlane1Col", "AxisPlane2Col"};
  // A plane is numbered by the axis it is perpendicular to: 0 is the Y-Z plane, across x, and 2
  // the X-Y plane, across z. The name, caption, colour and setting arrays are all read with this
  // index.
  for (size_t i = 0; i < 3; ++i) {
    auto* check = BoundCheck(dialog, axes, planeNames[i], QLatin1String(planeCaptions[i]),
                             v.axisPlanes[i], OptionsRedraw);
    auto* colour = new TColourPanel(axes, planeColours[i]);
    dialog.OnFill([colour, &c = v.axisPlaneColors[i]] { colour->SetColour(c); });
    colour->changed = [colour, &c = v.axisPlaneColors[i]] {
      c = colour->Colour();
      OptionsRedraw();
    };
    axesForm->addRow(check, colour);
  }
  layout->addWidget(axes);
  BuildPrinterBox(dialog, page, layout);

  auto* font = Named(new QGroupBox(QStringLiteral("Font"), page), "Font3DGB");
  auto* fontForm = new QFormLayout(font);
  fontForm->addRow(BoundCheck(dialog, font, "FontDepthAlwaysCB",
                              QStringLiteral("Analysis results always in front of other objects"),
                              AnalysisAlwaysFront, OptionsRedraw));
  auto* outline = BoundCheck(dialog, font, "Font3DOutlineCB", QStringLiteral("With Outline:"),
                             FontOutline, OptionsRedraw);
  auto* outlineColour = new TColourPanel(font, "Outline3DColorPanel");
  outlineColour->setToolTip(QStringLiteral("Click here to change the colour of the outline."));
  fontForm->addRow(outline, outlineColour);
  // FontOutlineColor is kept as a 32-bit integer, hence the casts in both directions where other
  // panels assign directly.
  dialog.OnFill(
      [outlineColour] { outlineColour->SetColour(static_cast<TColor>(FontOutlineColor)); });
  outlineColour->changed = [outlineColour] {
    FontOutlineColor = static_cast<int32_t>(outlineColour->Colour());
    OptionsRedraw();
  };
  // The 3D font is rebuilt before the redraw, so that the redraw can use the new one. The 2D page
  // needs no such step and passes only OptionsRedraw.
  fontForm->addRow(FontButton(font, "But3DFont", v.font, [] {
    OptionsHost().Rebuild3DFont();
    OptionsRedraw();
  }));
  layout->addWidget(font);
  Build3DShadows(dialog, page, layout);
}

}  // namespace

// This function and the two after it only forward to builders in the unnamed namespace, which
// other files cannot call directly.
void BuildViewPage(TQXOptions& dialog)
{
  BuildView(dialog);
}

void BuildView2DPage(TQXOptions& dialog)
{
  BuildView2D(dialog);
}

void BuildView3DPage(TQXOptions& dialog)
{
  BuildView3D(dialog);
}

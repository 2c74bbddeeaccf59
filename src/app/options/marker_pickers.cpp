/*
 * Builds two groups of option controls: the look of the tracing markers, and the way deviations
 * from normal are shown, with the choice and editing of colour schemes. Both edit global display
 * settings in place. OnFill callbacks load the controls, and handlers store a change and redraw at
 * once. Marker changes go through UpdateMarkers, so that the active radiograph rebuilds its
 * markers before the redraw; scheme changes go through one lambda that refreshes the legend
 * bitmaps, the views and the palette sample together. The small pictures in lists and menus are
 * painted here from the current colours.
 */
#include "app/options/marker_pickers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

#include "app/options/option_controls.h"
#include "app/options/options_dialog.h"
#include "app/options/options_host.h"
#include "document/elements/element_view_settings.h"
#include "document/elements/tracing_markers_3d.h"
#include "document/patient/display_defaults.h"
#include "document/tracing/radiograph.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/task_message.h"
#include "render/shapes2d/marker.h"
#include "framework/widgets/qcolor_conversions.h"

namespace {

// There may be no active radiograph; the redraw is done all the same.
void UpdateMarkers()
{
  if (TRadiograph* radiograph = OptionsHost().ActiveRadiograph()) radiograph->UpdateMarkers();
  OptionsRedraw();
}

// Describes one marker group: its caption, the object names of its controls, and pointers to the
// settings they edit. The handlers keep these pointers for as long as the controls live, so they
// must point to globals.
struct TMarkerKind {
  const char* group;
  const char* linePanel;
  const char* fillPanel;
  const char* shapeList;
  const char* sizeEdit;
  uint32_t* line;
  uint32_t* fill;
  TOGLMarkerType* shape;
  double* size;
};

// Adds one group box for a kind of marker to the row. The same code serves all three kinds, as
// everything that differs comes from the kind argument.
void BuildMarkerKind(TQXOptions& dialog, QWidget* parent, QHBoxLayout* row, const TMarkerKind& kind)
{
  auto* group = new QGroupBox(QLatin1String(kind.group), parent);
  auto* form = new QFormLayout(group);
  auto* line = new TColourPanel(group, kind.linePanel);
  auto* fill = new TColourPanel(group, kind.fillPanel);
  auto* shapes = Named(new QComboBox(group), kind.shapeList);
  shapes->setIconSize(QSize(16, 16));
  // The entries have no text, only icons, which repaint sets. Their positions are the stored shape
  // values, and the count must match the loop in repaint.
  for (int i = 0; i < 7; ++i) shapes->addItem(QString());
  auto* size = new TNumberEdit(group, kind.sizeEdit, "0.###");
  size->setToolTip(QStringLiteral("Set a value between %1 and %2")
                       .arg(MinMarkerSize, 0, 'g')
                       .arg(MaxMarkerSize, 0, 'g'));
  auto* up = new QToolButton(group);
  up->setArrowType(Qt::UpArrow);
  // "MarkerNormalSizeEd" becomes "MarkerNormalSizeUDUp". replace() changes every "Ed" in the name,
  // so a name should hold it only once.
  up->setObjectName(QString::fromLatin1(kind.sizeEdit).replace("Ed", "UD") + "Up");
  auto* down = new QToolButton(group);
  down->setArrowType(Qt::DownArrow);
  down->setObjectName(QString::fromLatin1(kind.sizeEdit).replace("Ed", "UD") + "Down");
  auto* sizeRow = new QHBoxLayout;
  sizeRow->addWidget(size);
  sizeRow->addWidget(up);
  sizeRow->addWidget(down);
  form->addRow(QStringLiteral("Line:"), line);
  form->addRow(QStringLiteral("Fill:"), fill);
  form->addRow(QStringLiteral("Shape:"), shapes);
  form->addRow(QStringLiteral("Size (mm):"), sizeRow);
  row->addWidget(group);

  // The callers pass a temporary, which is gone when the dialog runs the handlers. They capture
  // this copy instead of the reference.
  const TMarkerKind k = kind;
  // Shape icons are drawn in the marker's own line and fill colours, so a colour change has to
  // redraw all seven.
  auto repaint = [shapes, k] {
    for (int i = 0; i < 7; ++i) shapes->setItemIcon(i, MarkerShapeIcon(i, *k.line, *k.fill, 16));
  };
  dialog.OnFill([=] {
    line->SetColour(*k.line);
    fill->SetColour(*k.fill);
    repaint();
    shapes->setCurrentIndex(*k.shape);
    size->ShowValue();
  });
  // activated fires only for a user's choice, so setCurrentIndex in the fill callback doesn't come
  // here and no test of dialog.Updating is needed.
  QObject::connect(shapes, &QComboBox::activated, shapes, [k](int index) {
    *k.shape = static_cast<TOGLMarkerType>(index);
    UpdateMarkers();
  });
  // Serves both panels: whichever changed, both colours are read back.
  auto colours = [=] {
    *k.line = line->Colour();
    *k.fill = fill->Colour();
    repaint();
    UpdateMarkers();
  };
  line->changed = colours;
  fill->changed = colours;
  // The same limits, ends included, as StepMarkerSize uses, so typed and stepped sizes obey one
  // range.
  size->valid = [](double v) { return v >= MinMarkerSize && v <= MaxMarkerSize; };
  size->read = [k] { return *k.size; };
  size->store = [k](double v) {
    *k.size = v;
    UpdateMarkers();
  };
  // The init capture gives the lambda a plain copy of direction; before C++20 a structured binding
  // can't be captured directly.
  for (auto [button, direction] : {std::pair{up, 1}, std::pair{down, -1}})
    QObject::connect(button, &QToolButton::clicked, button, [size, k, direction = direction] {
      *k.size = StepMarkerSize(*k.size, direction);
      // The step starts from the stored size, not from the typed text. A rejected entry is
      // therefore replaced by a valid number, and its invalid mark has to go.
      size->SetInvalid(false);
      size->ShowValue();
      UpdateMarkers();
    });
}

// A scheme's menu picture: the warning image of the schemes that may not suit colour-
// impaired users, then seven 15 px swatches of the bands on a 16 px pitch and, 8 px further
// on, the swatch of "no normative data"; the scheme in use is framed in red on yellow.
constexpr int SchemeIconWidth = 163;
constexpr int SchemeIconHeight = 22;

QPixmap SchemeMenuPicture(int scheme, bool inUse, bool unsafe)
{
  QPixmap picture(SchemeIconWidth, SchemeIconHeight);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  if (unsafe)
    painter.drawPixmap(0, 3, QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning)
                                 .pixmap(16, 16));
  // The swatch area covers x 23 to 159. With the 3 px left for the frame on its right this gives
  // the picture's 163 px.
  const QRect swatches(23, 3, 137, 15);
  if (inUse) {
    painter.setPen(Qt::red);
    painter.setBrush(QColor(0xFF, 0xDE, 0x79));
    // An outline is drawn one pixel beyond the given width, so this 142 px wide rectangle reaches
    // from x 20 to 162, the last column.
    painter.drawRect(swatches.adjusted(-3, -3, 2, 2));
  }
  painter.setPen(Qt::gray);
  const auto& colours = DeviationColors.at(static_cast<size_t>(scheme));
  for (int k = 0; k < 8; ++k) {
    painter.setBrush(ToQColor(colours[static_cast<size_t>(k)]));
    // Band 6 starts at x 120. Entry 7 would follow at 136, and the extra 8 px put it at 144, apart
    // from the graded bands. Width 14 plus the outline gives 15 px.
    painter.drawRect(swatches.left() + 1 + k * 16 + (k == 7 ? 8 : 0), swatches.top(), 14,
                     swatches.height() - 1);
  }
  return picture;
}

// The palette box: the seven band colours of the scheme in use as squares of the box's
// height with gaps of 2 px.
QPixmap PalettePicture(int side)
{
  // Seven squares and six gaps of 2 px: a side of 16 gives 124 px. The eighth colour, for missing
  // normative data, is left out.
  QPixmap picture(7 * side + 12, side);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setPen(Qt::gray);
  const auto& colours = DeviationColors.at(static_cast<size_t>(DeviationColorScheme));
  for (int k = 0; k < 7; ++k) {
    painter.setBrush(ToQColor(colours[static_cast<size_t>(k)]));
    painter.drawRect(k * (side + 2), 0, side - 1, side - 1);
  }
  return picture;
}

}  // namespace

// Draws the shape with the given index centred on a white square. Indices 0 to 5 have their own
// outlines, and any other value gets the small circle, which is the list's seventh entry.
QIcon MarkerShapeIcon(int shape, uint32_t line, uint32_t fill, int size)
{
  QPixmap picture(size, size);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.setPen(ToQColor(line));
  painter.setBrush(ToQColor(fill));
  const int c = size / 2;
  // The half-width leaves a margin at the edge: size 16 gives c = 8 and u = 6, so the corner
  // points lie between 2 and 14.
  const int u = size / 2 - 2;
  switch (shape) {
    case 0:
      painter.drawLine(c, c - u, c, c + u);
      painter.drawLine(c - u, c, c + u, c);
      break;
    case 1: painter.drawRect(QRect(QPoint(c - u, c - u), QPoint(c + u, c + u))); break;
    case 2: painter.drawEllipse(QRect(QPoint(c - u, c - u), QPoint(c + u, c + u))); break;
    case 3:
      painter.drawPolygon(
          QPolygon({QPoint(c, c - u), QPoint(c + u, c), QPoint(c, c + u), QPoint(c - u, c)}));
      break;
    case 4:
      painter.drawPolygon(QPolygon({QPoint(c, c - u), QPoint(c + u, c + u), QPoint(c - u, c + u)}));
      break;
    case 5:
      painter.drawPolygon(QPolygon({QPoint(c, c + u), QPoint(c + u, c - u), QPoint(c - u, c - u)}));
      break;
    default:
      // Half the usual extent: at size 16 the corner points are 5 and 11.
      painter.drawEllipse(QRect(QPoint(c - u / 2, c - u / 2), QPoint(c + u / 2, c + u / 2)));
      break;
  }
  return QIcon(picture);
}

// Steps by one whole unit and keeps the fraction, so 2.5 goes to 3.5 if the maximum allows it.
// Near a limit the step is shortened to end exactly on it.
double StepMarkerSize(double size, int direction)
{
  return std::clamp(size + direction, MinMarkerSize, MaxMarkerSize);
}

void BuildMarkerGroups(TQXOptions& dialog, QWidget* parent, QVBoxLayout* layout)
{
  auto* group = Named(new QGroupBox(QStringLiteral("Markers"), parent), "MarkersGB");
  auto* column = new QVBoxLayout(group);
  auto* row = new QHBoxLayout;
  BuildMarkerKind(dialog, group, row,
                  {"Selection markers", "MarkNormalLinePanel", "MarkNormalFillPanel",
                   "MarkNormalShapeCB", "MarkerNormalSizeEd", &MarkerNormalLine, &MarkerNormalFill,
                   &MarkerNormalShape, &MarkerNormalSize});
  BuildMarkerKind(dialog, group, row,
                  {"Area Handle markers", "MarkHandleLinePanel", "MarkHandleFillPanel",
                   "MarkHandleShapeCB", "MarkerHandleSizeEd", &MarkerHandleLine, &MarkerHandleFill,
                   &MarkerHandleShape, &MarkerHandleSize});
  BuildMarkerKind(dialog, group, row,
                  {"Curve markers", "MarkSnakeLinePanel", "MarkSnakeFillPanel", "MarkSnakeShapeCB",
                   "MarkerCurveSizeEd", &MarkerCurveLine, &MarkerCurveFill, &MarkerCurveShape,
                   &MarkerCurveSize});
  column->addLayout(row);
  // These three switches affect only drawing, so they redraw without having the radiograph rebuild
  // its markers.
  for (auto [name, caption, value] :
       std::initializer_list<std::tuple<const char*, const char*, bool*>>{
           {"Marker3DFlatCB", "3D-Markers Drawn as 2D", &Marker3DFlat},
           {"Marker3DInFrontCB", "3D-Markers Always In Front", &Marker3DInFront},
           {"Marker3DTransparentCB", "3D-Markers Transparent", &Marker3DTransparent}})
    column->addWidget(
        BoundCheck(dialog, group, name, QLatin1String(caption), *value, OptionsRedraw));
  layout->addWidget(group);
}

void BuildColourSchemes(TQXOptions& dialog, QWidget* parent, QVBoxLayout* layout)
{
  auto* group =
      Named(new QGroupBox(QStringLiteral("Measurement formatting"), parent), "MeasFormatGB");
  auto* column = new QVBoxLayout(group);
  auto* mode =
      new TRadioGroup(group, "VarViewRG", QStringLiteral("Show deviation from normal using:"),
                      {"Colours", "Asterisks (***)", "Both"});
  // The stored mode is the radio index: 0 for colours, 1 for asterisks, 2 for both.
  dialog.OnFill([mode] { mode->SetItemIndex(DeviationDisplayMode); });
  mode->clicked = [mode] {
    DeviationDisplayMode = mode->ItemIndex();
    // Asterisks alone grade nothing: the legends show one colour.
    OptionsHost().UpdateBitmapsForDevColors();
    OptionsRedraw();
  };
  column->addWidget(mode);
  auto* palette = Named(new QLabel(group), "ColorPalettePB");
  auto* button =
      Named(new QPushButton(QStringLiteral("Select &Colour Scheme"), group), "PaletteBut");
  // The main window's warning picture.
  auto* warning = Named(new QLabel(group), "VarDevWarningIm");
  warning->setPixmap(
      QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
  warning->setToolTip(QStringLiteral("May not be safe for colour-impaired users"));
  auto* row = new QHBoxLayout;
  row->addWidget(button);
  row->addWidget(palette, 1);
  row->addWidget(warning);
  column->addLayout(row);
  layout->addWidget(group);

  auto showScheme = [palette, warning] {
    palette->setPixmap(PalettePicture(16));
    // Schemes 1 and 2 are the ones without a warning. The same split is written out again where
    // the menu actions are connected and where their pictures are made, so all three places must
    // change together.
    warning->setVisible(DeviationColorScheme != 1 && DeviationColorScheme != 2);
  };
  dialog.OnFill(showScheme);

  auto* menu = Named(new QMenu(button), "MenuColPalettes");
  // Shared by choosing a scheme and editing a custom colour. The new values must be stored before
  // it runs, since all three steps read the globals.
  auto schemesChanged = [showScheme] {
    OptionsHost().UpdateBitmapsForDevColors();
    OptionsRedraw();
    showScheme();
  };
  // The warning only informs: it has just a Close button, and the scheme, already stored, takes
  // effect once the message is closed.
  auto chooseScheme = [button, schemesChanged](int scheme, bool unsafe) {
    DeviationColorScheme = scheme;
    if (unsafe)
      ShowTaskMessage(button->window(),
                      QStringLiteral("This selection may not be safe for colour-impaired users"),
                      QStringLiteral("Consider the green-magenta or blue-red schemes instead"),
                      tdiWarning, tcbClose);
    schemesChanged();
  };
  menu->addSection(QStringLiteral("Colour-coding Schemes (-3 to +3 SD)"));
  const auto schemeName = [](int scheme) {
    return QString::fromStdString(DeviationSchemeNames[static_cast<size_t>(scheme)]);
  };
  QAction* custom = menu->addAction(schemeName(0));
  custom->setObjectName(QStringLiteral("MenuCustom"));
  QObject::connect(custom, &QAction::triggered, custom, [chooseScheme] { chooseScheme(0, true); });
  QMenu* customColours = menu->addMenu(QStringLiteral("Change Custom Scheme Colours"));
  customColours->setObjectName(QStringLiteral("MenuCustomSub"));
  struct TBand {
    const char* name;
    const char* caption;
    int tag;
  };
  // Tags give the band in standard deviations, from +3 down to -3, and 4 stands for no normative
  // data. The menu order is thus the reverse of the colour table's order.
  for (const TBand& band :
       {TBand{"MenuColS1", "> +3 St. Dev.", 3}, TBand{"MenuColS2", "> +2 St. Dev.", 2},
        TBand{"MenuColS3", "> +1 St. Dev.", 1}, TBand{"MenuColS4", "Within 1 St. Dev.", 0},
        TBand{"MenuColS5", "< -1 St. Dev.", -1}, TBand{"MenuColS6", "< -2 St. Dev.", -2},
        TBand{"MenuColS7", "< -3 St. Dev.", -3}, TBand{"MenuColS8", "No Normative Data", 4}}) {
    if (band.tag == 4) customColours->addSeparator();
    QAction* item = customColours->addAction(QLatin1String(band.caption));
    item->setObjectName(QLatin1String(band.name));
    // Shifts the tags to table indices: -3 becomes 0, 0 becomes 3, 3 becomes 6 and 4 becomes 7,
    // the swatch that SchemeMenuPicture sets apart.
    const size_t entry = static_cast<size_t>(band.tag + 3);
    QObject::connect(item, &QAction::triggered, item, [button, entry, schemesChanged] {
      // The picker works on a copy, so a cancelled choice leaves the table as it was. Entries are
      // always changed in scheme 0, even while another scheme is in use, and the scheme in use
      // doesn't change.
      TColor colour = DeviationColors[0][entry];
      if (!OptionsDialogs().PickColour || !OptionsDialogs().PickColour(button->window(), colour))
        return;
      // Keeps the low 24 bits, the three colour components, and clears the top byte.
      DeviationColors[0][entry] = colour & 0xFFFFFF;
      schemesChanged();
    });
  }
  menu->addSection(QStringLiteral("Built-In"));
  for (int scheme = 1; scheme <= 3; ++scheme) {
    QAction* item = menu->addAction(schemeName(scheme));
    item->setObjectName(QStringLiteral("MenuPalette%1").arg(scheme));
    QObject::connect(item, &QAction::triggered, item,
                     [chooseScheme, scheme] { chooseScheme(scheme, scheme == 3); });
  }
  // The pictures are made at each opening, because the scheme in use and the custom colours may
  // have changed since the last one.
  QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] {
    for (QAction* action : menu->actions()) {
      const QString name = action->objectName();
      // The scheme number is read from the object name: "MenuPalette2" gives 2. Only the last
      // character is used, which limits this naming to one digit. Section titles and the submenu's
      // entry match neither name, get -1 and stay without a picture.
      const int scheme = name == QLatin1String("MenuCustom")             ? 0
                         : name.startsWith(QLatin1String("MenuPalette")) ? name.right(1).toInt()
                                                                         : -1;
      if (scheme >= 0)
        action->setIcon(SchemeMenuPicture(scheme, scheme == DeviationColorScheme,
                                          scheme == 0 || scheme == 3));
    }
  });
  // Menu icons are otherwise limited to the style's small icon size, which would shrink the wide
  // scheme pictures.
  menu->setStyleSheet(QStringLiteral("QMenu { icon-size: %1px; }").arg(SchemeIconWidth));
  QObject::connect(button, &QPushButton::clicked, button, [button, menu] {
    PopupGuardedMenu(OptionsHost().PopupGuard(), *menu, *button);
  });
}

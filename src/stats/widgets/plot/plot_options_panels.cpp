// "Plot Options": the colour panels, the line widths, the keyframe markers, the marker
// sizes' arrows and the colour map of colouring by X.

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "framework/graphics/colour_conversions.h"
#include "framework/program/program_folders.h"
#include "framework/widgets/color_choice.h"
#include "framework/widgets/color_dialog.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/task_message.h"
#include "image/widgets/colour_map_list.h"
#include "image/widgets/paint_box.h"
#include "platform/bitmap.h"
#include "stats/plot/plot_settings.h"
#include "stats/widgets/plot/plot_options_form.h"

namespace {

// Place in the list of included maps that FillColorMaps takes the starting name from, used only
// while the settings name no map yet.
constexpr int kStartColorMap = 7;

// Settings to panel direction. PlotColorOf is the way back, and the load and store methods below
// use the two as a pair for each colour setting.
uint32_t PanelColor(const TPlotColor& c)
{
  return uint32_t(RGBTripleToColor(c));
}

// Panel to settings direction. The result is a red, green and blue triple, so the panel's alpha
// has no place in the settings.
TPlotColor PlotColorOf(const TColorPanel* panel)
{
  return ColorToRGBTriple(TColor(panel->Color()));
}

// Marker shape `type` (MarkerTypeNames) in the colour, centred in a 15 x 15 picture.
QIcon MarkerIcon(int type, const QColor& colour)
{
  // The odd side gives a true centre pixel: c is 7 and l is 5, so the shapes run from 2 to 12 and
  // leave a two-pixel margin on each side.
  constexpr int kSide = 15;
  QPixmap picture(kSide, kSide);
  picture.fill(Qt::transparent);
  QPainter canvas(&picture);
  canvas.setPen(colour);
  canvas.setBrush(colour);
  const int c = kSide / 2, l = kSide / 2 - 2;
  switch (type) {
    case 0:
      canvas.drawLine(c, c - l, c, c + l);
      canvas.drawLine(c - l, c, c + l, c);
      break;
    case 1: canvas.drawRect(c - l, c - l, 2 * l, 2 * l); break;
    case 2: canvas.drawEllipse(c - l, c - l, 2 * l, 2 * l); break;
    case 3: canvas.drawPolygon(QPolygon({QPoint(c, c - l), QPoint(c + l, c), QPoint(c, c + l), QPoint(c - l, c)})); break;
    case 4: canvas.drawPolygon(QPolygon({QPoint(c, c - l), QPoint(c + l, c + l), QPoint(c - l, c + l)})); break;
    case 5: canvas.drawPolygon(QPolygon({QPoint(c, c + l), QPoint(c + l, c - l), QPoint(c - l, c - l)})); break;
    // Types without a case of their own get a small dot: with c = 7 and l = 5 the circle starts at
    // 5 and is 5 wide, half the size of the circle in case 2.
    default: canvas.drawEllipse(c - l / 2, c - l / 2, l, l); break;
  }
  return QIcon(picture);
}

// The panel keeps red in the lowest byte and blue in the third, the reverse of QRgb, so the bytes
// are taken apart one by one. For example 0x000080FF gives red 255, green 128, blue 0.
QColor QColorOf(const TColorPanel* panel)
{
  const uint32_t c = panel->Color();
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

void SelectWidth(QComboBox* box, int32_t width)
{
  // A width that is not in the list, such as 9, makes findText return -1, which leaves the box
  // with no choice. WidthOf then reads an empty text and returns its fallback, so the stored width
  // survives until the user picks another.
  box->setCurrentIndex(box->findText(QString::number(width)));
}

int32_t WidthOf(const QComboBox* box, int32_t fallback)
{
  bool ok = false;
  const int32_t width = box->currentText().toInt(&ok);
  return ok ? width : fallback;
}

}  // namespace

TColorPanel* TPCAPlotOptionsForm::NewColorPanel(const QString& name, const QString& hint,
                                                QWidget* parent)
{
  auto* panel = Named(new TColorPanel(parent), name.toUtf8().constData());
  panel->setFixedSize(24, 18);
  SetControlHint(panel, hint);
  // One handler serves all panels. The lambda hands over the panel itself, which ColorPanelClick
  // needs to know where the new colour goes.
  panel->OnClick = [this, panel] { ColorPanelClick(panel); };
  return panel;
}

QComboBox* TPCAPlotOptionsForm::NewWidthCombo(const QString& name, QWidget* parent)
{
  auto* box = Named(new QComboBox(parent), name.toUtf8().constData());
  // The list is filled before the signal is connected. Adding the first item changes the current
  // index from -1 to 0, which would otherwise call StoreWidths while other width lists may not
  // exist yet.
  for (int w = 1; w <= 8; ++w) box->addItem(QString::number(w));
  connect(box, &QComboBox::currentIndexChanged, this, [this] { StoreWidths(); });
  return box;
}

void TPCAPlotOptionsForm::BuildKeyframesTab(QTabWidget* tabs)
{
  auto* page = new QWidget(tabs);
  page->setObjectName("KeyframesTab");
  auto* layout = new QVBoxLayout(page);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  QStringList markers;
  for (const char* m : MarkerTypeNames) markers << m;
  // Builds one line of the grid. The last three parameters are references to member pointers, so
  // the row creates the controls and sets the form's fields in one go.
  const auto row = [&](int r, const char* caption, const char* shape, const char* colour,
                       const char* visible, const char* hint, QComboBox*& shapeBox,
                       TColorPanel*& panel, QCheckBox*& show) {
    grid->addWidget(new QLabel(caption, page), r, 0);
    shapeBox = Named(new QComboBox(page), shape);
    shapeBox->addItems(markers);
    panel = NewColorPanel(colour, "Colour|Click here to change the marker colour.", page);
    show = Named(new QCheckBox("Visible", page), visible);
    SetControlHint(show, hint);
    grid->addWidget(shapeBox, r, 1);
    grid->addWidget(panel, r, 2);
    grid->addWidget(show, r, 3);
    // Connected after addItems for the same reason as in NewWidthCombo: StoreFrames reads the
    // controls of both rows, the radio buttons and the slider, which are not all built at this
    // point.
    connect(shapeBox, &QComboBox::currentIndexChanged, this, [this] { StoreFrames(); });
    connect(show, &QCheckBox::clicked, this, [this] { StoreFrames(); });
  };
  row(0, "Keyframes:", "KeyframeShapeCB", "KeyframeColorP", "KeyframeVisibleCB",
      "Visible|Set visibility of keyframes.", KeyframeShapeCB, KeyframeColorP, KeyframeVisibleCB);
  row(1, "Current frame:", "CurrentShapeCB", "CurrentColorP", "CurrentVisibleCB",
      "Visible|Set visibility of the frame position in movie.", CurrentShapeCB, CurrentColorP,
      CurrentVisibleCB);
  auto* box = Named(new QGroupBox("Markers", page), "Markers2D3DRG");
  auto* radios = new QHBoxLayout(box);
  Markers2D3DRG = new QButtonGroup(box);
  for (int i = 0; i < 2; ++i) {
    auto* b = Named(new QRadioButton(i == 0 ? "2D" : "3D", box),
                    i == 0 ? "Markers2D3DRG0" : "Markers2D3DRG1");
    // The button id carries the meaning: 0 is flat and 1 is solid. LoadPanelsAndWidths and
    // StoreFrames both depend on these ids.
    Markers2D3DRG->addButton(b, i);
    radios->addWidget(b);
  }
  layout->addWidget(box);
  auto* sizeRow = new QHBoxLayout;
  layout->addLayout(sizeRow);
  sizeRow->addWidget(new QLabel("Marker size:", page));
  MarkerSizeTB = Named(new QSlider(Qt::Horizontal, page), "MarkerSizeTB");
  // Setting the range lifts the slider's value from 0 to 2 and signals it, so this has to stay
  // ahead of the valueChanged connection below.
  MarkerSizeTB->setRange(2, 50);
  MarkerSizeTB->setPageStep(5);
  MarkerSizeTB->setTickInterval(5);
  MarkerSizeTB->setTickPosition(QSlider::TicksBelow);
  sizeRow->addWidget(MarkerSizeTB);
  MarkerOutlineCB = Named(new QCheckBox("Outlines", page), "MarkerOutlineCB");
  layout->addWidget(MarkerOutlineCB);
  layout->addStretch();
  connect(Markers2D3DRG, &QButtonGroup::idClicked, this, [this] { StoreFrames(); });
  connect(MarkerSizeTB, &QSlider::valueChanged, this, [this] { StoreFrames(); });
  connect(MarkerOutlineCB, &QCheckBox::clicked, this, [this] { StoreFrames(); });
  tabs->addTab(page, "Keyframes");
}

// Expects plotOptionsLoading to be set by the caller. The shape lists, the slider and the width
// lists also signal when code changes them. Without the flag the first change would run
// StoreFrames or StoreWidths, and these would overwrite settings not yet read here with the old
// contents of the controls.
void TPCAPlotOptionsForm::LoadPanelsAndWidths()
{
  const TPlotSettings& s = PlotSettings();
  for (int g = 0; g < 10; ++g) {
    Panel[g]->SetColor(PanelColor(s.groupColor[g]));
    PanelLine[g]->SetColor(PanelColor(s.groupLineColor[g]));
    // The scroll bar's signals are held back, so the clamped position does not reach its
    // listeners. A group size of 60 puts the bar at 50 while the setting stays 60.
    const QSignalBlocker block(GSizeUD[g]);
    GSizeUD[g]->setValue(std::clamp(s.groupSize[g], 2, 50));
  }
  KeyframeShapeCB->setCurrentIndex(s.keyframeMarker);
  KeyframeColorP->SetColor(PanelColor(s.keyframeColor));
  KeyframeVisibleCB->setChecked(s.keyframesVisible);
  CurrentShapeCB->setCurrentIndex(s.currentMarker);
  CurrentColorP->SetColor(PanelColor(s.currentColor));
  CurrentVisibleCB->setChecked(s.currentVisible);
  if (QAbstractButton* b = Markers2D3DRG->button(s.frameMarkersFlat ? 0 : 1)) b->setChecked(true);
  MarkerSizeTB->setValue(s.frameMarkerSize);
  MarkerOutlineCB->setChecked(s.frameMarkerOutline);
  AxesLineColorP->SetColor(PanelColor(s.axesColor));
  for (int i = 0; i < 3; ++i) {
    PanelBackPlaneColor[i]->SetColor(PanelColor(s.backPlaneColor[i]));
    PanelBackPlaneOutlineColor[i]->SetColor(PanelColor(s.gridColor[i]));
  }
  PanelDropLineColor->SetColor(PanelColor(s.dropLineColor));
  PanelCSLineColor->SetColor(PanelColor(s.sizeAxisColor));
  ConnectGrLineColor->SetColor(PanelColor(s.connectColor));
  SelectWidth(AxesLineWidthCB, s.axesLineWidth);
  SelectWidth(GridLineWidthCB, s.gridLineWidth);
  SelectWidth(DropLineWidthCB, s.dropLineWidth);
  SelectWidth(RegLineWidthCB, s.statLineWidth);
  SelectWidth(LineWidthCB, s.sizeAxisLineWidth);
  SelectWidth(ConnectGrLineWidthCB, s.connectLineWidth);
  // Has to follow the SetColor calls, as the icons are painted in the colours the panels hold now.
  DrawMarkerItems();
}

void TPCAPlotOptionsForm::ColorPanelClick(TColorPanel* panel)
{
  // A cancelled choice ends here, with panel, icons and settings unchanged.
  if (!PickPanelColor(panel)) return;
  // A completely transparent choice is taken all the same, with a warning at the panel.
  if (SharedColorDialog->currentColor().alpha() == 0) WarnOfTransparentColour(panel, 2);
  DrawMarkerItems();
  StoreColors();
}

// Can be run again at any time, since it replaces icon, tooltip and text of each item. As the
// texts end up empty, a shape is known only by its index, which must match the order of
// MarkerTypeNames; the name remains as the tooltip.
void TPCAPlotOptionsForm::DrawMarkerItems()
{
  const auto draw = [](QComboBox* box, const TColorPanel* panel) {
    box->setIconSize(QSize(15, 15));
    for (int i = 0; i < box->count(); ++i) {
      box->setItemIcon(i, MarkerIcon(i, QColorOf(panel)));
      box->setItemData(i, QString::fromLatin1(MarkerTypeNames[size_t(i)]), Qt::ToolTipRole);
      box->setItemText(i, QString());
    }
  };
  for (int g = 0; g < 10; ++g) draw(MarkerCB[g], Panel[g]);
  draw(KeyframeShapeCB, KeyframeColorP);
  draw(CurrentShapeCB, CurrentColorP);
}

// Copies every panel, not just the clicked one, so all panels must have been loaded from the
// settings before the first call.
void TPCAPlotOptionsForm::StoreColors()
{
  TPlotSettings& s = PlotSettings();
  s.connectColor = PlotColorOf(ConnectGrLineColor);
  s.sizeAxisColor = PlotColorOf(PanelCSLineColor);
  s.dropLineColor = PlotColorOf(PanelDropLineColor);
  for (int i = 0; i < 3; ++i) {
    s.backPlaneColor[i] = PlotColorOf(PanelBackPlaneColor[i]);
    s.gridColor[i] = PlotColorOf(PanelBackPlaneOutlineColor[i]);
  }
  s.axesColor = PlotColorOf(AxesLineColorP);
  s.keyframeColor = PlotColorOf(KeyframeColorP);
  s.currentColor = PlotColorOf(CurrentColorP);
  for (int g = 0; g < 10; ++g) {
    s.groupColor[g] = PlotColorOf(Panel[g]);
    s.groupLineColor[g] = PlotColorOf(PanelLine[g]);
  }
  Changed(false);
}

void TPCAPlotOptionsForm::StoreWidths()
{
  if (plotOptionsLoading) return;
  TPlotSettings& s = PlotSettings();
  s.axesLineWidth = WidthOf(AxesLineWidthCB, s.axesLineWidth);
  s.gridLineWidth = WidthOf(GridLineWidthCB, s.gridLineWidth);
  s.dropLineWidth = WidthOf(DropLineWidthCB, s.dropLineWidth);
  s.statLineWidth = WidthOf(RegLineWidthCB, s.statLineWidth);
  s.sizeAxisLineWidth = WidthOf(LineWidthCB, s.sizeAxisLineWidth);
  s.connectLineWidth = WidthOf(ConnectGrLineWidthCB, s.connectLineWidth);
  Changed(false);
}

void TPCAPlotOptionsForm::StoreFrames()
{
  if (plotOptionsLoading) return;
  TPlotSettings& s = PlotSettings();
  // With no current item the index is -1, which would turn into 255 in a uint8_t, so it is raised
  // to the first shape.
  s.keyframeMarker = static_cast<uint8_t>(std::max(0, KeyframeShapeCB->currentIndex()));
  s.currentMarker = static_cast<uint8_t>(std::max(0, CurrentShapeCB->currentIndex()));
  s.keyframesVisible = KeyframeVisibleCB->isChecked();
  s.currentVisible = CurrentVisibleCB->isChecked();
  s.frameMarkersFlat = Markers2D3DRG->checkedId() == 0;
  s.frameMarkerSize = MarkerSizeTB->value();
  s.frameMarkerOutline = MarkerOutlineCB->isChecked();
  Changed(false);
}

void TPCAPlotOptionsForm::TakeSizes()
{
  TPlotSettings& s = PlotSettings();
  for (int g = 0; g < 10; ++g) {
    bool ok = false;
    const int size = GSize[g]->text().toInt(&ok);
    // Text that is not a whole number, such as an empty field or "1x", leaves that group's size as
    // it was; the other groups are still taken.
    if (ok) s.groupSize[g] = size;
  }
  Changed(false);
}

void TPCAPlotOptionsForm::FillColorMaps()
{
  TPlotSettings& s = PlotSettings();
  if (s.colorMapName.empty()) s.colorMapName = IncludedColorMapName(kStartColorMap);
  LUTComboBox->Fill();
  {
    // Keeps the selection from triggering a map change by signal. The direct call below then runs
    // exactly once, even if the index stays the same.
    const QSignalBlocker block(LUTComboBox);
    // A stored name that is no longer in the list gives -1 and falls back to the first entry,
    // whose name ColorMapChange then writes to the settings.
    LUTComboBox->setCurrentIndex(std::max(
        0, LUTComboBox->findText(QString::fromStdString(s.colorMapName),
                                 Qt::MatchExactly | Qt::MatchCaseSensitive)));
  }
  ColorMapChange();
}

void TPCAPlotOptionsForm::ColorMapChange()
{
  // An empty list has no current entry; map and name in the settings are then kept.
  if (LUTComboBox->currentIndex() < 0) return;
  TPlotSettings& s = PlotSettings();
  // A colour-map file that cannot be read leaves the plot's map as it was.
  LUTComboBox->ReadChosenMap(s.colorMap);
  s.colorMapName = LUTComboBox->currentText().toStdString();
  Changed(false);
}

void TPCAPlotOptionsForm::FlipColorMap()
{
  TPlotSettings& s = PlotSettings();
  // Reverses only the colours in the settings. The name stays the same, so reading the map again
  // through ColorMapChange brings back the unflipped order.
  std::reverse(s.colorMap.begin(), s.colorMap.end());
  Changed(false);
}

void TPCAPlotOptionsForm::SaveColorMap()
{
  QFileDialog dialog(this, "Save colour map", QString::fromStdString(ImagePath),
                     "PNG files (*.png);;JPEG files (*.jpg *.jpeg);;Bitmap files (*.bmp)");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix("png");
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString file = dialog.selectedFiles().first();
  // The file name's suffix decides the format, not the filter picked in the dialog. A name typed
  // without one gets png from the default suffix.
  const QString ext = QFileInfo(file).suffix().toLower();
  ImageSaveOptions options;
  ImageFileFormat format = ImageFileFormat::PNG;
  if (ext == "bmp") {
    format = ImageFileFormat::BMP;
    options.keepAlpha = false;
  } else if (ext == "jpg" || ext == "jpeg") {
    format = ImageFileFormat::JPEG;
    options.jpegQuality = 100;
    options.keepAlpha = false;
  } else if (ext != "png") {
    // Any other suffix, such as tif, ends here with nothing written.
    return;
  }
  const TWaitCursor wait;
  // One pixel per map entry: column k holds colour k, as it stands in the settings, including a
  // flip.
  Bitmap bar(256, 1);
  const TPlotColorMap& map = PlotSettings().colorMap;
  for (int k = 0; k < 256; ++k)
    bar.SetPixel(k, 0, 0xFF000000u | uint32_t(map[k].rgbtRed) << 16 |
                           uint32_t(map[k].rgbtGreen) << 8 | map[k].rgbtBlue);
  try {
    bar.SaveToFile(file.toStdString(), format, options);
  } catch (const std::exception& e) {
    ShowTaskMessage(this, "Plot Options",
                    "File error writing to " + file + "\n" + QString::fromUtf8(e.what()), tdiError,
                    tcbOk);
  }
}

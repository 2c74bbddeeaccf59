// The slice page's path and rendering controls: position along the path, thickness and
// plane offsets; the Edit Path tool with its control-point counts; the rendering switches
// and the measure and drawing menus of the sections.

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/panels/slice_page.h"
#include "document/patient/rad_dirty.h"
#include "framework/text/format_settings.h"
#include "framework/widgets/control_helpers.h"
#include "render/shapes2d/shape_canvas.h"
#include "volume/slices/vol_slice.h"

namespace {

// Steps of the position slider over the whole path. The slice stores the position as a fraction,
// so 0.37 is step 37. SlicePathPositionTBChange divides by the same constant that FillPath
// multiplies by, so a change here must suit both.
constexpr int PositionMax = 100;
// Offsets are stored as fractions from -1 to 1 and shown as -100 to 100: slider value -25 is
// offset -0.25.
constexpr int OffsetMax = 100;

QString QText(const std::string& text)
{
  return QString::fromStdString(text);
}

// The range is set before the caller connects valueChanged, so building a slider runs no handler.
// A new slider starts at 0, which lies inside each range used below.
QSlider* Slider(QWidget* parent, const char* name, int low, int high)
{
  auto* slider = Named(new QSlider(Qt::Horizontal, parent), name);
  slider->setRange(low, high);
  return slider;
}

QToolButton* Switch(QWidget* parent, const char* name, const QString& caption)
{
  auto* button = Named(new QToolButton(parent), name);
  button->setText(caption);
  button->setCheckable(true);
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  return button;
}

// InstantPopup opens the menu on the press itself, so the button needs no click handler; the work
// is in the menu's actions.
QToolButton* PathMenuButton(QWidget* parent, const char* name, const QString& caption, QMenu* menu)
{
  auto* button = Named(new QToolButton(parent), name);
  button->setText(caption);
  button->setMenu(menu);
  button->setPopupMode(QToolButton::InstantPopup);
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  return button;
}

QAction* MenuItem(QMenu* menu, const char* name, const QString& caption)
{
  QAction* item = menu->addAction(caption);
  item->setObjectName(QString::fromLatin1(name));
  return item;
}

}  // namespace

void TSlicePage::BuildPathControls(QVBoxLayout* layout)
{
  RadAuxSliceSizeLbl = Named(new QLabel(this), "RadAuxSliceSizeLbl");
  layout->addWidget(RadAuxSliceSizeLbl);

  auto* position = new QGridLayout;
  position->addWidget(new QLabel(QStringLiteral("Position:"), this), 0, 0);
  SlicePathPositionTB = Slider(this, "SlicePathPositionTB", 0, PositionMax);
  position->addWidget(SlicePathPositionTB, 0, 1, 1, 3);
  SlicePathPosSetEd = Named(new QLineEdit(this), "SlicePathPosSetEd");
  SlicePathPosmmEd = Named(new QLineEdit(this), "SlicePathPosmmEd");
  position->addWidget(SlicePathPosSetEd, 1, 0);
  position->addWidget(new QLabel(QStringLiteral("%"), this), 1, 1);
  position->addWidget(SlicePathPosmmEd, 1, 2);
  position->addWidget(new QLabel(QStringLiteral("mm"), this), 1, 3);
  position->addWidget(new QLabel(QStringLiteral("Path length (mm):"), this), 2, 0, 1, 2);
  SlicePathLengthLbl = Named(new QLabel(this), "SlicePathLengthLbl");
  position->addWidget(SlicePathLengthLbl, 2, 2, 1, 2);
  layout->addLayout(position);

  SliceThicknessLbl = Named(new QLabel(this), "SliceThicknessLbl");
  layout->addWidget(SliceThicknessLbl);
  SliceThicknessTB = Slider(this, "SliceThicknessTB", 0, 50);
  layout->addWidget(SliceThicknessTB);

  auto* offsets = new QGridLayout;
  const char* const names[3] = {"SlicePlaneXTB", "SlicePlaneYTB", "SlicePlaneZTB"};
  const char* const axes[3] = {"X offset", "Y offset", "Z offset"};
  for (int tag = 0; tag < 3; ++tag) {
    offsets->addWidget(new QLabel(QString::fromLatin1(axes[tag]), this), tag, 0);
    SlicePlaneTB[tag] = Slider(this, names[tag], -OffsetMax, OffsetMax);
    offsets->addWidget(SlicePlaneTB[tag], tag, 1);
    // The tag is captured by value because the lambda runs long after the loop variable is gone.
    connect(SlicePlaneTB[tag], &QSlider::valueChanged, this,
            [this, tag] { SlicePlaneTBChange(tag); });
  }
  layout->addLayout(offsets);

  auto* points = new QGridLayout;
  EditSlicePathBut = Named(new QToolButton(this), "EditSlicePathBut");
  EditSlicePathBut->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  points->addWidget(EditSlicePathBut, 0, 0, 1, 2);
  points->addWidget(new QLabel(QStringLiteral("Points:"), this), 1, 0);
  SlicePathPtsNumUD = Named(new QSpinBox(this), "SlicePathPtsNumUD");
  // Raising the minimum to 2 moves a new spin box from 0 to 2. The signal is connected only at the
  // end of this method, so that step does not redistribute a slice's points.
  SlicePathPtsNumUD->setRange(2, 20);
  points->addWidget(SlicePathPtsNumUD, 1, 1);
  points->addWidget(new QLabel(QStringLiteral("Set Point:"), this), 2, 0);
  SlicePathPtsSetUD = Named(new QSpinBox(this), "SlicePathPtsSetUD");
  // Starting range for the smallest path of two points; FillPath moves the maximum to the slice's
  // real count.
  SlicePathPtsSetUD->setRange(1, 2);
  // Stepping past the last point returns to the first: with 5 points, up from 5 gives 1 and down
  // from 1 gives 5.
  SlicePathPtsSetUD->setWrapping(true);
  points->addWidget(SlicePathPtsSetUD, 2, 1);
  layout->addLayout(points);

  connect(SlicePathPositionTB, &QSlider::valueChanged, this,
          &TSlicePage::SlicePathPositionTBChange);
  connect(SliceThicknessTB, &QSlider::valueChanged, this, &TSlicePage::SliceThicknessTBChange);
  // The two fields act on Enter only, so a half-typed number never moves the slice. The flag tells
  // the shared handler which unit was typed.
  connect(SlicePathPosSetEd, &QLineEdit::returnPressed, this,
          [this] { SlicePathPosEdEnter(true); });
  connect(SlicePathPosmmEd, &QLineEdit::returnPressed, this,
          [this] { SlicePathPosEdEnter(false); });
  connect(SlicePathPtsNumUD, &QSpinBox::valueChanged, this, &TSlicePage::SlicePathPtsNumUDClick);
  connect(SlicePathPtsSetUD, &QSpinBox::valueChanged, this, &TSlicePage::SlicePathPtsSetUDChange);
}

void TSlicePage::BuildRenderControls(QVBoxLayout* layout)
{
  auto* render = new QGridLayout;
  SliceRenderObjectColBut =
      Switch(this, "SliceRenderObjectColBut", QStringLiteral("Object Colours"));
  SliceRenderBlendBut = Switch(this, "SliceRenderBlendBut", QStringLiteral("Blend Maximum"));
  SliceRenderObjectAreaBut = Switch(this, "SliceRenderObjectAreaBut", QStringLiteral("Label Area"));
  SliceRenderObjectSectionsBut =
      Switch(this, "SliceRenderObjectSectionsBut", QStringLiteral("Show Sections"));
  QToolButton* const switches[4] = {SliceRenderObjectColBut, SliceRenderBlendBut,
                                    SliceRenderObjectAreaBut, SliceRenderObjectSectionsBut};
  for (int i = 0; i < 4; ++i) {
    // Two switches to a row: index 3 lands in row 1, column 1. Row 2 is left for the two menu
    // buttons.
    render->addWidget(switches[i], i / 2, i % 2);
    QToolButton* button = switches[i];
    // The clicked signal comes from the user and not from setChecked, so FillPath can set these
    // switches without running SliceRenderButClick. The menu actions below use triggered for the
    // same effect.
    connect(button, &QToolButton::clicked, this, [this, button] { SliceRenderButClick(button); });
  }

  PopupMenuSliceMeasure = Named(new QMenu(this), "PopupMenuSliceMeasure");
  PopupMenuSliceMeasure->addSection(QStringLiteral("Measurements"));
  // An action group is exclusive by default, so checking one measure clears the others. The copy
  // item stays outside the group because it is a command, not a choice.
  auto* measures = new QActionGroup(PopupMenuSliceMeasure);
  const char* const names[3] = {"PopSliceMeasureArea", "PopSliceMeasurePerimeter",
                                "PopSliceMeasureRatio"};
  const char* const captions[3] = {"Area", "Perimeter", "Perimeter per Unit Area"};
  for (int tag = 0; tag < 3; ++tag) {
    PopSliceMeasure[tag] =
        MenuItem(PopupMenuSliceMeasure, names[tag], QString::fromLatin1(captions[tag]));
    PopSliceMeasure[tag]->setCheckable(true);
    measures->addAction(PopSliceMeasure[tag]);
    connect(PopSliceMeasure[tag], &QAction::triggered, this,
            [this, tag] { PopSliceMeasureClick(tag); });
  }
  // The item is hidden but keeps its place in the array, so tag 2 stays a valid index when a slice
  // holds that measure.
  PopSliceMeasure[2]->setVisible(false);
  PopupMenuSliceMeasure->addSeparator();
  PopSliceMeasureCopy =
      MenuItem(PopupMenuSliceMeasure, "PopSliceMeasureCopy", QStringLiteral("Copy to Clipboard"));
  connect(PopSliceMeasureCopy, &QAction::triggered, this, &TSlicePage::PopSliceMeasureCopyClick);
  SliceMeasureMenuBut = PathMenuButton(this, "SliceMeasureMenuBut",
                                   QStringLiteral("Measurements \u25BE"), PopupMenuSliceMeasure);

  PopupMenuSliceDraw = Named(new QMenu(this), "PopupMenuSliceDraw");
  MenuSliceDrawMin =
      MenuItem(PopupMenuSliceDraw, "MenuSliceDrawMin", QStringLiteral("Minimum Section"));
  MenuSliceDrawMin->setCheckable(true);
  connect(MenuSliceDrawMin, &QAction::triggered, this, &TSlicePage::MenuSliceDrawMinClick);
  SliceDrawMenuBut =
      PathMenuButton(this, "SliceDrawMenuBut", QStringLiteral("Draw \u25BE"), PopupMenuSliceDraw);
  render->addWidget(SliceMeasureMenuBut, 2, 0);
  render->addWidget(SliceDrawMenuBut, 2, 1);
  layout->addLayout(render);
}

// Call this after BuildPathControls, which creates the button. As its default action, the action
// gives the button its text, icon and checked state. The kept pointer lets FillPath see whether
// editing is on; until it is set, the point controls stay disabled.
void TSlicePage::PlaceEditPathAction(QAction* editPath)
{
  editPath_ = editPath;
  EditSlicePathBut->setDefaultAction(editPath);
}

// Copies the slice's state into the controls. For sliders and spin boxes, setValue emits
// valueChanged when the value differs, so their handlers can be entered from here as well as by
// the user; each of them first asks EditedSlice and does nothing when that gives null.
void TSlicePage::FillPath(TVolSlice& slice)
{
  // SlicePathPosEdEnter parses with these same settings, so the decimal separator shown here is
  // the one accepted when the text is entered again.
  const TFormatSettings locale = DefaultLocaleFormatSettings();
  const auto format = [&locale](const char* pattern, std::initializer_list<TFormatArg> args) {
    return QText(Format(pattern, args, locale));
  };
  // As a double it keeps the divisions below in floating point, so fractions of a millimetre
  // survive even where a length is a whole number of units.
  const auto perMM = double(UnitsPerMillimetre);
  RadAuxSliceSizeLbl->setText(format("Pixels: %d x %d", {slice.width, slice.height}));
  // The slider shows the nearest whole step while the fields keep the finer value: 0.376 gives
  // step 38 beside the text 37.6.
  SlicePathPositionTB->setValue(int(std::lround(slice.pathPosition * PositionMax)));
  SlicePathPosSetEd->setText(format("%.1f", {slice.pathPosition * 100.0}));
  // Distance from the start of the path: a quarter of the way along a path of 80 mm reads 20.00.
  SlicePathPosmmEd->setText(format("%.2f", {slice.pathLength * slice.pathPosition / perMM}));
  SlicePathLengthLbl->setText(format("%.1f", {slice.pathLength / perMM}));
  // Thickness is a whole number of pixels. The label multiplies it by the pixel size on each axis,
  // so uneven pixels give three different lengths.
  SliceThicknessTB->setValue(slice.sliceThickness);
  SliceThicknessLbl->setText(format("Thickness: (%.1f x %.1f x %.1f mm)",
                                    {slice.sliceThickness * slice.pixelDims[0] / perMM,
                                     slice.sliceThickness * slice.pixelDims[1] / perMM,
                                     slice.sliceThickness * slice.pixelDims[2] / perMM}));
  for (int tag = 0; tag < 3; ++tag)
    SlicePlaneTB[tag]->setValue(int(std::lround(slice.sliceOffsets[size_t(tag)] * OffsetMax)));
  const bool editing = editPath_ && editPath_->isChecked();
  const int points = int(slice.pathPts.size());
  SlicePathPtsNumUD->setValue(points);
  SlicePathPtsNumUD->setEnabled(editing);
  // The maximum goes first because setValue is held to the current range. At least 1 is kept so
  // that a slice without points still leaves a valid range and valid bounds for the clamp. With 6
  // points, a stored choice of 9 is shown as 6.
  SlicePathPtsSetUD->setMaximum(std::max(1, points));
  SlicePathPtsSetUD->setValue(std::clamp(links.SlicePathPointToSet(), 1, std::max(1, points)));
  SlicePathPtsSetUD->setEnabled(editing);
  SliceRenderObjectColBut->setChecked(slice.objectColors);
  SliceRenderBlendBut->setChecked(slice.blendingMode == tImBlend_Max);
  SliceRenderObjectAreaBut->setChecked(slice.showVolSelArea);
  SliceRenderObjectSectionsBut->setChecked(slice.showSectionsGroup);
  // The value indexes the array, so anything outside 0 to 2 is skipped and leaves the checks as
  // they were.
  if (slice.sliceSectionsMeasure >= 0 && slice.sliceSectionsMeasure < 3)
    PopSliceMeasure[slice.sliceSectionsMeasure]->setChecked(true);
  // Only the bit of value 2 belongs to this item; 2 and 3 check it, 0 and 1 do not.
  MenuSliceDrawMin->setChecked(slice.sliceSectionsDraw & 2);
}

void TSlicePage::SlicePathPositionTBChange()
{
  TVolSlice* slice = EditedSlice();
  if (!slice) return;
  // The cast comes before the division; dividing two integers would turn every step below 100 into
  // 0.
  slice->pathPosition = float(SlicePathPositionTB->value()) / PositionMax;
  slice->SetLinkDirty(true, d_SlicePathMod, "");
  links.RulerCrossingsChanged();
  links.UpdateActionsAndMenus();
  links.DrawDisplay();
}

// Stores the slider's whole number directly, with 0 allowed. Unlike the position, point count and
// offset handlers, it does not report changed ruler crossings.
void TSlicePage::SliceThicknessTBChange()
{
  TVolSlice* slice = EditedSlice();
  if (!slice) return;
  slice->sliceThickness = SliceThicknessTB->value();
  slice->SetLinkDirty(true, d_SliceThickMod, "");
  links.UpdateActionsAndMenus();
  links.DrawDisplay();
}

// Turns either unit into the stored fraction. Typing 25 percent gives 0.25, and so does typing 30
// mm on a path of 120 mm. Text that is no number or lies out of range returns early, leaving the
// slice and the typed text untouched.
void TSlicePage::SlicePathPosEdEnter(bool percent)
{
  TVolSlice* slice = EditedSlice();
  if (!slice) return;
  double typed = 0;
  const QLineEdit* edit = percent ? SlicePathPosSetEd : SlicePathPosmmEd;
  if (!TryStrToFloat(edit->text().toStdString(), typed, DefaultLocaleFormatSettings())) return;
  // Written as the accepted range, so that "NaN" (a number to the conversion) is refused.
  if (percent) {
    if (!(typed >= 0 && typed <= 100)) return;
    slice->pathPosition = float(typed / 100);
  } else {
    const auto v = float(typed * double(UnitsPerMillimetre));
    // The length test guards the division below: on a path of length 0, a typed 0 would pass the
    // range test and then be divided by zero.
    if (!(v >= 0 && v <= float(slice->pathLength)) || !(slice->pathLength > 0)) return;
    slice->pathPosition = float(v / slice->pathLength);
  }
  links.RulerCrossingsChanged();
  links.UpdateActionsAndMenus();
  links.DrawDisplay();
}

void TSlicePage::SlicePathPtsNumUDClick()
{
  TVolSlice* slice = EditedSlice();
  if (!slice) return;
  const int n = SlicePathPtsNumUD->value();
  if (n < 2 || n > 100) return;
  slice->DistributePoints(n);
  slice->SetLinkDirty(true, d_SlicePathMod, "");
  // The chosen point must exist in the new path. With point 7 chosen and the count lowered to 4,
  // the choice becomes 4 before anything is redrawn.
  if (links.SlicePathPointToSet() > n) links.SetSlicePathPointToSet(n);
  links.RulerCrossingsChanged();
  links.UpdateActionsAndMenus();
  links.DrawDisplay();
}

// The chosen point is held behind the links, not in the slice, so nothing is marked as modified
// and nothing is redrawn.
void TSlicePage::SlicePathPtsSetUDChange()
{
  if (EditedSlice()) links.SetSlicePathPointToSet(SlicePathPtsSetUD->value());
}

void TSlicePage::SlicePlaneTBChange(int tag)
{
  TVolSlice* slice = EditedSlice();
  if (!slice) return;
  // The tag picks the axis, 0 to 2 for X, Y and Z, and must match the order in which
  // BuildPathControls filled SlicePlaneTB.
  slice->sliceOffsets[size_t(tag)] = float(SlicePlaneTB[tag]->value()) / OffsetMax;
  slice->SetLinkDirty(true, d_ObjectModified, "");
  links.RulerCrossingsChanged();
  links.UpdateActionsAndMenus();
  links.DrawDisplay();
}

// One handler serves the four switches and tells them apart by pointer. By the time clicked
// arrives the button already holds its new state, so that state is copied, not inverted.
void TSlicePage::SliceRenderButClick(QToolButton* button)
{
  TVolSlice* slice = EditedSlice();
  if (!slice) return;
  const bool down = button->isChecked();
  if (button == SliceRenderBlendBut) {
    slice->blendingMode = down ? tImBlend_Max : tImBlend_Alpha;
  } else if (button == SliceRenderObjectColBut) {
    slice->objectColors = down;
  } else {
    (button == SliceRenderObjectAreaBut ? slice->showVolSelArea : slice->showSectionsGroup) = down;
    // Reached by the area and sections switches only; blending and object colours just redraw.
    slice->SetLinkDirty(true, d_ObjectModified, "");
  }
  links.DrawDisplay();
}

void TSlicePage::PopSliceMeasureClick(int tag)
{
  TVolSlice* slice = EditedSlice();
  if (!slice) return;
  // The tag is stored as it is and comes back as an array index in FillPath, so the order of the
  // menu items is part of the slice's state.
  slice->sliceSectionsMeasure = tag;
  PopSliceMeasure[tag]->setChecked(true);
  links.DrawDisplay();
}

void TSlicePage::PopSliceMeasureCopyClick()
{
  TVolSlice* slice = EditedSlice();
  if (!slice) return;
  const std::string text = slice->SliceMeasurementsText();
  // Nothing to report leaves the clipboard as it was.
  if (!text.empty()) QApplication::clipboard()->setText(QText(text));
}

void TSlicePage::MenuSliceDrawMinClick()
{
  TVolSlice* slice = EditedSlice();
  if (!slice) return;
  // Flips the one bit and keeps the rest: 1 becomes 3, and 3 becomes 1.
  slice->sliceSectionsDraw ^= 2;
  // The check is taken from the stored flag, not from the action's own toggle, so the menu cannot
  // drift from the slice.
  MenuSliceDrawMin->setChecked(slice->sliceSectionsDraw & 2);
  links.DrawDisplay();
}

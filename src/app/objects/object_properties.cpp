/*
 * Moves values between a record and the modal properties dialog. ObjectProperties fills the
 * fields, runs the dialog and reads them back only on OK. FillObjectProperties and
 * ApplyObjectProperties branch on the record's kind, so an editable field added to one needs its
 * partner in the other. Voxel sizes, slice sizes and path points are divided by UnitsPerMillimetre
 * on the way out and multiplied by it on the way in. Colours travel through the dialog's
 * meshColour and cloudColour, and redraw is only ever raised, so the caller has to initialise it.
 */
#include "app/objects/object_properties.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <array>
#include <cmath>

#include "document/elements/value_text.h"
#include "document/elements/xray_point.h"
#include "document/patient/rad_child.h"
#include "framework/text/date_text.h"
#include "framework/text/date_time.h"
#include "framework/text/format_settings.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/pointcloud/point_cloud.h"
#include "render/shapes2d/shape_canvas.h"
#include "ui/objects/rad_obj_prop_dlg.h"
#include "volume/record/raw_volume.h"
#include "volume/slices/vol_slice.h"

namespace {

// The date taken as the dialog shows it.
std::string DateTakenText(const TRadChild& record)
{
  // ApplyObjectProperties compares the field with this same text; if the two differed in form, an
  // untouched date would look edited.
  return UserShortDateText(record.DateTaken);
}

QString Text(const std::string& text)
{
  return QString::fromStdString(text);
}

// Numbers are shown and read in the user's format, so what is shown reads back.
QString Fixed(const char* format, double value)
{
  return Text(Format(format, {value}, ValueFormatSettings));
}

// False for text that is not a number in this format; the callers then leave the value concerned
// as it was.
bool ReadNumber(const QLineEdit* edit, double& value)
{
  return TryStrToFloat(edit->text().toStdString(), value, ValueFormatSettings);
}

void FillClip(const TRadChild& record, QLineEdit* const minus[3], QLineEdit* const plus[3],
              bool volume)
{
  for (size_t axis = 0; axis < 3; ++axis) {
    // The fields hold how much is cut off at either end, not positions. Bounds of 0 to 100 with a
    // clip of 10 to 85 give low 10 and high 15; two zeros mean that nothing is clipped on that
    // axis.
    const double low = record.clip[0][axis] - record.boundingCoords[0][axis];
    const double high = record.boundingCoords[1][axis] - record.clip[1][axis];
    if (volume) {
      // Whole voxels, halves to the even neighbour.
      minus[axis]->setText(QString::number(std::llrint(low)));
      plus[axis]->setText(QString::number(std::llrint(high)));
    } else {
      minus[axis]->setText(Fixed("%.3f", low / UnitsPerMillimetre));
      plus[axis]->setText(Fixed("%.3f", high / UnitsPerMillimetre));
    }
  }
}

QColor Colour(const tagRGBTRIPLE& c)
{
  return QColor(c.rgbtRed, c.rgbtGreen, c.rgbtBlue);
}

// QColor reports its components as 0 to 255, so the casts lose nothing.
tagRGBTRIPLE Triple(const QColor& c)
{
  tagRGBTRIPLE colour;
  colour.rgbtRed = uint8_t(c.red());
  colour.rgbtGreen = uint8_t(c.green());
  colour.rgbtBlue = uint8_t(c.blue());
  return colour;
}

void ShowPanel(QPushButton* panel, const QColor& colour)
{
  // This only paints the panel, name() giving the colour as "#rrggbb". What is read back after OK
  // is the dialog's colour field, so both have to be set together.
  panel->setStyleSheet(QStringLiteral("background-color: %1").arg(colour.name()));
}

std::array<QLineEdit*, 3> SliceSizeEdits(const TRadObjPropDlg& dialog)
{
  return {dialog.SlicePixelXEd, dialog.SlicePixelYEd, dialog.SlicePixelZEd};
}

std::array<QLineEdit*, 3> SliceCountEdits(const TRadObjPropDlg& dialog)
{
  return {dialog.SlicePixelXNumEd, dialog.SlicePixelYNumEd, dialog.SlicePixelZNumEd};
}

void FillSlice(TRadObjPropDlg& dialog, TVolSlice& slice)
{
  const auto sizes = SliceSizeEdits(dialog);
  for (size_t i = 0; i < 3; ++i)
    sizes[i]->setText(Fixed("%.5f", slice.pixelDims[i] / UnitsPerMillimetre));
  const int32_t counts[3] = {slice.width, slice.height, slice.depth};
  const auto countEdits = SliceCountEdits(dialog);
  for (size_t i = 0; i < 3; ++i) countEdits[i]->setText(QString::number(counts[i]));
  QTableWidget* grid = dialog.StringGrid1;
  // The rows must exist before setItem fills them. The table takes ownership of the items created
  // below.
  grid->setRowCount(int(slice.pathPts.size()));
  const TFormatSettings& locale = ValueFormatSettings;
  for (size_t k = 0; k < slice.pathPts.size(); ++k) {
    TXRPoint& point = *slice.pathPts[k];
    const double xyz[3] = {point.GetX(), point.GetY(), point.GetZ()};
    // Column 0 holds the point's number, counted from 1 and locked against editing. The
    // coordinates sit in columns 1 to 3, hence the c + 1 here and in ApplySlice.
    auto* number = new QTableWidgetItem(QString::number(k + 1));
    number->setFlags(number->flags() & ~Qt::ItemIsEditable);
    grid->setItem(int(k), 0, number);
    for (int c = 0; c < 3; ++c)
      grid->setItem(
          int(k), c + 1,
          new QTableWidgetItem(Text(FormatFloat("0.####", xyz[c] / UnitsPerMillimetre, locale))));
  }
  dialog.SetSliceSectionsOption(slice.sliceSectionsMeasure);
  QLineEdit* const areas[3] = {dialog.SliceAreaXEd, dialog.SliceAreaYEd, dialog.SliceAreaZEd};
  TRawVolume* volume = slice.AttachedVolume();
  for (int32_t plane = 0; plane < 3; ++plane) {
    // Without an attached volume there is no area to measure, and clearing the field removes what
    // an earlier record may have left there.
    if (!volume) {
      areas[plane]->clear();
      continue;
    }
    // The plane's matrix is put into the slice's image before that plane's area is asked for. This
    // changes the slice even though the dialog is only being filled: the matrix of plane 2 stays
    // in place after the loop.
    slice.image.theMatrix = slice.SliceMatrix(plane);
    areas[plane]->setText(Fixed("%.5f", slice.GetBitsFromVolume(volume, plane, 0)));
  }
}

// Stops at the first unreadable number; what was set before it stays.
void ApplySlice(const TRadObjPropDlg& dialog, TVolSlice& slice, bool& redraw)
{
  const TFormatSettings& locale = ValueFormatSettings;
  double size[3];
  const auto sizes = SliceSizeEdits(dialog);
  // All three sizes are read before any is set, so one unreadable size leaves the three unchanged
  // and ends the whole read.
  for (size_t i = 0; i < 3; ++i)
    if (!ReadNumber(sizes[i], size[i])) return;
  slice.SetPixelDims(float(size[0] * UnitsPerMillimetre), float(size[1] * UnitsPerMillimetre),
                     float(size[2] * UnitsPerMillimetre));
  int32_t* counts[3] = {&slice.width, &slice.height, &slice.depth};
  const auto countEdits = SliceCountEdits(dialog);
  for (size_t i = 0; i < 3; ++i) {
    bool ok = false;
    // The counts are stored one by one. With "120", "abc" and "90" the width becomes 120, then the
    // function returns with height, depth and path points untouched.
    const int value = countEdits[i]->text().trimmed().toInt(&ok);
    if (!ok) return;
    *counts[i] = value;
  }
  const QTableWidget* grid = dialog.StringGrid1;
  // When the table and the path differ in length, the slice is first asked to distribute as many
  // points as there are rows. The loop below checks both counts, so it runs past neither.
  if (size_t(grid->rowCount()) != slice.pathPts.size()) slice.DistributePoints(grid->rowCount());
  for (int row = 0; row < grid->rowCount() && size_t(row) < slice.pathPts.size(); ++row) {
    TXRPoint& point = *slice.pathPts[size_t(row)];
    for (int c = 0; c < 3; ++c) {
      const QTableWidgetItem* cell = grid->item(row, c + 1);
      double value = 0;
      // item() is null for a cell that was never filled. Such a cell, or unreadable text, skips
      // just that coordinate; the others of the same point still apply.
      if (!cell || !TryStrToFloat(cell->text().toStdString(), value, locale)) continue;
      if (c == 0) point.SetX(value * UnitsPerMillimetre);
      if (c == 1) point.SetY(value * UnitsPerMillimetre);
      if (c == 2) point.SetZ(value * UnitsPerMillimetre);
    }
  }
  // Runs once, after the last coordinate is in, so that the frames are calculated from the final
  // points.
  slice.CalcPointsFrames();
  redraw = redraw || slice.visible();
}

}  // namespace

void FillObjectProperties(TRadObjPropDlg& dialog, TRadChild& record)
{
  dialog.SetChild(&record);
  dialog.NameEd->setText(Text(record.name));
  dialog.DateTakenEd->setText(Text(DateTakenText(record)));
  if (auto* volume = dynamic_cast<TRawVolume*>(&record)) {
    dialog.VoxelNumberLbl->setText(
        Text(Format("Voxels: %d x %d x %d",
                    {int32_t(volume->xnum), int32_t(volume->ynum), int32_t(volume->znum)})));
    const vector3 size = volume->PixelSize();
    dialog.VolPixelXEd->setText(Fixed("%.5f", size[0] / UnitsPerMillimetre));
    dialog.VolPixelYEd->setText(Fixed("%.5f", size[1] / UnitsPerMillimetre));
    dialog.VolPixelZEd->setText(Fixed("%.5f", size[2] / UnitsPerMillimetre));
    QLineEdit* const minus[3] = {dialog.VolMinusXEd, dialog.VolMinusYEd, dialog.VolMinusZEd};
    QLineEdit* const plus[3] = {dialog.VolPlusXEd, dialog.VolPlusYEd, dialog.VolPlusZEd};
    FillClip(record, minus, plus, true);
  } else if (auto* mesh = dynamic_cast<TMeshSurface*>(&record)) {
    dialog.meshColour = Colour(mesh->color());
    ShowPanel(dialog.MeshColorP, dialog.meshColour);
    dialog.WarpingMeshCB->setChecked(mesh->WarpingEnabled);
    int32_t v = 0, e = 0, f = 0;
    mesh->CalcEulerDetails(v, e, f);
    dialog.MeshInfoLbl->setText(Text(Format("Vertices: %d  Edges: %d  Faces: %d", {v, e, f})));
    // Vertices minus edges plus faces: a closed cube of triangles has 8 - 18 + 12 = 2, a closed
    // torus 0.
    dialog.MeshEulerLbl->setText(Text(Format("Euler: %d", {v - e + f})));
    dialog.MeshScanDirX->setText(Fixed("%.5f", mesh->scannerDir[0]));
    dialog.MeshScanDirY->setText(Fixed("%.5f", mesh->scannerDir[1]));
    dialog.MeshScanDirZ->setText(Fixed("%.5f", mesh->scannerDir[2]));
    dialog.MeshAreaEd->setText(Fixed("%.3f", mesh->MeshArea()));
    const double volumeMM = mesh->MeshVolume();
    // A negative volume is shown as a dash instead of a number.
    dialog.MeshVolEd->setText(volumeMM < 0 ? QStringLiteral("-") : Fixed("%.3f", volumeMM));
    dialog.MeshCSizeEd->setText(Fixed("%.3f", mesh->CentroidSize(true)));
    QLineEdit* const minus[3] = {dialog.MinusXEd, dialog.MinusYEd, dialog.MinusZEd};
    QLineEdit* const plus[3] = {dialog.PlusXEd, dialog.PlusYEd, dialog.PlusZEd};
    FillClip(record, minus, plus, false);
  } else if (auto* cloud = dynamic_cast<TPointCloud*>(&record)) {
    dialog.cloudColour = Colour(cloud->color());
    ShowPanel(dialog.CloudColorP, dialog.cloudColour);
    dialog.WarpingCloudCB->setChecked(cloud->WarpingEnabled);
  } else if (auto* slice = dynamic_cast<TVolSlice*>(&record)) {
    FillSlice(dialog, *slice);
  }
}

void ApplyObjectProperties(const TRadObjPropDlg& dialog, TRadChild& record, bool& redraw)
{
  // A new name or date is a change to save: closing must not lose it without asking. The
  // date is compared as shown, so a date taken with a time of day is kept when untouched.
  const std::string name = dialog.NameEd->text().toStdString();
  const std::string dateText = dialog.DateTakenEd->text().toStdString();
  // Starts as the present date, so a rename with the date text untouched writes the same date
  // back.
  TDateTime taken = record.DateTaken;
  const bool newDate = dateText != DateTakenText(record) && TryParseDateText(dateText, taken);
  if (name != record.name || newDate) {
    record.name = name;
    record.DateTaken = taken;
    record.SetDirty(true, d_ObjectModified, name);
  }
  if (auto* volume = dynamic_cast<TRawVolume*>(&record)) {
    vector3 old = volume->PixelSize();
    // A zero component would be divided by below. With 1 in its place, the factor is the typed
    // size itself in internal units.
    for (float& component : old)
      if (component == 0) component = 1;
    double x = 0, y = 0, z = 0;
    // All three sizes have to read as numbers, otherwise the volume is not resized at all.
    if (ReadNumber(dialog.VolPixelXEd, x) && ReadNumber(dialog.VolPixelYEd, y) &&
        ReadNumber(dialog.VolPixelZEd, z)) {
      // Resize is given factors, not sizes: going from 0.4 mm to a typed 0.5 mm passes 1.25, and
      // an unchanged size passes about 1.
      volume->Resize(float(x * UnitsPerMillimetre / old[0]), float(y * UnitsPerMillimetre / old[1]),
                     float(z * UnitsPerMillimetre / old[2]));
      redraw = redraw || volume->visible();
    }
  } else if (auto* mesh = dynamic_cast<TMeshSurface*>(&record)) {
    mesh->SetColor(Triple(dialog.meshColour));
    mesh->WarpingEnabled = dialog.WarpingMeshCB->isChecked();
    const QLineEdit* direction[3] = {dialog.MeshScanDirX, dialog.MeshScanDirY, dialog.MeshScanDirZ};
    for (size_t i = 0; i < 3; ++i) {
      double value = 0;
      // Components are taken singly, so an unreadable one keeps its old value while the other two
      // change.
      if (ReadNumber(direction[i], value)) mesh->scannerDir[i] = float(value);
    }
    redraw = redraw || mesh->visible();
  } else if (auto* cloud = dynamic_cast<TPointCloud*>(&record)) {
    cloud->SetColor(Triple(dialog.cloudColour));
    cloud->WarpingEnabled = dialog.WarpingCloudCB->isChecked();
    redraw = redraw || cloud->visible();
  } else if (auto* slice = dynamic_cast<TVolSlice*>(&record)) {
    ApplySlice(dialog, *slice, redraw);
  }
}

bool ObjectProperties(TRadObjPropDlg& dialog, TRadChild& record, bool& redraw)
{
  FillObjectProperties(dialog, record);
  // exec() blocks until the dialog is closed; its fields keep their contents afterwards, which the
  // read below relies on.
  const bool ok = dialog.exec() == QDialog::Accepted;
  if (ok) ApplyObjectProperties(dialog, record, redraw);
  // Done on OK and on cancel alike, so that the dialog does not hold on to a record that may be
  // deleted later.
  dialog.SetChild(nullptr);
  return ok;
}

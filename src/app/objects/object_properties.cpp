#include "app/objects/object_properties.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "document/patient/rad_child.h"
#include "framework/text/date_text.h"
#include "framework/text/date_time.h"
#include "framework/text/format_settings.h"
#include "mesh/model/mesh_surface.h"
#include "ui/objects/rad_obj_prop_dlg.h"
#include "volume/record/raw_volume.h"

namespace {

constexpr double UnitsPerMM = 10;

QString Text(const std::string& text)
{
  return QString::fromStdString(text);
}

QString Fixed(const char* format, double value)
{
  return Text(Format(format, {value}));
}

bool ReadNumber(const QLineEdit* edit, double& value)
{
  return TryStrToFloat(edit->text().toStdString(), value, DefaultLocaleFormatSettings());
}

void FillClip(const TRadChild& record, QLineEdit* const minus[3], QLineEdit* const plus[3],
              bool volume)
{
  for (size_t axis = 0; axis < 3; ++axis) {
    const double low = record.clip[0][axis] - record.boundingCoords[0][axis];
    const double high = record.boundingCoords[1][axis] - record.clip[1][axis];
    if (volume) {
      minus[axis]->setText(QString::number(std::lround(low)));
      plus[axis]->setText(QString::number(std::lround(high)));
    } else {
      minus[axis]->setText(Fixed("%.3f", low / UnitsPerMM));
      plus[axis]->setText(Fixed("%.3f", high / UnitsPerMM));
    }
  }
}

QColor Colour(const tagRGBTRIPLE& c)
{
  return QColor(c.rgbtRed, c.rgbtGreen, c.rgbtBlue);
}

}  // namespace

void FillObjectProperties(TRadObjPropDlg& dialog, TRadChild& record)
{
  dialog.SetChild(&record);
  dialog.NameEd->setText(Text(record.name));
  const TFormatSettings locale = DefaultLocaleFormatSettings();
  dialog.DateTakenEd->setText(
      Text(FormatDateTime(locale.ShortDateFormat, record.DateTaken, locale)));
  if (auto* volume = dynamic_cast<TRawVolume*>(&record)) {
    dialog.VoxelNumberLbl->setText(
        Text(Format("Voxels: %d x %d x %d",
                    {int32_t(volume->xnum), int32_t(volume->ynum), int32_t(volume->znum)})));
    const vector3 size = volume->PixelSize();
    dialog.VolPixelXEd->setText(Fixed("%.5f", size[0] / UnitsPerMM));
    dialog.VolPixelYEd->setText(Fixed("%.5f", size[1] / UnitsPerMM));
    dialog.VolPixelZEd->setText(Fixed("%.5f", size[2] / UnitsPerMM));
    QLineEdit* const minus[3] = {dialog.VolMinusXEd, dialog.VolMinusYEd, dialog.VolMinusZEd};
    QLineEdit* const plus[3] = {dialog.VolPlusXEd, dialog.VolPlusYEd, dialog.VolPlusZEd};
    FillClip(record, minus, plus, true);
  } else if (auto* mesh = dynamic_cast<TMeshSurface*>(&record)) {
    dialog.meshColour = Colour(mesh->color());
    dialog.MeshColorP->setStyleSheet(
        QStringLiteral("background-color: %1").arg(dialog.meshColour.name()));
    dialog.WarpingMeshCB->setChecked(mesh->WarpingEnabled);
    int32_t v = 0, e = 0, f = 0;
    mesh->CalcEulerDetails(v, e, f);
    dialog.MeshInfoLbl->setText(Text(Format("Vertices: %d  Edges: %d  Faces: %d", {v, e, f})));
    dialog.MeshEulerLbl->setText(Text(Format("Euler: %d", {v - e + f})));
    dialog.MeshScanDirX->setText(Fixed("%.5f", mesh->scannerDir[0]));
    dialog.MeshScanDirY->setText(Fixed("%.5f", mesh->scannerDir[1]));
    dialog.MeshScanDirZ->setText(Fixed("%.5f", mesh->scannerDir[2]));
    dialog.MeshAreaEd->setText(Fixed("%.3f", mesh->MeshArea()));
    const double volumeMM = mesh->MeshVolume();
    dialog.MeshVolEd->setText(volumeMM < 0 ? QStringLiteral("-") : Fixed("%.3f", volumeMM));
    dialog.MeshCSizeEd->setText(Fixed("%.3f", mesh->CentroidSize(true)));
    QLineEdit* const minus[3] = {dialog.MinusXEd, dialog.MinusYEd, dialog.MinusZEd};
    QLineEdit* const plus[3] = {dialog.PlusXEd, dialog.PlusYEd, dialog.PlusZEd};
    FillClip(record, minus, plus, false);
  }
}

void ApplyObjectProperties(const TRadObjPropDlg& dialog, TRadChild& record, bool& redraw)
{
  record.name = dialog.NameEd->text().toStdString();
  TDateTime taken = 0;
  if (TryParseDateText(dialog.DateTakenEd->text().toStdString(), taken)) record.DateTaken = taken;
  if (auto* volume = dynamic_cast<TRawVolume*>(&record)) {
    vector3 old = volume->PixelSize();
    for (float& component : old)
      if (component == 0) component = 1;
    double x = 0, y = 0, z = 0;
    if (ReadNumber(dialog.VolPixelXEd, x) && ReadNumber(dialog.VolPixelYEd, y) &&
        ReadNumber(dialog.VolPixelZEd, z)) {
      volume->Resize(float(x * UnitsPerMM / old[0]), float(y * UnitsPerMM / old[1]),
                     float(z * UnitsPerMM / old[2]));
      redraw = redraw || volume->visible();
    }
  } else if (auto* mesh = dynamic_cast<TMeshSurface*>(&record)) {
    tagRGBTRIPLE colour;
    colour.rgbtRed = uint8_t(dialog.meshColour.red());
    colour.rgbtGreen = uint8_t(dialog.meshColour.green());
    colour.rgbtBlue = uint8_t(dialog.meshColour.blue());
    mesh->SetColor(colour);
    mesh->WarpingEnabled = dialog.WarpingMeshCB->isChecked();
    const QLineEdit* direction[3] = {dialog.MeshScanDirX, dialog.MeshScanDirY, dialog.MeshScanDirZ};
    for (size_t i = 0; i < 3; ++i) {
      double value = 0;
      if (ReadNumber(direction[i], value)) mesh->scannerDir[i] = float(value);
    }
    redraw = redraw || mesh->visible();
  }
}

bool ObjectProperties(TRadObjPropDlg& dialog, TRadChild& record, bool& redraw)
{
  FillObjectProperties(dialog, record);
  const bool ok = dialog.exec() == QDialog::Accepted;
  if (ok) ApplyObjectProperties(dialog, record, redraw);
  dialog.SetChild(nullptr);
  return ok;
}

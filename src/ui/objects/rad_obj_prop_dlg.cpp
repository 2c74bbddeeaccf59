/*
 * Shows and edits the properties of one record, with a page for each kind it knows: image, volume,
 * mesh, point cloud or slice. The caller hands over the record with SetChild and then shows the
 * dialog; showEvent picks the page by the record's dynamic type and empties figures left from the
 * record before. Clip fields act on the record at once and redraw the display, whereas name, date
 * and mesh colour stay in the dialog's own fields. OK closes the dialog only after a check of the
 * date.
 */
#include "ui/objects/rad_obj_prop_dlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "document/elements/value_text.h"
#include "document/patient/display_defaults.h"
#include "document/patient/patient.h"
#include "document/patient/rad_child.h"
#include "framework/program/services.h"
#include "framework/text/date_text.h"
#include "framework/text/date_time.h"
#include "framework/text/format_settings.h"
#include "framework/widgets/balloon_tip.h"
#include "framework/widgets/color_choice.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/help_key.h"
#include "framework/widgets/task_message.h"
#include "image/record/raw_image.h"
#include "math/text/age_format.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/pointcloud/point_cloud.h"
#include "ui/objects/rad_obj_prop_parts.h"
#include "volume/record/raw_volume.h"
#include "volume/slices/vol_slice.h"

// The mesh histogram as an area chart of its 100 bins; the hint names the bin under the
// mouse.
class THistogramBox : public QWidget {
public:
  // The box is later moved to the statistics page but stays in the dialog's widget tree, so the
  // reference holds. Without mouse tracking, hints would need a pressed button.
  explicit THistogramBox(TRadObjPropDlg& dialog) : QWidget(&dialog), dialog_(dialog)
  {
    setMouseTracking(true);
    setMinimumSize(200, 100);
  }

protected:
  void paintEvent(QPaintEvent*) override
  {
    const T1DIntegerArray& counts = dialog_.theMeshHisto;
    if (counts.size() < 100) return;
    const int32_t m = std::max(1, *std::max_element(counts.begin(), counts.end()));
    QPainter painter(this);
    // Light blue, RGB A6CDE3.
    painter.setPen(QColor(0xA6, 0xCD, 0xE3));
    painter.setBrush(QColor(0xA6, 0xCD, 0xE3));
    // Maps a bin from 0 to 99 and a height from 0 to 100 percent to pixels, with y turned over
    // because widget coordinates grow downwards. In a box 198 wide and 100 high, bin 50 at 25
    // percent lies at (100, 75).
    const auto at = [this](double x, double y) {
      return QPointF(x * width() / 99.0, height() - y * height() / 100.0);
    };
    // One trapezoid runs from a bin to the next, hence 99 for 100 bins. Heights are percentages of
    // the largest count m: 30 of 40 gives 75. A segment whose left bin is empty is skipped, so
    // after a gap the area begins with an upright edge.
    for (int i = 0; i < 99; ++i) {
      if (counts[size_t(i)] <= 0) continue;
      const QPointF corners[4] = {at(i, 0), at(i, std::round(100.0 * counts[size_t(i)] / m)),
                                  at(i + 1, std::round(100.0 * counts[size_t(i) + 1] / m)),
                                  at(i + 1, 0)};
      painter.drawPolygon(corners, 4);
    }
  }
  void mouseMoveEvent(QMouseEvent* event) override
  {
    // Reverses the horizontal scale of the painting, rounded down: x = 100 in a box 200 wide gives
    // 49.5 and so bin 49. The clamp covers positions outside the box, which arrive during a drag.
    const int bin = std::clamp(int(event->position().x() * 99 / std::max(1, width())), 0, 99);
    const QString hint = dialog_.HistoHint(bin);
    if (hint != toolTip()) {
      setToolTip(hint);
      QToolTip::showText(event->globalPosition().toPoint(), hint, this);
    }
  }

private:
  TRadObjPropDlg& dialog_;
};

namespace prop_parts {

QLineEdit* Edit(QWidget* parent, const char* name, bool readOnly)
{
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setReadOnly(readOnly);
  return edit;
}

QLabel* Label(QWidget* parent, const char* name, const QString& text)
{
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

QWidget* Page(QTabWidget* tabs, const char* name, const char* caption)
{
  auto* page = new QWidget(tabs);
  page->setObjectName(QString::fromLatin1(name));
  tabs->addTab(page, QString::fromUtf8(caption));
  return page;
}

QTabWidget* InnerTabs(QWidget* page)
{
  auto* tabs = new QTabWidget(page);
  (new QVBoxLayout(page))->addWidget(tabs);
  return tabs;
}

}  // namespace prop_parts

using namespace prop_parts;

TRadObjPropDlg::TRadObjPropDlg(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("RadObjPropDlg"));
  setWindowTitle(QStringLiteral("Properties"));
  AddHelpKey(this, HelpContext);
  // Sized here so that painting or hovering finds 100 bins even before CalcMeshHisto has run.
  theMeshHisto.assign(100, 0);
  theHistoValues.assign(100, 0);
  auto* layout = new QVBoxLayout(this);
  auto* head = head_ = new QFormLayout;
  NameEd = Edit(this, "NameEd");
  DateTakenEd = Edit(this, "DateTakenEd");
  DateTakenEd->setMaxLength(12);
  AgeAtObjLbl = Label(this, "AgeAtObjLbl");
  FileNameEd = Edit(this, "FileNameEd", true);
  head->addRow(QStringLiteral("&Name:"), NameEd);
  head->addRow(QStringLiteral("&Date taken:"), DateTakenEd);
  head->addRow(QString(), AgeAtObjLbl);
  head->addRow(QStringLiteral("Filename:"), FileNameEd);
  layout->addLayout(head);

  PgCtrl = new QTabWidget(this);
  PgCtrl->setObjectName(QStringLiteral("PgCtrl"));
  PgCtrl->tabBar()->hide();
  layout->addWidget(PgCtrl);

  ImageTab = Page(PgCtrl, "ImageTab", "Image");
  {
    auto* row = new QHBoxLayout(ImageTab);
    CalcImageProperties = new QPushButton(QStringLiteral("Calculate:"), ImageTab);
    CalcImageProperties->setObjectName(QStringLiteral("CalcImageProperties"));
    ImageNoiseSD = Edit(ImageTab, "ImageNoiseSD", true);
    row->addWidget(new QLabel(QStringLiteral("Noise SD:"), ImageTab));
    row->addWidget(ImageNoiseSD);
    row->addWidget(CalcImageProperties);
    connect(CalcImageProperties, &QPushButton::clicked, this, [this] {
      auto* image = dynamic_cast<TRawImage*>(theChild);
      if (!image) return;
      TWaitCursor wait;
      ImageNoiseSD->setText(
          QString::fromStdString(Format("%.5f", {image->EstimateNoise()}, ValueFormatSettings)));
    });
  }

  VolumeTab = Page(PgCtrl, "VolumeTab", "Volume");
  {
    QTabWidget* tabs = InnerTabs(VolumeTab);
    QWidget* general = Page(tabs, "VolTabGeneral", "General");
    auto* g = new QVBoxLayout(general);
    VoxelNumberLbl = Label(general, "VoxelNumberLbl");
    g->addWidget(VoxelNumberLbl);
    auto* size = new QGroupBox(QStringLiteral("Voxel size (mm)"), general);
    auto* sizeRow = new QFormLayout(size);
    VolPixelXEd = Edit(size, "VolPixelXEd");
    VolPixelYEd = Edit(size, "VolPixelYEd");
    VolPixelZEd = Edit(size, "VolPixelZEd");
    sizeRow->addRow(QStringLiteral("X:"), VolPixelXEd);
    sizeRow->addRow(QStringLiteral("Y:"), VolPixelYEd);
    sizeRow->addRow(QStringLiteral("Z:"), VolPixelZEd);
    g->addWidget(size);

    QWidget* clip = Page(tabs, "VolTabClip", "Clip");
    auto* grid = new QGridLayout(clip);
    grid->addWidget(new QLabel(QStringLiteral("Clip from borders (voxels)"), clip), 0, 0, 1, 6);
    // Tags pack axis and side into one number: tag / 2 is the axis and an odd tag the upper side,
    // so Y has 2 for minus and 3 for plus. The number after the tag tells how many clip units one
    // typed unit stands for, here 1.
    ClipRow(clip, grid, 1, "X", VolMinusXEd, VolPlusXEd, "Vol", 0, 1, &VolClipXLbl);
    ClipRow(clip, grid, 2, "Y", VolMinusYEd, VolPlusYEd, "Vol", 2, 1, &VolClipYLbl);
    ClipRow(clip, grid, 3, "Z", VolMinusZEd, VolPlusZEd, "Vol", 4, 1, &VolClipZLbl);

    QWidget* stats = Page(tabs, "VolTabStats", "Selection Statistics");
    auto* box = new QGroupBox(QStringLiteral("Selected voxels"), stats);
    (new QVBoxLayout(stats))->addWidget(box);
    auto* form = new QFormLayout(box);
    VolCountSelEd = Edit(box, "VolCountSelEd", true);
    VolVolumeSelEd = Edit(box, "VolVolumeSelEd", true);
    VolAreaSelEd = Edit(box, "VolAreaSelEd", true);
    VolSelDensity = Edit(box, "VolSelDensity", true);
    VolSelDensitySurf = Edit(box, "VolSelDensitySurf", true);
    form->addRow(QStringLiteral("Number of Selected:"), VolCountSelEd);
    form->addRow(QStringLiteral("Volume (mm³):"), VolVolumeSelEd);
    form->addRow(QStringLiteral("Surface Area (mm²):"), VolAreaSelEd);
    form->addRow(QStringLiteral("Average Density:"), VolSelDensity);
    form->addRow(QStringLiteral("Average Density of Surface:"), VolSelDensitySurf);
    CalcVolumeSelBut = new QPushButton(QStringLiteral("Calculate:"), box);
    CalcVolumeSelBut->setObjectName(QStringLiteral("CalcVolumeSelBut"));
    form->addRow(CalcVolumeSelBut);
    connect(CalcVolumeSelBut, &QPushButton::clicked, this, [this] {
      auto* volume = dynamic_cast<TRawVolume*>(theChild);
      if (!volume) return;
      TWaitCursor wait;
      int32_t count = 0;
      double vol = 0, area = 0, density = 0, surface = 0;
      volume->CalcStatsSelectedVoxels(count, vol, area, density, surface);
      VolCountSelEd->setText(QString::number(count));
      // With nothing selected the count shows 0 and the other four fields stay empty instead of
      // giving figures for no voxels.
      const auto show = [&](QLineEdit* edit, double value) {
        edit->setText(count > 0 ? QString::fromStdString(FloatToStr(value, ValueFormatSettings))
                                : QString());
      };
      show(VolVolumeSelEd, vol);
      show(VolAreaSelEd, area);
      show(VolSelDensity, density);
      show(VolSelDensitySurf, surface);
    });
    // The selected voxels' values as lines of text, all or those of the surface.
    const std::pair<const char*, bool> copies[] = {{"VolCopyClipAll", false},
                                                   {"VolCopyClipSurf", true}};
    auto* copyRow = new QHBoxLayout;
    for (const auto& [name, surfaceOnly] : copies) {
      auto* copy = new QPushButton(QStringLiteral("Copy to Clipboard"), box);
      copy->setObjectName(QLatin1String(name));
      copy->setToolTip(surfaceOnly ? QStringLiteral("The values of the surface voxels")
                                   : QStringLiteral("The values of all selected voxels"));
      copyRow->addWidget(copy);
      // The init capture is needed because a structured binding cannot be captured by name in
      // C++17; it also copies the value, as the loop variable is gone when the button is clicked.
      connect(copy, &QPushButton::clicked, this, [this, surfaceOnly = surfaceOnly] {
        auto* volume = dynamic_cast<TRawVolume*>(theChild);
        if (!volume) return;
        TWaitCursor wait;
        QApplication::clipboard()->setText(
            QString::fromStdString(volume->SelectedVoxelsText(surfaceOnly)));
      });
    }
    form->addRow(copyRow);
  }

  MeshTab = Page(PgCtrl, "MeshTab", "Mesh");
  {
    QTabWidget* tabs = InnerTabs(MeshTab);
    QWidget* general = Page(tabs, "TabGeneral", "General");
    auto* form = new QFormLayout(general);
    MeshInfoLbl = Label(general, "MeshInfoLbl");
    MeshEulerLbl = Label(general, "MeshEulerLbl");
    form->addRow(MeshInfoLbl);
    form->addRow(MeshEulerLbl);
    MeshColorP = new QPushButton(general);
    MeshColorP->setObjectName(QStringLiteral("MeshColorP"));
    form->addRow(QStringLiteral("&Colour:"), MeshColorP);
    connect(MeshColorP, &QPushButton::clicked, this,
            [this] { PickColour(MeshColorP, meshColour); });
    MeshAreaEd = Edit(general, "MeshAreaEd", true);
    MeshVolEd = Edit(general, "MeshVolEd", true);
    MeshCSizeEd = Edit(general, "MeshCSizeEd", true);
    form->addRow(QStringLiteral("Area (mm²):"), MeshAreaEd);
    form->addRow(QStringLiteral("Volume (mm³):"), MeshVolEd);
    form->addRow(QStringLiteral("Centroid Size (mm):"), MeshCSizeEd);
    WarpingMeshCB = new QCheckBox(QStringLiteral("Warp using TPS"), general);
    WarpingMeshCB->setObjectName(QStringLiteral("WarpingMeshCB"));
    form->addRow(WarpingMeshCB);
    auto* direction = new QGroupBox(QStringLiteral("Range scanner direction"), general);
    auto* row = new QHBoxLayout(direction);
    MeshScanDirX = Edit(direction, "MeshScanDirX");
    MeshScanDirY = Edit(direction, "MeshScanDirY");
    MeshScanDirZ = Edit(direction, "MeshScanDirZ");
    for (QLineEdit* edit : {MeshScanDirX, MeshScanDirY, MeshScanDirZ}) row->addWidget(edit);
    form->addRow(direction);

    QWidget* clip = Page(tabs, "TabClip", "Clip");
    auto* grid = new QGridLayout(clip);
    grid->addWidget(new QLabel(QStringLiteral("Clip from"), clip), 0, 0, 1, 6);
    // One typed unit is 10 clip units on this page, so 2.5 puts the limit 25 from the border.
    ClipRow(clip, grid, 1, "X", MinusXEd, PlusXEd, "", 0, 10, nullptr);
    ClipRow(clip, grid, 2, "Y", MinusYEd, PlusYEd, "", 2, 10, nullptr);
    ClipRow(clip, grid, 3, "Z", MinusZEd, PlusZEd, "", 4, 10, nullptr);

    QWidget* stats = Page(tabs, "TabTriStats", "Triangle Stats");
    auto* s = new QVBoxLayout(stats);
    auto* top = new QHBoxLayout;
    MeshHistoOptionCB = new QComboBox(stats);
    MeshHistoOptionCB->setObjectName(QStringLiteral("MeshHistoOptionCB"));
    // CalcMeshHisto and HistoDivisor switch on the index of these entries, so their order must
    // match both.
    MeshHistoOptionCB->addItems({QStringLiteral("Incircle / Circumcircle Ratios"),
                                 QStringLiteral("Edge Lengths (mm)"),
                                 QString::fromUtf8("Areas (mm²)")});
    MeshHistoBut = new QToolButton(stats);
    MeshHistoBut->setObjectName(QStringLiteral("MeshHistoBut"));
    MeshHistoBut->setText(QStringLiteral("..."));
    MeshHistoPopup = new QMenu(this);
    MeshHistoPopup->setObjectName(QStringLiteral("MeshHistoPopup"));
    QAction* copy = MeshHistoPopup->addAction(QStringLiteral("Copy to Clipboard"));
    copy->setObjectName(QStringLiteral("MeshHistoMenuCopyClip"));
    connect(copy, &QAction::triggered, this,
            [this] { QApplication::clipboard()->setText(HistoText()); });
    TimerPopup = NewPopupGuard(this);
    connect(MeshHistoBut, &QToolButton::clicked, this,
            [this] { PopupGuardedMenu(*TimerPopup, *MeshHistoPopup, *MeshHistoBut); });
    top->addWidget(MeshHistoOptionCB, 1);
    top->addWidget(MeshHistoBut);
    s->addLayout(top);
    PaintBoxHisto = new THistogramBox(*this);
    PaintBoxHisto->setObjectName(QStringLiteral("PaintBoxHisto"));
    PaintBoxHisto->setParent(stats);
    s->addWidget(PaintBoxHisto, 1);
    // Connected after the entries are added, because the first one moves the index from -1 to 0
    // and would already start a calculation.
    connect(MeshHistoOptionCB, &QComboBox::currentIndexChanged, this, [this] {
      CalcMeshHisto();
      PaintBoxHisto->update();
    });
  }

  BuildCloudPage();
  BuildSlicePage();

  AddOkCancelRow(this, layout, OKBut, CancelBut);
  connect(OKBut, &QPushButton::clicked, this, &TRadObjPropDlg::OKButClick);
  connect(DateTakenEd, &QLineEdit::textChanged, this, &TRadObjPropDlg::UpdateAgeLabel);
}

// Lays out one axis: caption in column 0, minus field and arrows in 1 to 3, an optional extent
// label in 4, plus field and arrows in 5 to 7. Object names are joined from the parts, for example
// VolMinusXEd and VolMinusXudUp. The new fields are handed back through the references, and a null
// label leaves column 4 empty.
QWidget* TRadObjPropDlg::ClipRow(QWidget* page, QGridLayout* grid, int row, const char* axis,
                                 QLineEdit*& minus, QLineEdit*& plus, const char* prefix, int tag,
                                 double unitsPerValue, QLabel** label)
{
  const QString base = QString::fromLatin1(prefix);
  const auto edit = [&](const char* side, int editTag, int column) {
    QLineEdit* e = Edit(page, (base + side + axis + "Ed").toLatin1().constData());
    grid->addWidget(e, row, column);
    // editingFinished is sent on Return or on leaving the field and not at each keystroke, so a
    // half-typed number does not clip the record. The slot captures by value because it outlives
    // this call.
    connect(e, &QLineEdit::editingFinished, this,
            [this, e, editTag, unitsPerValue] { ClipEdited(e, editTag, unitsPerValue); });
    for (const bool up : {true, false}) {
      auto* step = new QToolButton(page);
      step->setObjectName(base + side + axis + (up ? "udUp" : "udDown"));
      step->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
      grid->addWidget(step, row, column + (up ? 1 : 2));
      connect(step, &QToolButton::clicked, this,
              [this, e, editTag, unitsPerValue, up] { ClipStep(e, editTag, unitsPerValue, up); });
    }
    return e;
  };
  grid->addWidget(new QLabel(QString::fromLatin1(axis) + ':', page), row, 0);
  minus = edit("Minus", tag, 1);
  if (label) {
    *label = Label(page, (base + "Clip" + axis + "Lbl").toLatin1().constData());
    grid->addWidget(*label, row, 4);
  }
  plus = edit("Plus", tag + 1, 5);
  return page;
}

void TRadObjPropDlg::PickColour(QPushButton* panel, QColor& colour)
{
  const QColor chosen = ChooseSharedColor(panel, colour);
  if (!chosen.isValid()) return;
  colour = chosen;
  panel->setStyleSheet(QStringLiteral("background-color: %1").arg(chosen.name()));
}

// Hides whole form rows, so captions go together with their fields. The name row is not among them
// and stays.
void TRadObjPropDlg::ShowDateRows(bool shown)
{
  for (QWidget* row : {static_cast<QWidget*>(DateTakenEd), static_cast<QWidget*>(AgeAtObjLbl),
                       static_cast<QWidget*>(FileNameEd)})
    head_->setRowVisible(row, shown);
}

// Has to run before the dialog is shown: only the age label follows here, while page, file name
// and histogram are taken from theChild in showEvent.
void TRadObjPropDlg::SetChild(TRadChild* child)
{
  theChild = child;
  UpdateAgeLabel();
}

// Leaves the age blank without a record, without a patient or while the text is not a readable
// date. It runs at each change of the text, so unfinished dates are normal here and bring no
// message.
void TRadObjPropDlg::UpdateAgeLabel()
{
  TDateTime taken = 0;
  const TQXPatient* patient = theChild ? theChild->parent : nullptr;
  QString age;
  if (patient && TryParseDateText(DateTakenEd->text().toStdString(), taken))
    age = QString::fromStdString(FormatAge(taken, patient->DateOfBirth, AgeFormatMode));
  AgeAtObjLbl->setText(QStringLiteral("Age on this date: ") + age);
}

// Shows the extent between the two clip limits, so limits of 10 and 100 give 90. The cast also
// fails for a null theChild, so without a record nothing happens.
void TRadObjPropDlg::UpdateClipLabels()
{
  if (!dynamic_cast<TRawVolume*>(theChild)) return;
  QLabel* const labels[3] = {VolClipXLbl, VolClipYLbl, VolClipZLbl};
  // Whole voxels, halves to the even neighbour.
  for (size_t axis = 0; axis < 3; ++axis)
    labels[axis]->setText(
        QString::number(std::llrint(theChild->clip[1][axis] - theChild->clip[0][axis])));
}

// Shows the distance inwards from the border, not the position of the limit. With a mesh box from
// 0 to 500 and an upper limit of 400, an odd tag shows 100 / 10 as 10.000; with one unit per value
// the amount is rounded to a whole number. theChild must not be null.
void TRadObjPropDlg::ShowClip(QLineEdit* edit, int tag, double unitsPerValue)
{
  const size_t axis = size_t(tag / 2);
  const double amount = tag % 2 == 0 ? theChild->clip[0][axis] - theChild->boundingCoords[0][axis]
                                     : theChild->boundingCoords[1][axis] - theChild->clip[1][axis];
  edit->setText(unitsPerValue == 1 ? QString::number(std::llrint(amount))
                                   : QString::fromStdString(Format("%.3f", {amount / unitsPerValue},
                                                                   ValueFormatSettings)));
}

// Expects a record in theChild. The full render update is requested before drawing, so that the
// request is in place when the display is drawn.
void TRadObjPropDlg::ClipChanged()
{
  if (dynamic_cast<TRawVolume*>(theChild)) UpdateClipLabels();
  theChild->SetRenderUpdate(nruFull);
  MainServices().DrawDisplay();
}

// Both clip handlers ask this first: a field can finish editing because it loses focus when the
// window hides or the page changes, and its value must not reach a record of another kind.
bool TRadObjPropDlg::OnShownPage(const QWidget* control) const
{
  return PgCtrl->isVisible() && PgCtrl->currentWidget()->isAncestorOf(control);
}

// Turns the typed amount into a limit and writes the accepted amount back into the field; text
// that is no number is replaced by the current amount. For a mesh with a box from 0 to 500 and
// limits 100 and 400, typing 50 in the minus field means 500, is cut to 400, and the field then
// reads 40.000.
void TRadObjPropDlg::ClipEdited(QLineEdit* edit, int tag, double unitsPerValue)
{
  if (!theChild || !OnShownPage(edit)) return;
  const size_t axis = size_t(tag / 2);
  double typed = 0;
  const bool number = TryStrToFloat(edit->text().toStdString(), typed, ValueFormatSettings);
  typed *= unitsPerValue;
  TClipAr& clip = theChild->clip;
  const TClipAr& box = theChild->boundingCoords;
  if (tag % 2 == 0) {
    // The amount may reach the opposite limit but not pass it, so the lower limit never ends above
    // the upper one. The inner max keeps the range valid, since std::clamp needs a lower bound not
    // above its upper bound.
    const double v = number ? std::clamp(typed, 0.0, std::max(0.0, clip[1][axis] - box[0][axis]))
                            : clip[0][axis] - box[0][axis];
    clip[0][axis] = box[0][axis] + v;
  } else {
    const double v = number ? std::clamp(typed, 0.0, std::max(0.0, box[1][axis] - clip[0][axis]))
                            : box[1][axis] - clip[1][axis];
    clip[1][axis] = box[1][axis] - v;
  }
  ShowClip(edit, tag, unitsPerValue);
  ClipChanged();
}

// The step is one clip unit whatever the display scale, so 0.1 in a mesh field. Up means more is
// clipped away: it raises the lower limit but lowers the upper one. With a box ending at 500, an
// upper limit of 400 becomes 399 and the mesh field goes from 10.000 to 10.100. The clamps stop at
// the border and at the opposite limit.
void TRadObjPropDlg::ClipStep(QLineEdit* edit, int tag, double unitsPerValue, bool up)
{
  if (!theChild || !OnShownPage(edit)) return;
  const size_t axis = size_t(tag / 2);
  TClipAr& clip = theChild->clip;
  const TClipAr& box = theChild->boundingCoords;
  if (tag % 2 == 0)
    clip[0][axis] = std::clamp(clip[0][axis] + (up ? 1 : -1), box[0][axis], clip[1][axis]);
  else
    clip[1][axis] = std::clamp(clip[1][axis] - (up ? 1 : -1), clip[0][axis], box[1][axis]);
  ShowClip(edit, tag, unitsPerValue);
  ClipChanged();
}

// Clears both arrays so that no bin keeps a figure of the previous mesh or option; a record that
// is no mesh returns before that. The default branch serves entry 0, the ratios.
void TRadObjPropDlg::CalcMeshHisto()
{
  const auto* mesh = dynamic_cast<const TMeshSurface*>(theChild);
  if (!mesh) return;
  theMeshHisto.assign(100, 0);
  theHistoValues.assign(100, 0);
  switch (MeshHistoOptionCB->currentIndex()) {
    case 1: mesh->CalcTriangleEdgeLength(theMeshHisto, theHistoValues); break;
    case 2: mesh->CalcTriangleArea(theMeshHisto, theHistoValues); break;
    default: mesh->CalcTriangleQuality(theMeshHisto, theHistoValues); break;
  }
}

// Brings stored values to the units named in the list: lengths are divided by 10 for mm, areas by
// 100, its square, for mm². An edge value of 25 reads 2.5, and ratios stay as they are.
double TRadObjPropDlg::HistoDivisor() const
{
  switch (MeshHistoOptionCB->currentIndex()) {
    case 1: return 10;
    case 2: return 100;
    default: return 1;
  }
}

QString TRadObjPropDlg::HistoHint(int bin) const
{
  if (bin < 0 || size_t(bin) >= theMeshHisto.size()) return {};
  return QString::fromStdString(
      Format("count: %d, value: %.2f",
             {theMeshHisto[size_t(bin)], theHistoValues[size_t(bin)] / HistoDivisor()},
             ValueFormatSettings));
}

// Writes a line per bin with count, tab and value, ending in CR LF, which spreadsheets paste as
// two columns. The divisor is that of the hints, so copied and shown values have the same unit.
QString TRadObjPropDlg::HistoText() const
{
  std::string text;
  for (size_t i = 0; i < theMeshHisto.size(); ++i)
    text += std::to_string(theMeshHisto[i]) + "\t" +
            FloatToStr(theHistoValues[i] / HistoDivisor(), ValueFormatSettings) + "\r\n";
  return QString::fromStdString(text);
}

// An unreadable date brings a balloon with today's date as a pattern and keeps the dialog open; a
// date before the patient's birth needs an explicit Yes. Without a record or patient the birth
// check is skipped. Nothing is written to the record here, as accept() only ends the dialog with
// its result.
void TRadObjPropDlg::OKButClick()
{
  TDateTime taken = 0;
  if (!TryParseDateText(DateTakenEd->text().toStdString(), taken)) {
    if (BalloonTip)
      BalloonTip->Show(DateTakenEd, 0, QStringLiteral("Incorrect date format"),
                       QStringLiteral("For example: today should be: %1")
                           .arg(QString::fromStdString(UserShortDateText(Date()))));
    return;
  }
  const TQXPatient* patient = theChild ? theChild->parent : nullptr;
  // Days are compared: a patient born today may have a record taken today.
  if (patient && DateOf(taken) < DateOf(patient->DateOfBirth) &&
      ShowTaskMessage(this, QStringLiteral("Date taken is earlier than date of birth"),
                      QStringLiteral("Are you sure?"), tdiNone,
                      TTaskDialogCommonButtons(tcbYes | tcbNo), tcbNo) != mrYes)
    return;
  if (BalloonTip) BalloonTip->Close();
  accept();
}

void TRadObjPropDlg::showEvent(QShowEvent* event)
{
  TBaseForm::showEvent(event);
  FileNameEd->setText(theChild ? QString::fromStdString(theChild->fileName) : QString());
  // With the cursor at the end, the tail of a long path, where the file name stands, is in view.
  FileNameEd->setCursorPosition(FileNameEd->text().size());
  NameEd->setFocus();
  UpdateAgeLabel();
  // Brings back the rows that an earlier showing of a slice has hidden.
  ShowDateRows(true);
  // A record of a kind without a page shows none: the page of the record shown before
  // would act on this one.
  QWidget* page = nullptr;
  if (dynamic_cast<TRawImage*>(theChild)) {
    page = ImageTab;
  } else if (dynamic_cast<TRawVolume*>(theChild)) {
    page = VolumeTab;
  } else if (dynamic_cast<TMeshSurface*>(theChild)) {
    // Calculated at each showing because the chart and its hints read the arrays, which may still
    // hold another mesh's bins.
    CalcMeshHisto();
    page = MeshTab;
  } else if (dynamic_cast<TPointCloud*>(theChild)) {
    page = PtCloudTab;
  } else if (dynamic_cast<TVolSlice*>(theChild)) {
    ShowDateRows(false);
    SliceUpdateSectionsStringGrid();
    page = SliceTab;
  }
  // With PgCtrl hidden OnShownPage is false too, so clip edits are ignored for such a record.
  PgCtrl->setVisible(page != nullptr);
  if (page) PgCtrl->setCurrentWidget(page);
  // These figures come from a button click, so without clearing, those of the previous record
  // would stand beside the new one.
  for (QLineEdit* edit : {VolCountSelEd, VolVolumeSelEd, VolAreaSelEd, VolSelDensity,
                          VolSelDensitySurf, ImageNoiseSD})
    edit->clear();
  UpdateClipLabels();
}

void TRadObjPropDlg::changeEvent(QEvent* event)
{
  // The balloon belongs to the date field, so it is closed when the window gains or loses
  // activation instead of staying over other windows.
  if (event->type() == QEvent::ActivationChange && BalloonTip) BalloonTip->Close();
  TBaseForm::changeEvent(event);
}

void TRadObjPropDlg::moveEvent(QMoveEvent* event)
{
  if (BalloonTip) BalloonTip->Close();
  TBaseForm::moveEvent(event);
}

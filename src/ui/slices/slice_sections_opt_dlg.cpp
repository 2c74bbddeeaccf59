/*
 * Lets the user pick a mesh, a section count and a colour map, editing theLUT in place for the
 * caller to read back. The constructor builds the controls and loads a default map; the caller
 * then sets theMeshes and theLUT, and showEvent fills the two lists. Choosing another colour row
 * or flipping rewrites theLUT and repaints the preview, which eventFilter draws. showEvent and
 * LUTComboBoxChange must agree on the row order: included maps first, map files after them.
 */
#include "ui/slices/slice_sections_opt_dlg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "framework/program/program_folders.h"
#include "framework/widgets/colour_map_items.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/help_key.h"
#include "framework/widgets/position_tip.h"
#include "image/widgets/colour_map_list.h"
#include "mesh/model/mesh_surface.h"

QString LastSectionsLUTName;

namespace {

constexpr int DefaultMap = 7;

}  // namespace

TSliceSectionsOptDlg::TSliceSectionsOptDlg(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("SliceSectionsOptDlg"));
  setWindowTitle(QStringLiteral("Slice Sections Options"));
  AddHelpKey(this, HelpContext);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  MeshesCB = new QComboBox(this);
  MeshesCB->setObjectName(QStringLiteral("MeshesCB"));
  form->addRow(Named(new QLabel(QStringLiteral("Select Mesh:"), this), "Label2"), MeshesCB);
  auto* count = new QHBoxLayout;
  NumberOfSectionTB = PositionTrackBar(this, "NumberOfSectionTB", 2, 500, 100, 10, 50);
  NumberOfSectionsLbl = new QLabel(this);
  NumberOfSectionsLbl->setObjectName(QStringLiteral("NumberOfSectionsLbl"));
  count->addWidget(NumberOfSectionTB);
  count->addWidget(NumberOfSectionsLbl);
  form->addRow(Named(new QLabel(QStringLiteral("Number of Sections:"), this), "Label3"), count);
  form->addRow(Named(new QLabel(QStringLiteral("Colour scheme:"), this), "Label1"));
  LUTComboBox = new QComboBox(this);
  LUTComboBox->setObjectName(QStringLiteral("LUTComboBox"));
  LUTComboBox->setIconSize(QSize(96, 12));
  colourMapItems_ = new TColourMapItemDelegate(LUTComboBox, this);
  LUTComboBox->setItemDelegate(colourMapItems_);
  auto* select = Named(new QLabel(QStringLiteral("Select:"), this), "SelectLbl");
  select->setBuddy(LUTComboBox);
  form->addRow(select, LUTComboBox);
  // The preview fills its panel.
  auto* panel = Named(new QFrame(this), "Panel2");
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  auto* preview = new QVBoxLayout(panel);
  preview->setContentsMargins(1, 1, 1, 1);
  PaintBox1 = new QWidget(panel);
  PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
  PaintBox1->setMinimumHeight(20);
  // PaintBox1 is a plain widget, so eventFilter does its painting.
  PaintBox1->installEventFilter(this);
  preview->addWidget(PaintBox1);
  layout->addWidget(panel);
  FlipBut = new QPushButton(QStringLiteral("Flip Colours"), this);
  FlipBut->setObjectName(QStringLiteral("FlipBut"));
  layout->addWidget(FlipBut);
  AddOkCancelRow(this, layout, OKBut, CancelBut);

  // Gives theLUT a usable ramp until the caller sets one. The remembered name is set to match, so
  // constructing the dialog again resets it.
  IncludedColorMap(DefaultMap, theLUT);
  LastSectionsLUTName = QString::fromStdString(IncludedColorMapName(DefaultMap));
  connect(NumberOfSectionTB, &QSlider::valueChanged, this,
          [this](int v) { NumberOfSectionsLbl->setText(QString::number(v)); });
  connect(LUTComboBox, &QComboBox::currentIndexChanged, this,
          &TSliceSectionsOptDlg::LUTComboBoxChange);
  connect(FlipBut, &QPushButton::clicked, this, &TSliceSectionsOptDlg::FlipButClick);
  connect(OKBut, &QPushButton::clicked, this, &QDialog::accept);
}

void TSliceSectionsOptDlg::showEvent(QShowEvent* event)
{
  TBaseForm::showEvent(event);
  {
    // Without the block, clearing and refilling the list would run LUTComboBoxChange, which would
    // overwrite the caller's theLUT and the remembered name.
    const QSignalBlocker block(LUTComboBox);
    LUTComboBox->clear();
    TLutArray map{};
    for (int i = 0; i < IncludedColorMapCount(); ++i) {
      // Row i holds included map i; LUTComboBoxChange uses the row as the map index.
      IncludedColorMap(i, map);
      AddColourMapItem(map, QString::fromStdString(IncludedColorMapName(i)));
    }
    // With an error code, a folder that cannot be opened gives an empty range instead of an
    // exception.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(RenderingFolder, error)) {
      if (!IsColorMapFile(entry.path())) continue;
      // A file that cannot be read shows a white ramp.
      map.fill({255, 255, 255});
      LoadColorMapFile(map, entry.path().string());
      AddColourMapItem(map, QString::fromStdString(entry.path().filename().string()));
    }
    // findText gives -1 for a name that is not listed, and max turns that into the first row.
    LUTComboBox->setCurrentIndex(std::max(0, LUTComboBox->findText(LastSectionsLUTName)));
    // The drop-down list also holds the ramps beside the names.
    FitComboDropDownOnDrop(LUTComboBox, colourMapItems_->BarWidth());
  }
  MeshesCB->clear();
  // Records that are not meshes are skipped, so a row can differ from the index, which is kept as
  // item data. For mesh, other, mesh the rows 0 and 1 hold 0 and 2.
  for (size_t i = 0; i < theMeshes.size(); ++i)
    if (auto* mesh = dynamic_cast<const TMeshSurface*>(theMeshes[i]))
      MeshesCB->addItem(QString::fromStdString(mesh->name), int(i));
  MeshesCB->setCurrentIndex(0);
  // The slider signals only changes, so an unmoved slider needs its label set here.
  NumberOfSectionsLbl->setText(QString::number(NumberOfSectionTB->value()));
  PaintBox1->update();
}

// The drawn list shows the ramp and the name; the closed box the ramp as the name's icon.
void TSliceSectionsOptDlg::AddColourMapItem(const TLutArray& map, const QString& name)
{
  const QImage ramp = ColorMapImage(map);
  LUTComboBox->addItem(QPixmap::fromImage(ramp.scaled(LUTComboBox->iconSize())), name, ramp);
}

int TSliceSectionsOptDlg::ChosenMesh() const
{
  return MeshesCB->currentIndex() < 0 ? -1 : MeshesCB->currentData().toInt();
}

void TSliceSectionsOptDlg::LUTComboBoxChange()
{
  const int index = LUTComboBox->currentIndex();
  // The index is -1 when no row is selected.
  if (index < 0) return;
  if (index < IncludedColorMapCount()) {
    IncludedColorMap(index, theLUT);
  } else {
    const TWaitCursor wait;
    // Loads into a copy, so a file that fails to load leaves theLUT as it was.
    TLutArray map = theLUT;
    if (LoadColorMapFile(map, RenderingFolder + LUTComboBox->currentText().toStdString()))
      theLUT = map;
  }
  LastSectionsLUTName = LUTComboBox->currentText();
  PaintBox1->update();
}

void TSliceSectionsOptDlg::FlipButClick()
{
  // Works on the current map, included or loaded; a second click restores it. The remembered name
  // stays the same.
  std::reverse(theLUT.begin(), theLUT.end());
  PaintBox1->update();
}

bool TSliceSectionsOptDlg::eventFilter(QObject* watched, QEvent* event)
{
  if (watched == PaintBox1 && event->type() == QEvent::Paint) {
    QPainter p(PaintBox1);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(PaintBox1->rect(), ColorMapImage(theLUT));
    return true;
  }
  return TBaseForm::eventFilter(watched, event);
}

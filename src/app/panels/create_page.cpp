/*
 * Builds the page from which new records are created and hands out the choices made on it. The
 * checkable buttons each open one sheet of a tab control whose tab bar is hidden, with ShowSheet
 * keeping buttons and sheets in step. The volume and cloud source pickers are refilled from the
 * open patients and keep record addresses as item data. ChosenVolume and ChosenCloudSource look
 * such an address up among the patients again before answering it, since a record may have gone
 * since the last fill. Thresholds and options are read from the controls at the moment they are
 * asked for.
 */
#include "app/panels/create_page.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "document/patient/patient.h"
#include "document/tracing/radiograph.h"
#include "framework/widgets/color_choice.h"
#include "framework/widgets/control_helpers.h"
#include "mesh/model/mesh_surface.h"
#include "volume/record/raw_volume.h"

TCreatePage::TCreatePage(TPropertyPageLinks& links, QWidget* parent)
    : QWidget(parent), links_(links)
{
  setObjectName(QStringLiteral("TabCreate"));
  auto* layout = new QVBoxLayout(this);
  RadAuxCreateMeshBut = new QPushButton(QStringLiteral("Mesh..."), this);
  RadAuxCreateMeshBut->setObjectName(QStringLiteral("RadAuxCreateMeshBut"));
  // The pressed state stands for the open sheet, and its toggled signal drives ShowSheet both
  // ways.
  RadAuxCreateMeshBut->setCheckable(true);
  layout->addWidget(RadAuxCreateMeshBut);

  CreateChildPgCtrl = new QTabWidget(this);
  CreateChildPgCtrl->setObjectName(QStringLiteral("CreateChildPgCtrl"));
  // Without the bar the user cannot change sheets behind the buttons' backs; the tab titles given
  // below stay unseen.
  CreateChildPgCtrl->tabBar()->hide();
  CreateChildPgCtrl->hide();
  layout->addWidget(CreateChildPgCtrl);
  // The stretch takes up the free height below, keeping the buttons and the open sheet at the top.
  // Buttons made later are inserted by position, as adding them at the end would put them beneath
  // it.
  layout->addStretch();

  CreateMeshTS = new QWidget(CreateChildPgCtrl);
  CreateMeshTS->setObjectName(QStringLiteral("CreateMeshTS"));
  CreateChildPgCtrl->addTab(CreateMeshTS, QStringLiteral("Mesh"));
  auto* form = new QFormLayout(CreateMeshTS);
  MeshCreateNameEd = new QLineEdit(CreateMeshTS);
  MeshCreateNameEd->setObjectName(QStringLiteral("MeshCreateNameEd"));
  form->addRow(QStringLiteral("Name:"), MeshCreateNameEd);
  MeshCreateColorPanel = new QPushButton(CreateMeshTS);
  MeshCreateColorPanel->setObjectName(QStringLiteral("MeshCreateColorPanel"));
  form->addRow(QStringLiteral("Colour:"), MeshCreateColorPanel);
  CreateMeshShapesBut = new QPushButton(QStringLiteral("Create Shape"), CreateMeshTS);
  CreateMeshShapesBut->setObjectName(QStringLiteral("CreateMeshShapesBut"));
  form->addRow(CreateMeshShapesBut);

  MeshSelectVolumeCB = Named(new QComboBox(CreateMeshTS), "MeshSelectVolumeCB");
  MeshSelectVolumeCB->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  // Its list drops as wide as the longest "patient - volume" name.
  FitComboDropDownOnDrop(MeshSelectVolumeCB, 0);
  form->addRow(QStringLiteral("Volume:"), MeshSelectVolumeCB);
  auto* thresholding =
      Named(new QGroupBox(QStringLiteral("Thresholding"), CreateMeshTS), "CreateMeshThresholdGB");
  auto* thresholdLayout = new QVBoxLayout(thresholding);
  thresholdLayout->addWidget(new QLabel(QStringLiteral("Threshold:"), thresholding));
  // Object name and caption of each choice. MeshOptions reads the buttons by position, so the
  // order primary, secondary, adaptive must stay.
  const char* const thresholds[3][2] = {{"MeshCreateThresholdPrimary", "Primary"},
                                        {"MeshCreateThresholdSecondary", "Secondary"},
                                        {"MeshCreateThresholdAdaptive", "Adaptive"}};
  for (int i = 0; i < 3; ++i) {
    MeshCreateThresholdRG[i] = Named(
        new QRadioButton(QString::fromLatin1(thresholds[i][1]), thresholding), thresholds[i][0]);
    thresholdLayout->addWidget(MeshCreateThresholdRG[i]);
  }
  // Radio buttons with the same parent exclude one another and cannot be unchecked by a click, so
  // with one checked here there is always a choice.
  MeshCreateThresholdRG[0]->setChecked(true);
  CreateMeshMCQualityCB =
      Named(new QCheckBox(QStringLiteral("Avoid Sliver Triangles"), thresholding),
            "CreateMeshMCQualityCB");
  CreateMeshMCCapCB =
      Named(new QCheckBox(QStringLiteral("Cap Borders"), thresholding), "CreateMeshMCCapCB");
  CreateMeshMCCapCB->setChecked(true);
  CreateMeshThresholdBut = Named(new QToolButton(thresholding), "CreateMeshThresholdBut");
  thresholdLayout->addWidget(CreateMeshMCQualityCB);
  thresholdLayout->addWidget(CreateMeshMCCapCB);
  thresholdLayout->addWidget(CreateMeshThresholdBut);
  form->addRow(thresholding);
  auto* segmentation = Named(new QGroupBox(QStringLiteral("Segmentation"), CreateMeshTS),
                             "CreateMeshSegmentationGB");
  auto* segmentationLayout = new QVBoxLayout(segmentation);
  CreateMeshSegBut = Named(new QToolButton(segmentation), "CreateMeshSegBut");
  segmentationLayout->addWidget(CreateMeshSegBut);
  form->addRow(segmentation);
  auto* merge = Named(new QGroupBox(QStringLiteral("Merge"), CreateMeshTS), "CreateMeshMergeGB");
  auto* mergeForm = new QFormLayout(merge);
  MeshMergeVoxelsCB = Named(new QComboBox(merge), "MeshMergeVoxelsCB");
  // Item 0 is a word and the others are numbers as text, so code that reads the box must treat the
  // first item apart.
  MeshMergeVoxelsCB->addItem(tr("Auto"));
  for (const char* count : {"1000", "800", "600", "400", "200", "100", "50", "20"})
    MeshMergeVoxelsCB->addItem(QString::fromLatin1(count));
  MeshMergeVoxelsCB->setCurrentIndex(0);
  mergeForm->addRow(QStringLiteral("Max Number of Voxels:"), MeshMergeVoxelsCB);
  MeshMergeUseWeightsCB =
      Named(new QCheckBox(QStringLiteral("Use Weights"), merge), "MeshMergeUseWeightsCB");
  MeshMergeUseWeightsCB->setChecked(true);
  mergeForm->addRow(MeshMergeUseWeightsCB);
  MeshMergeBut = Named(new QToolButton(merge), "MeshMergeBut");
  mergeForm->addRow(MeshMergeBut);
  form->addRow(merge);

  RadAuxCreatePtCloudBut =
      Named(new QPushButton(QStringLiteral("Point Cloud..."), this), "RadAuxCreatePtCloudBut");
  RadAuxCreatePtCloudBut->setCheckable(true);
  // The mesh button is at position 0 at this point, so position 1 lies directly beneath it and
  // above the sheets.
  layout->insertWidget(1, RadAuxCreatePtCloudBut);
  CreatePtCloudTS = Named(new QWidget(CreateChildPgCtrl), "CreatePtCloudTS");
  CreateChildPgCtrl->addTab(CreatePtCloudTS, QStringLiteral("Pt. Cloud"));
  auto* cloudForm = new QFormLayout(CreatePtCloudTS);
  CloudCreateNameEd = Named(new QLineEdit(CreatePtCloudTS), "CloudCreateNameEd");
  cloudForm->addRow(QStringLiteral("Name:"), CloudCreateNameEd);
  CloudCreateColorPanel = Named(new QPushButton(CreatePtCloudTS), "CloudCreateColorPanel");
  cloudForm->addRow(QStringLiteral("Colour:"), CloudCreateColorPanel);
  PtCloudSelectSourceCB = Named(new QComboBox(CreatePtCloudTS), "PtCloudSelectSourceCB");
  PtCloudSelectSourceCB->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  FitComboDropDownOnDrop(PtCloudSelectSourceCB, 0);
  cloudForm->addRow(QStringLiteral("Create from:"), PtCloudSelectSourceCB);
  CloudCreateThresholdRG =
      Named(new QGroupBox(QStringLiteral("Threshold:"), CreatePtCloudTS), "CloudCreateThresholdRG");
  auto* cloudThresholds = new QVBoxLayout(CloudCreateThresholdRG);
  // The position in this list is the number CloudThreshold answers: 0 primary, 1 secondary, 2
  // selected voxels.
  const char* const cloudItems[3] = {"Primary Threshold", "Secondary Threshold", "Selected Voxels"};
  for (int i = 0; i < 3; ++i) {
    CloudCreateThresholds[i] =
        new QRadioButton(QString::fromLatin1(cloudItems[i]), CloudCreateThresholdRG);
    cloudThresholds->addWidget(CloudCreateThresholds[i]);
  }
  CloudCreateThresholds[0]->setChecked(true);
  cloudForm->addRow(CloudCreateThresholdRG);
  CreateCloudBut = Named(new QToolButton(CreatePtCloudTS), "CreateCloudBut");
  ShowHistoStickButCloud = Named(new QToolButton(CreatePtCloudTS), "ShowHistoStickButCloud");
  ShowHistoStickButCloud->setCheckable(true);
  // Stays disabled until PtCloudSelectSourceCBChange finds a volume chosen as the source.
  ShowHistoStickButCloud->setEnabled(false);
  auto* cloudButtons = new QHBoxLayout;
  cloudButtons->addWidget(CreateCloudBut);
  cloudButtons->addWidget(ShowHistoStickButCloud);
  cloudButtons->addStretch();
  cloudForm->addRow(cloudButtons);

  // ShowSheet also reads the slice, image and soft body buttons, so these have to exist before the
  // user can press any of the sheet buttons.
  BuildMeshFromImageGroup();
  BuildSliceSheet(*layout);
  BuildImageSheet(*layout);
  BuildSoftBodySheet(*layout);
  // A new dataset has no sheet: the button runs "New Dataset..." at once.
  RadAuxCreateDatasetBut =
      Named(new QPushButton(QStringLiteral("Dataset..."), this), "RadAuxCreateDatasetBut");
  // Inserted last, so that taking position 0 does not shift the positions used for the other
  // buttons.
  layout->insertWidget(0, RadAuxCreateDatasetBut);

  connect(RadAuxCreateMeshBut, &QPushButton::toggled, this,
          [this](bool down) { ShowSheet(CreateMeshTS, down); });
  connect(RadAuxCreatePtCloudBut, &QPushButton::toggled, this,
          [this](bool down) { ShowSheet(CreatePtCloudTS, down); });
  // The colour member is passed by reference and takes the choice itself, so after a click the
  // mesh and cloud colours can differ.
  connect(CloudCreateColorPanel, &QPushButton::clicked, this,
          [this] { CreateColorPanelClick(CloudCreateColorPanel, cloudColour_); });
  connect(PtCloudSelectSourceCB, &QComboBox::currentIndexChanged, this,
          &TCreatePage::PtCloudSelectSourceCBChange);
  connect(MeshCreateColorPanel, &QPushButton::clicked, this,
          [this] { CreateColorPanelClick(MeshCreateColorPanel, meshColour_); });
  connect(CreateMeshShapesBut, &QPushButton::clicked, this,
          [this] { links_.PopupMenu(*CreateMeshShapesBut, "PopupMenuCreateShapes"); });
}

namespace {

void ShowColour(QPushButton* panel, const QColor& colour)
{
  // QColor::name gives the form #rrggbb, so red is set as "background-color: #ff0000"; an alpha
  // value is not carried over.
  panel->setStyleSheet(QStringLiteral("background-color: %1").arg(colour.name()));
}

}  // namespace

// Sets the starting colour of both sheets at once, replacing any colour picked on either before.
void TCreatePage::SetCreateColor(const QColor& colour)
{
  meshColour_ = cloudColour_ = colour;
  ShowColour(MeshCreateColorPanel, colour);
  ShowColour(CloudCreateColorPanel, colour);
}

// One sheet at a time: pressing one button releases the others.
void TCreatePage::ShowSheet(QWidget* sheet, bool show)
{
  // A new sheet with its own button needs an entry here, or its button stays down when another
  // sheet is opened.
  const std::pair<QPushButton*, QWidget*> buttons[] = {{RadAuxCreateMeshBut, CreateMeshTS},
                                                       {RadAuxCreatePtCloudBut, CreatePtCloudTS},
                                                       {RadAuxCreateVSliceBut, CreateVSliceTS},
                                                       {RadAuxCreateImageBut, CreateImageTS},
                                                       {RadAuxCreateSoftBdBut, CreateSoftBdTS}};
  for (const auto& [other, otherSheet] : buttons)
    if (show && otherSheet != sheet && other->isChecked()) {
      // Releasing a button would otherwise signal toggled and enter this method again for its
      // sheet with show false, hiding the control that is about to be shown.
      const QSignalBlocker block(other);
      other->setChecked(false);
    }
  if (show) CreateChildPgCtrl->setCurrentWidget(sheet);
  // With the mesh sheet open, pressing the cloud button releases the mesh button, switches the
  // sheet and keeps the control visible. Pressing the cloud button again arrives with show false
  // and hides the control, leaving no button down.
  CreateChildPgCtrl->setVisible(show);
}

void TCreatePage::CreateColorPanelClick(QPushButton* panel, QColor& colour)
{
  const QColor chosen = ChooseSharedColor(panel, colour);
  // An invalid colour means that none was chosen; the stored colour and the panel then stay as
  // they are.
  if (!chosen.isValid()) return;
  colour = chosen;
  ShowColour(panel, chosen);
}

namespace {

// Refills a picker with the records of the open patients that pass the test, each as
// "patient - record" with the record as its object, and chooses the one chosen before again
// (else the first).
void FillPicker(QComboBox& picker, const std::vector<TQXPatient*>& patients,
                bool (*listed)(const TRadChild&))
{
  // Only an address to compare with: the record may no longer exist, so it must not be
  // dereferenced here.
  const void* chosen = picker.currentData().value<void*>();
  // Clearing and adding items changes the current index several times; the block keeps the change
  // handlers from running on a half-filled list.
  const QSignalBlocker block(&picker);
  picker.clear();
  for (const TQXPatient* patient : patients)
    for (int32_t i = 0; i < patient->ChildCount(); ++i)
      if (TRadChild* record = patient->Child(i); listed(*record))
        picker.addItem(QString::fromStdString(patient->Title() + " - " + record->name),
                       QVariant::fromValue(static_cast<void*>(record)));
  // The items hold plain void pointers, so the const is cast away to search with a value of the
  // same type. With nothing chosen before, the search is for null, which matches no record and
  // gives -1.
  const int index = picker.findData(QVariant::fromValue(const_cast<void*>(chosen)));
  // For an empty picker Qt ignores index 0 and the current index stays -1.
  picker.setCurrentIndex(index >= 0 ? index : 0);
}

// The picker's chosen record while it is still a record of an open patient.
TRadChild* PickedRecord(const QComboBox& picker, const std::vector<TQXPatient*>& patients)
{
  // The stored address is only compared, and the pointer answered comes from the patient's own
  // list, so a record removed since the last fill gives null instead of a dangling pointer.
  const void* chosen = picker.currentData().value<void*>();
  if (!chosen) return nullptr;
  for (const TQXPatient* patient : patients)
    for (int32_t i = 0; i < patient->ChildCount(); ++i)
      if (static_cast<const void*>(patient->Child(i)) == chosen) return patient->Child(i);
  return nullptr;
}

bool IsVolume(const TRadChild& r)
{
  return dynamic_cast<const TRawVolume*>(&r) != nullptr;
}

// The kinds of record offered as a source for a point cloud: volumes, mesh surfaces and
// radiographs.
bool IsCloudSource(const TRadChild& r)
{
  return IsVolume(r) || dynamic_cast<const TMeshSurface*>(&r) ||
         dynamic_cast<const TRadiograph*>(&r);
}

}  // namespace

// Keeps the chosen volume if it is still listed and otherwise falls back to the first; listeners
// of the picker hear nothing of the refill.
void TCreatePage::FillVolumes(const std::vector<TQXPatient*>& patients)
{
  FillPicker(*MeshSelectVolumeCB, patients, &IsVolume);
}

// Null when the picker is empty or its volume no longer belongs to one of the given patients, so
// the caller must test the answer.
TRawVolume* TCreatePage::ChosenVolume(const std::vector<TQXPatient*>& patients) const
{
  return dynamic_cast<TRawVolume*>(PickedRecord(*MeshSelectVolumeCB, patients));
}

TVolumeMeshOptions TCreatePage::MeshOptions() const
{
  TVolumeMeshOptions options;
  // The primary button has no line of its own: with it checked, the threshold keeps the default
  // that TVolumeMeshOptions gives it.
  if (MeshCreateThresholdRG[1]->isChecked()) options.threshold = TVolumeMeshThreshold::Secondary;
  if (MeshCreateThresholdRG[2]->isChecked()) options.threshold = TVolumeMeshThreshold::Adaptive;
  options.avoidSlivers = CreateMeshMCQualityCB->isChecked();
  options.capBorders = CreateMeshMCCapCB->isChecked();
  return options;
}

void TCreatePage::FillCloudSources(const std::vector<TQXPatient*>& patients)
{
  FillPicker(*PtCloudSelectSourceCB, patients, &IsCloudSource);
  // The refill blocks the picker's signals, so the handler is called by hand to fit the threshold
  // controls to the source now chosen.
  PtCloudSelectSourceCBChange();
}

TRadChild* TCreatePage::ChosenCloudSource(const std::vector<TQXPatient*>& patients) const
{
  return PickedRecord(*PtCloudSelectSourceCB, patients);
}

// Answers the position of the checked button, even while the group is disabled because the source
// is a mesh or radiograph; the number has a meaning only for a volume.
int32_t TCreatePage::CloudThreshold() const
{
  for (int32_t i = 0; i < 3; ++i)
    if (CloudCreateThresholds[i]->isChecked()) return i;
  return 0;
}

void TCreatePage::PtCloudSelectSourceCBChange()
{
  if (PtCloudSelectSourceCB->currentIndex() < 0) return;
  // The item data was stored from a TRadChild pointer and must be cast back to exactly that type
  // before the dynamic cast. That cast reads the record itself, without the lookup PickedRecord
  // makes, so the picker must hold only living records when this runs.
  const auto* record =
      static_cast<const TRadChild*>(PtCloudSelectSourceCB->currentData().value<void*>());
  const bool volume = dynamic_cast<const TRawVolume*>(record) != nullptr;
  // Thresholds and selected voxels exist only in a volume, so another kind of source disables both
  // controls.
  CloudCreateThresholdRG->setEnabled(volume);
  ShowHistoStickButCloud->setEnabled(volume);
}

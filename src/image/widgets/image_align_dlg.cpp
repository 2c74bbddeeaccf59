/*
 * Runs a search for the pose at which the selected pixels of one image share the most mutual
 * information with another image, and hands the resulting movement to the host. AlignButClick
 * gathers the samples through PrepareSamples, then gives TAlignSearch callbacks that score a pose,
 * report progress and show each sweep's result by writing the image's matrix directly.
 * AlignRunning links the running search with a second click on the same button, which stops it.
 * MapButClick scores a fixed grid of translations instead and copies the table to the clipboard.
 */
#include "image/widgets/image_align_dlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "framework/program/long_process.h"
#include "framework/program/long_run.h"
#include "framework/program/progress_gauge.h"
#include "framework/program/services.h"
#include "framework/translation/resource_string.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/long_run_scope.h"
#include "framework/widgets/task_message.h"
#include "image/analysis/mutual_information.h"
#include "image/record/raw_image.h"
#include "math/geometry/matrix_ops.h"

namespace {

// The two captions of the same button: the first while idle, the second while a search runs and a
// click means stop.
const ResourceString SAlign{"image_align_dlg.SAlign", "Align"};
const ResourceString SAligning{"image_align_dlg.SAligning", "Aligning... Click to Stop"};
const ResourceString SNoMovementTitle{"image_align_dlg.SNoMovementTitle", "No Movement"};
const ResourceString SNoMovement{
    "image_align_dlg.SNoMovement",
    "No movement is possible. Select at least one of the Positional Adjustment options."};
const ResourceString SNoSelectionTitle{"image_align_dlg.SNoSelectionTitle", "No Image Selection"};
const ResourceString SNoSelection{
    "image_align_dlg.SNoSelection",
    "No area of the image has been selected, or the area is too small. Select a larger area."};

QString Fixed(double v, int decimals)
{
  return QString::number(v, 'f', decimals);
}

}  // namespace

TImageAlignDlg::TImageAlignDlg(TImageAlignHost host, QWidget* owner)
    : TBaseForm(owner), host_(std::move(host))
{
  setObjectName(QStringLiteral("ImageAlignDlg"));
  setWindowTitle(QStringLiteral("Image Align"));
  // A non-modal tool window leaves the main window usable while this one is open; AlignButClick
  // disables it through the host just for the search.
  setWindowFlags(Qt::Tool);
  setModal(false);
  auto* layout = new QVBoxLayout(this);

  ConstraintGB =
      Named(new QGroupBox(QStringLiteral("Allow Positional Adjustment:"), this), "ConstraintGB");
  auto* constraint = new QVBoxLayout(ConstraintGB);
  AdjustX = Named(new QCheckBox(QStringLiteral("X direction"), ConstraintGB), "AdjustX");
  AdjustY = Named(new QCheckBox(QStringLiteral("Y direction"), ConstraintGB), "AdjustY");
  AdjustR = Named(new QCheckBox(QStringLiteral("Rotation"), ConstraintGB), "AdjustR");
  for (QCheckBox* box : {AdjustX, AdjustY, AdjustR}) {
    box->setChecked(true);
    constraint->addWidget(box);
  }
  layout->addWidget(ConstraintGB);

  OptionsRG = Named(new QGroupBox(QStringLiteral("Options:"), this), "OptionsRG");
  auto* options = new QVBoxLayout(OptionsRG);
  // The position in this list is the option number that Option() returns and PoseMutualInformation
  // receives, so reordering the captions would change what they select.
  const char* optionNames[] = {"Nearest Neighbour (NN)", "Linear Interpolation", "Jitter and NN"};
  for (int i = 0; i < 3; ++i) {
    OptionsItems[i] = new QRadioButton(QString::fromUtf8(optionNames[i]), OptionsRG);
    OptionsItems[i]->setObjectName(QStringLiteral("OptionsRG_%1").arg(i));
    options->addWidget(OptionsItems[i]);
  }
  OptionsItems[2]->setChecked(true);
  layout->addWidget(OptionsRG);

  SubsampleRG = Named(new QGroupBox(QStringLiteral("Subsample (random):"), this), "SubsampleRG");
  auto* subsample = new QGridLayout(SubsampleRG);
  for (int i = 0; i < 6; ++i) {
    SubsampleItems[i] =
        new QRadioButton(QStringLiteral("%1%").arg(SubsamplePercent[i]), SubsampleRG);
    SubsampleItems[i]->setObjectName(QStringLiteral("SubsampleRG_%1").arg(i));
    // Fills column by column: 5, 10 and 25 percent on the left, 50, 75 and 100 percent on the
    // right.
    subsample->addWidget(SubsampleItems[i], i % 3, i / 3);
  }
  SubsampleItems[5]->setChecked(true);
  layout->addWidget(SubsampleRG);

  auto* values = new QGridLayout;
  values->addWidget(new QLabel(QStringLiteral("Mutual Information:"), this), 0, 0);
  MutualInfoEd = Named(new QLineEdit(this), "MutualInfoEd");
  values->addWidget(MutualInfoEd, 0, 1);
  values->addWidget(new QLabel(QStringLiteral("Pixels:"), this), 1, 0);
  PixelNumEd = Named(new QLineEdit(this), "PixelNumEd");
  values->addWidget(PixelNumEd, 1, 1);
  MIRunEd = Named(new QLineEdit(this), "MIRunEd");
  values->addWidget(MIRunEd, 2, 0, 1, 2);
  for (QLineEdit* edit : {MutualInfoEd, PixelNumEd, MIRunEd}) edit->setReadOnly(true);
  MIRunEd->hide();
  layout->addLayout(values);

  auto* buttons = new QHBoxLayout;
  AlignBut = Named(new QPushButton(Q(SAlign.str()), this), "AlignBut");
  MapBut = Named(new QPushButton(QStringLiteral("Map MI"), this), "MapBut");
  MapBut->hide();
  HelpBut = Named(new QPushButton(QStringLiteral("Help"), this), "HelpBut");
  buttons->addWidget(AlignBut);
  buttons->addWidget(MapBut);
  buttons->addWidget(HelpBut);
  layout->addLayout(buttons);
  connect(AlignBut, &QPushButton::clicked, this, &TImageAlignDlg::AlignButClick);
  connect(MapBut, &QPushButton::clicked, this, &TImageAlignDlg::MapButClick);
  connect(HelpBut, &QPushButton::clicked, this, &TImageAlignDlg::HelpButClick);
}

int32_t TImageAlignDlg::Option() const
{
  for (int i = 0; i < 3; ++i)
    if (OptionsItems[i]->isChecked()) return i;
  // Matches the button checked in the constructor.
  return 2;
}

int32_t TImageAlignDlg::Subsample() const
{
  for (int i = 0; i < 6; ++i)
    if (SubsampleItems[i]->isChecked()) return SubsamplePercent[i];
  return 100;
}

void TImageAlignDlg::EnableControls(bool flag)
{
  // findChildren descends through the group boxes and also returns the Align button, so a caller
  // that disables everything must enable that button again to keep the stop click working.
  for (QWidget* w : findChildren<QWidget*>()) w->setEnabled(flag);
}

void TImageAlignDlg::HelpButClick()
{
  MainServices().ShowHelpTopic(HelpContext);
}

// Fills samples with the selected pixel coordinates, thinned to the chosen percentage, and centre
// with the middle of the selection. On false the caller must give up: centre is then not set and
// samples holds the short selection.
bool TImageAlignDlg::PrepareSamples(TRawImage& moving, TV2WordArray& samples, vectord2& centre,
                                    bool showMessage)
{
  moving.SelectionCoords(samples);
  // The minimum of 10 applies to the whole selection, before thinning.
  if (samples.size() < 10) {
    if (showMessage)
      ShowTaskMessage(this, Q(SNoSelectionTitle.str()), Q(SNoSelection.str()), tdiNone, tcbClose,
                      tcbClose);
    return false;
  }
  // Taken before thinning, so the centre does not shift with the random draw.
  centre = CoordsCentre(samples);
  SubsampleCoords(samples, Subsample(), Random);
  PixelNumEd->setText(QString::number(samples.size()));
  return true;
}

void TImageAlignDlg::AlignButClick()
{
  // This handler is entered again while the first call is still inside search.Run. The second call
  // just clears the flag; keepRunning then returns false, and the first call does the cleaning up.
  if (AlignRunning) {
    AlignRunning = false;
    return;
  }
  TRawImage* moving = host_.movingImage ? host_.movingImage() : nullptr;
  TRawImage* fixed = host_.fixedImage ? host_.fixedImage() : nullptr;
  // An image cannot be aligned with itself, and both images are needed to score a pose.
  if (!moving || !fixed || moving == fixed) return;
  if (!AdjustX->isChecked() && !AdjustY->isChecked() && !AdjustR->isChecked()) {
    ShowTaskMessage(this, Q(SNoMovementTitle.str()), Q(SNoMovement.str()), tdiNone, tcbClose,
                    tcbClose);
    return;
  }
  // sweepDone overwrites theMatrix during the search, so the starting pose is kept for the
  // relative movement and for putting the image back.
  const TMatrix4d startPose = moving->theMatrix;
  TV2WordArray samples;
  vectord2 centre{0, 0};
  if (!PrepareSamples(*moving, samples, centre, true)) return;
  // The moving image's values are read once; after that just the pose changes between evaluations.
  T1DByteVector a;
  moving->PixelValuesAtCoords(samples, a);
  const int32_t option = Option();
  // The score of the unmoved image, which the search receives as its starting value.
  double best = PoseMutualInformation(*fixed, samples, a, moving->theMatrix, option);
  MutualInfoEd->setText(Fixed(best, 6));

  MIRunEd->show();
  // Order matters: everything is disabled first, then the Align button alone is enabled as the
  // stop button.
  EnableControls(false);
  AlignBut->setEnabled(true);
  AlignBut->setText(Q(SAligning.str()));
  if (host_.enableMainWindow) host_.enableMainWindow(false);
  AlignRunning = true;

  TAlignSearch search;
  search.adjustX = AdjustX->isChecked();
  search.adjustY = AdjustY->isChecked();
  search.adjustR = AdjustR->isChecked();
  search.centre = centre;
  // The callbacks capture locals by reference, which holds because Run finishes before this
  // function returns.
  search.evaluate = [&](const TMatrix4d& pose) {
    return PoseMutualInformation(*fixed, samples, a, pose, option);
  };
  // Two ways to stop: the long-run machinery, or the flag cleared by a second click.
  search.keepRunning = [this] { return LongProcessGoOn() && AlignRunning; };
  search.candidateDone = [this](int32_t j, int32_t k, double v) {
    MIRunEd->setText(QStringLiteral("%1 of %2: %3").arg(j).arg(k).arg(Fixed(v, 6)));
  };
  search.sweepDone = [&](const TMatrix4d& pose, double value) {
    // A temporary pose for the display, undone before the movement is applied.
    moving->theMatrix = pose;
    MainServices().DrawDisplay();
    MutualInfoEd->setText(Fixed(value, 6));
  };
  TMatrix4d found = startPose;
  {
    // A long run shown by this window; the display follows each pose it keeps.
    const TLongRunScope run(this, nullptr, nullptr, false);
    found = search.Run(startPose, best);
  }

  if (host_.enableMainWindow) host_.enableMainWindow(true);
  AlignRunning = false;
  EnableControls(true);
  MIRunEd->hide();
  AlignBut->setText(Q(SAlign.str()));

  // The movement that leads from the starting pose to the found one; when both are equal it is the
  // identity. A stopped search comes through here as well, with whatever pose Run returned.
  const TMatrix4d relative = MatrixMultiply4x4D(MatrixInverse4x4D(startPose), found);
  // The host receives a relative transform, so the image must be back at its starting pose or the
  // movement would count twice.
  moving->theMatrix = startPose;
  if (host_.applyMovement) host_.applyMovement(*moving, relative);
}

void TImageAlignDlg::MapButClick()
{
  TRawImage* moving = host_.movingImage ? host_.movingImage() : nullptr;
  TRawImage* fixed = host_.fixedImage ? host_.fixedImage() : nullptr;
  if (!moving || !fixed || moving == fixed) return;
  TV2WordArray samples;
  vectord2 centre{0, 0};
  // Too small a selection ends the map without a message, unlike the alignment.
  if (!PrepareSamples(*moving, samples, centre, false)) return;
  T1DByteVector a;
  moving->PixelValuesAtCoords(samples, a);
  const TMatrix4d kept = moving->theMatrix;
  const int32_t option = Option();
  QString text;
  // Set after the last row, so an early return from the loop leaves it false.
  bool whole = false;
  // 101 x 101 poses, each resampling every pixel: a stoppable run, row by row.
  RunLongProcess(
      [&](TLongProcessStruct& s) {
        StartGauge(s.gauge, 101);
        // Each ty gives one line of text and each tx one tab-separated column, 10201 scores in
        // all, with translations measured from the kept pose.
        for (int ty = -50; ty <= 50; ++ty) {
          for (int tx = -50; tx <= 50; ++tx) {
            const double v = PoseMutualInformation(
                *fixed, samples, a, MatrixTranslate4x4D(kept, tx, ty, 0, false), option);
            MutualInfoEd->setText(Fixed(v, 6));
            text += Fixed(v, 5) + QLatin1Char('\t');
          }
          text += QStringLiteral("\r\n");
          // Adding 51 turns -50..50 into steps 1..101, matching the gauge's range.
          if (!LongProcessStep(s.gauge, ty + 51)) return;
        }
        whole = true;
      },
      {}, {});
  moving->theMatrix = kept;
  // A stopped map leaves the clipboard as it was rather than holding part of the rows.
  if (whole) QApplication::clipboard()->setText(text);
}

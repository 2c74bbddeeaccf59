/*
 * Runs the dialog that superimposes the chosen datasets, analyses them and writes the results as
 * text. The controls hold the settings, and Input, Sections and Options turn them into plain
 * structures for the run. OKBtnClick checks the entries with ReadyToRun, then calls Calculate,
 * which reports through callbacks and passes a finished run to WriteResults. A run that ends early
 * throws TRunEnded, which OKBtnClick catches without a further message. The form cannot be closed
 * while Run.Running is set.
 */
#include "stats/widgets/proc_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <chrono>
#include <filesystem>
#include <memory>

#include "document/elements/value_text.h"
#include "document/tracing/template_files.h"
#include "document/tracing/xray_type.h"
#include "framework/files/file_io.h"
#include "framework/program/long_process.h"
#include "framework/program/program_folders.h"
#include "framework/program/services.h"
#include "framework/text/format_settings.h"
#include "framework/widgets/balloon_tip.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/help_key.h"
#include "framework/widgets/long_run_scope.h"
#include "stats/pca/symmetric_eigen.h"
#include "stats/report/procrustes_pca_run.h"

namespace {

QCheckBox* Check(QWidget* parent, const char* name, const char* caption, bool checked)
{
  auto* b = Named(new QCheckBox(QString::fromUtf8(caption), parent), name);
  b->setChecked(checked);
  return b;
}

// The layout is attached to the box on creation, so callers can add widgets through the box's
// layout().
QGroupBox* Group(QWidget* parent, const char* name, const char* caption)
{
  auto* g = Named(new QGroupBox(QString::fromUtf8(caption), parent), name);
  new QVBoxLayout(g);
  return g;
}

// Ends a run by a stop request, a refusal or a closed message.
struct TRunEnded {};

}  // namespace

TProcForm::TProcForm(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("ProcForm"));
  setWindowTitle(QStringLiteral("Generalized Procrustes and PCA"));
  BuildControls();
  CloseBalloonTipWithWindow(this);
  // Held as a replaceable function, so FileOutButClick does not depend on this dialog. An empty
  // result means that no file was chosen.
  chooseOutputFile = [this] {
    return ChooseSaveFile(this, Q(DataFilePath),
                          QStringLiteral("Text files (*.txt);;Data files (*.dat);;All files (*)"),
                          QStringLiteral("txt"));
  };
}

TProcForm::~TProcForm() = default;

// Creates the controls from top to bottom, sets their starting choices, and connects them at the
// end. The collection of Run.locked has to follow the creation of the controls, since it looks at
// those that exist by then.
void TProcForm::BuildControls()
{
  auto* top = new QVBoxLayout(this);
  auto* input = new QGridLayout;
  FileInBut = Named(new QPushButton(QStringLiteral("&Select..."), this), "FileInBut");
  FileInLbl = Named(new QLabel(this), "FileInLbl");
  FileInEd = Named(new QLineEdit(this), "FileInEd");
  FileInEd->setReadOnly(true);
  input->addWidget(FileInBut, 0, 0);
  input->addWidget(FileInLbl, 0, 1);
  input->addWidget(FileInEd, 0, 2);
  input->addWidget(new QLabel(QStringLiteral("&Template:"), this), 1, 0);
  TypeNamesCB = Named(new QComboBox(this), "TypeNamesCB");
  input->addWidget(TypeNamesCB, 1, 1, 1, 2);
  input->addWidget(new QLabel(QStringLiteral("Sha&pe:"), this), 2, 0);
  GraphicsCB = Named(new QComboBox(this), "GraphicsCB");
  input->addWidget(GraphicsCB, 2, 1, 1, 2);
  top->addLayout(input);
  FlipVerticalCB =
      Check(this, "FlipVerticalCB", "Flip &Y-axis (uncheck for Template definition)", false);
  top->addWidget(FlipVerticalCB);

  top->addWidget(new QLabel(QStringLiteral("Options "), this));
  auto* options = new QHBoxLayout;
  // Builds one box of radio buttons and stores each button in the member its item points to. The
  // first item starts out checked, so the order of the items sets the defaults: life size,
  // partial, shape space and orthogonal. A button group per box keeps the choices of one box
  // independent of the others.
  auto radios =
      [&](QGroupBox*& box, const char* name, const char* caption,
          std::initializer_list<std::pair<QRadioButton**, std::pair<const char*, const char*>>>
              items) {
        box = Group(this, name, caption);
        auto* group = new QButtonGroup(box);
        for (const auto& [target, text] : items)
          *target = Radio(box, text.first, text.second, group);
        (*items.begin()->first)->setChecked(true);
        options->addWidget(box);
      };
  radios(MagnOpt, "MagnOpt", "&Magnification",
         {{&MagnLifeRB, {"MagnLifeRB", "Life size (LIFE)"}},
          {&MagnXrayRB, {"MagnXrayRB", "Radiograph size (XRAY)"}}});
  radios(ProcrustesDistRG, "ProcrustesDistRG", "&Procrustes",
         {{&PartialRB, {"PartialRB", "Partial (size=1)"}}, {&FullRB, {"FullRB", "Full"}}});
  radios(SpaceOptRG, "SpaceOptRG", "&Space",
         {{&ShapeSpaceRB, {"ShapeSpaceRB", "Shape space"}},
          {&FormSpaceRB, {"FormSpaceRB", "Form space (includes log of size)"}}});
  radios(TangentProjRB, "TangentProjRB", "&Tangent plane projection",
         {{&OrthogonalRB, {"OrthogonalRB", "Orthogonal"}},
          {&StereographicRB, {"StereographicRB", "Stereographic"}},
          {&NoProjectionRB, {"NoProjectionRB", "None"}}});
  top->addLayout(options);

  top->addWidget(new QLabel(QStringLiteral("Output, required for Template "), this));
  auto* output = new QGridLayout;
  ConsensusCB = Check(this, "ConsensusCB", "&Consensus (mean)", true);
  VariancesCB = Check(this, "VariancesCB", "PC &Variances", true);
  // Starts unchecked, unlike the other main results, because of the time it takes.
  StoppingCriteriaCB = Check(this, "StoppingCriteriaCB", "PCA stopping &criteria (slow):", false);
  RandomNumCB = Named(new QComboBox(this), "RandomNumCB");
  LoadingsCB = Check(this, "LoadingsCB", "PC &Loadings [Coord, PC]", true);
  LoadingsByPCcb = Check(this, "LoadingsByPCcb", "PC &Loadings [PC]", false);
  LoadingsByPCcb->setToolTip(
      QStringLiteral("PC 1:\nx1, y1, z1\nx2, y2, z2\n...\nPC 2:\nx1, y1, z1\n..."));
  PCsCB = Check(this, "PCsCB", "Sc&ores", true);
  int row = 0;
  for (QCheckBox* c :
       {ConsensusCB, VariancesCB, StoppingCriteriaCB, LoadingsCB, LoadingsByPCcb, PCsCB})
    output->addWidget(c, row++, 0);
  auto* randomRow = new QHBoxLayout;
  randomRow->addWidget(new QLabel(QStringLiteral("&Randomizations:"), this));
  randomRow->addWidget(RandomNumCB);
  // Row 2 is the row of StoppingCriteriaCB, third in the list above, so the number of
  // randomizations stands beside the option it belongs to. Reordering that list means changing
  // this number.
  output->addLayout(randomRow, 2, 1);
  top->addLayout(output);

  top->addWidget(new QLabel(QStringLiteral("Additional output "), this));
  auto* extra = new QGridLayout;
  ResidualsCB = Check(this, "ResidualsCB", "&Residuals [X, Y, Z, ...]", false);
  ResidualsCB->setToolTip(QStringLiteral("x1, y1, z1, x2, y2, z2, ..."));
  ResidualsByPtCB = Check(this, "ResidualsByPtCB", "&Residuals [Pt, dim]", false);
  ResidualsByPtCB->setToolTip(QStringLiteral("x1, y1, z1\nx2, y2, z2\nx3, y3, z3\n..."));
  SizesCB = Check(this, "SizesCB", "Si&zes (mm)", true);
  DistancesCB = Check(this, "DistancesCB", "&Distances from consensus", false);
  GroupsCB = Check(this, "GroupsCB", "&Groups (by sex)", true);
  row = 0;
  for (QCheckBox* c : {ResidualsCB, ResidualsByPtCB, SizesCB, DistancesCB, GroupsCB})
    extra->addWidget(c, row++, 0);
  extra->addWidget(new QLabel(QStringLiteral("Using consensus as reference:"), this), 0, 1);
  BendingMatrixCB = Check(this, "BendingMatrixCB", "&Bending energy matrix", false);
  PartialWarpsCB = Check(this, "PartialWarpsCB", "Partial &warp scores", false);
  extra->addWidget(BendingMatrixCB, 1, 1);
  extra->addWidget(PartialWarpsCB, 2, 1);
  IncludeGB = Group(this, "IncludeGB", "Include in output");
  // Makes a label option inside the IncludeGB box, unchecked at first. The tooltip is set only if
  // a hint is given.
  auto include = [this](const char* name, const char* caption, const char* hint = nullptr) {
    QCheckBox* c = Check(IncludeGB, name, caption, false);
    if (hint) c->setToolTip(QString::fromUtf8(hint));
    IncludeGB->layout()->addWidget(c);
    return c;
  };
  IdCB = include("IdCB", "&ID");
  NameCB = include("NameCB", "&Name");
  AgeCB = include("AgeCB", "A&ge on dataset", "Age when dataset was taken");
  DobCB = include("DobCB", "Date of &Birth");
  SexCB = include("SexCB", "&Sex (F - M)", "Sex as F(emale) or M(ale)");
  SexNumCB = include("SexNumCB", "Se&x (1 - 0)", "Sex as 1(=Female) or 0(=Male)");
  CommentsCB = include("CommentsCB", "&Comments");
  MagnCB = include("MagnCB", "&Magnification");
  DateTakenCB = include("DateTakenCB", "Date Ta&ken");
  // Spans six rows so that the tall box does not stretch the first row of the neighbouring
  // columns.
  extra->addWidget(IncludeGB, 0, 2, 6, 1);
  top->addLayout(extra);

  auto* out = new QHBoxLayout;
  FileOutBut = Named(new QPushButton(QStringLiteral("Output F&ile..."), this), "FileOutBut");
  FileOutEd = Named(new QLineEdit(this), "FileOutEd");
  FileOutEd->setReadOnly(true);
  SetFileText(FileOutEd, QStringLiteral("No output file selected"), true);
  out->addWidget(FileOutBut);
  out->addWidget(FileOutEd, 1);
  top->addLayout(out);

  auto* progress = new QHBoxLayout;
  ProgressLbl = Named(new QLabel(this), "ProgressLbl");
  // The label's text width is ignored in the layout. Otherwise a long status text would widen the
  // form, whose size follows the layout.
  ProgressLbl->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  ProgressBar1 = Named(new QProgressBar(this), "ProgressBar1");
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  progress->addWidget(ProgressLbl, 1);
  progress->addWidget(ProgressBar1, 1);
  top->addLayout(progress);

  auto* buttons = new QHBoxLayout;
  OKBtn = Named(new QPushButton(QStringLiteral("&Calculate"), this), "OKBtn");
  CancelBut = Named(new QPushButton(QStringLiteral("Close"), this), "CancelBut");
  HelpBut = Named(new QPushButton(QStringLiteral("&Help"), this), "HelpBut");
  buttons->addStretch();
  for (QPushButton* b : {OKBtn, CancelBut, HelpBut}) buttons->addWidget(b);
  top->addLayout(buttons);

  Run.Attach(this, OKBtn, ProgressLbl, QStringLiteral("&Calculate"), QStringLiteral("Cancel"));
  Run.pathEllipsis = true;
  OKBtn->setProperty("ImageIndex", CalculateImage);
  // Keeps the window at the layout's preferred size, so the user cannot resize it.
  top->setSizeConstraint(QLayout::SetFixedSize);
  // The search is recursive and also finds widgets nested inside other controls, so the parent
  // test keeps direct children of the form. Buttons within a group box are left out because the
  // box stands for them: in Qt, disabling a parent disables its children. The calculate button
  // stays out since it also serves to stop the run.
  for (QWidget* w : findChildren<QWidget*>())
    if (w != OKBtn && w != HelpBut && w != ProgressLbl && w != ProgressBar1 &&
        !qobject_cast<QGroupBox*>(w->parentWidget()) && w->parentWidget() == this)
      Run.locked.push_back(w);

  connect(FileInBut, &QPushButton::clicked, this, &TProcForm::FileInButClick);
  connect(FileOutBut, &QPushButton::clicked, this, &TProcForm::FileOutButClick);
  // activated fires on a user's choice and not when code changes the index. Refilling the list
  // therefore does not call the handler, and showEvent has to call it itself.
  connect(TypeNamesCB, &QComboBox::activated, this, &TProcForm::TypeNamesCBChange);
  // Only a user's choice is remembered. When another template lacks the shape and the first one is
  // selected instead, the remembered name stays and is found again on returning to a template that
  // has it.
  connect(GraphicsCB, &QComboBox::activated, this,
          [this] { ChosenShapeName = GraphicsCB->currentText().toStdString(); });
  connect(OKBtn, &QPushButton::clicked, this, &TProcForm::OKBtnClick);
  // reject ends in done, so the button obeys the same refusal during a run as the window's own
  // close command.
  connect(CancelBut, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBut, &QPushButton::clicked, this, [] { MainServices().ShowHelpTopic(HelpContext); });
  AddHelpKey(this, HelpContext);
}

// Starts a new session with no input selected and the template list read again. The check boxes,
// radio buttons and OutputFileName are not touched, so they carry over from the last showing.
void TProcForm::showEvent(QShowEvent* event)
{
  TBaseForm::showEvent(event);
  // Changing the window's Close command shows it again; only a new showing starts over.
  if (showing_) return;
  showing_ = true;
  Run.Progress(QStringLiteral("Ready"));
  FileInLbl->clear();
  SourceFileName.clear();
  SetFileText(FileInEd, QStringLiteral("No datasets or patients selected"), true);
  // The order matters: the first call selects a template, and the second lists the shapes of the
  // selected one.
  UpdateTypeList();
  TypeNamesCBChange();
  OKBtn->setText(QStringLiteral("&Calculate"));
  OKBtn->setProperty("ImageIndex", CalculateImage);
  RandomNumCB->clear();
  // Options converts the chosen text to a number, so the entries must remain plain digits.
  for (const char* n : {"100", "500", "1000", "5000", "10000"})
    RandomNumCB->addItem(QString::fromLatin1(n));
  RandomNumCB->setCurrentIndex(0);
}

void TProcForm::done(int result)
{
  // The calculation is still using this form's members, so a request to close is ignored and the
  // selection is kept.
  if (Run.Running) return;
  // Lets the next showEvent set the form up again.
  showing_ = false;
  SelectedEntries.clear();
  TBaseForm::done(result);
}

void TProcForm::FileInButClick()
{
  Run.PickRecords(pickRecords, SourceFileName, SelectedEntries, FileInLbl, FileInEd,
                  QStringLiteral("%1 selected"));
}

void TProcForm::FileOutButClick()
{
  const std::string file = chooseOutputFile ? chooseOutputFile() : std::string();
  // Cancelling the dialog leaves the earlier output file in force.
  if (file.empty()) return;
  OutputFileName = file;
  SetFileText(FileOutEd, Q(file), false);
}

// Refills the list from the templates now available and selects the remembered one again. The
// match is exact and respects case. If the name is gone, the first entry is taken, and an empty
// list gets index -1.
void TProcForm::UpdateTypeList()
{
  TypeNamesCB->setEnabled(true);
  TypeNamesCB->clear();
  for (const TTemplateFileName& t : GetTemplates()) TypeNamesCB->addItem(Q(t.templateName));
  const int at =
      TypeNamesCB->findText(Q(ChosenTemplateName), Qt::MatchExactly | Qt::MatchCaseSensitive);
  TypeNamesCB->setCurrentIndex(at >= 0 ? at : (TypeNamesCB->count() > 0 ? 0 : -1));
}

// Takes over the selected template's name and lists the shapes its file contains. A missing or
// unreadable file leaves the list empty, which ReadyToRun later reports as no shape selected.
void TProcForm::TypeNamesCBChange()
{
  GraphicsCB->clear();
  ChosenTemplateName = TypeNamesCB->currentText().toStdString();
  const std::string file = GetTemplateFileName(ChosenTemplateName);
  if (!file.empty()) {
    // The file is read into a temporary object used just for its element names, and only elements
    // of kind xrPCA are offered.
    TXRayType scratch;
    scratch.FileName = file;
    if (scratch.ReadFromFile(file))
      for (const std::string& n : scratch.ElementNames({xrPCA})) GraphicsCB->addItem(Q(n));
  }
  const int at =
      GraphicsCB->findText(Q(ChosenShapeName), Qt::MatchExactly | Qt::MatchCaseSensitive);
  GraphicsCB->setCurrentIndex(at >= 0 ? at : (GraphicsCB->count() > 0 ? 0 : -1));
}

// Collects the settings by value, so that the run works with the state at the moment it started.
TBatchInput TProcForm::Input() const
{
  TBatchInput in;
  in.fileName = SourceFileName;
  in.entries = SelectedEntries;
  in.templateName = TypeNamesCB->currentText().toStdString();
  in.shapeName = GraphicsCB->currentText().toStdString();
  in.flipY = FlipVerticalCB->isChecked();
  // Of the two magnification buttons only this one is read; radiograph size is the case where it
  // is unchecked.
  in.lifeSize = MagnLifeRB->isChecked();
  TLabelOptions& l = in.label;
  l.id = IdCB->isChecked();
  l.name = NameCB->isChecked();
  l.age = AgeCB->isChecked();
  l.birthDate = DobCB->isChecked();
  l.sexLetter = SexCB->isChecked();
  l.sexNumber = SexNumCB->isChecked();
  l.comments = CommentsCB->isChecked();
  l.magnification = MagnCB->isChecked();
  l.dateTaken = DateTakenCB->isChecked();
  return in;
}

TResultsSections TProcForm::Sections() const
{
  TResultsSections s;
  s.consensus = ConsensusCB->isChecked();
  s.variances = VariancesCB->isChecked();
  s.stoppingCriteria = StoppingCriteriaCB->isChecked();
  s.loadings = LoadingsCB->isChecked();
  s.loadingsByPC = LoadingsByPCcb->isChecked();
  s.scores = PCsCB->isChecked();
  s.residuals = ResidualsCB->isChecked();
  s.residualsByPoint = ResidualsByPtCB->isChecked();
  s.sizes = SizesCB->isChecked();
  s.distances = DistancesCB->isChecked();
  s.groups = GroupsCB->isChecked();
  s.bendingMatrix = BendingMatrixCB->isChecked();
  s.partialWarps = PartialWarpsCB->isChecked();
  // There is no check box for this section: it is on as soon as one of the label options is
  // checked.
  s.labels = Input().label.Any();
  return s;
}

void TProcForm::Balloon(QWidget* control, const QString& title, const QString& text)
{
  // The title is recorded even when there is no BalloonTip to show it.
  lastBalloon = title;
  if (BalloonTip) BalloonTip->Show(control, 0, title, text);
}

int TProcForm::Message(const QString& title, TTaskDialogIcon icon, TTaskDialogCommonButtons buttons,
                       const QString& text)
{
  return Run.Message(title, icon, buttons, text);
}

// Checks the entries in the order they are filled in and stops at the first problem, so the user
// sees one message at a time. The overwrite question comes last and is asked only when everything
// else is in order.
bool TProcForm::ReadyToRun()
{
  // Both parts are needed: a file may be named while no entry in it has been selected.
  if (SourceFileName.empty() || SelectedEntries.empty()) {
    Balloon(FileInBut, QStringLiteral("No datasets have been selected"),
            QStringLiteral("Click the Select button"));
    return false;
  }
  if (GraphicsCB->currentText().isEmpty()) {
    Balloon(GraphicsCB, QStringLiteral("No shape has been selected"),
            QStringLiteral("The selected template does not contain any shapes"));
    return false;
  }
  if (!Sections().AnyOutput()) {
    Message(QStringLiteral("No output option has been selected"));
    return false;
  }
  if (OutputFileName.empty()) {
    Balloon(FileOutBut, QStringLiteral("No output file has been selected"),
            QStringLiteral("Click the Output File button"));
    return false;
  }
  // Tested before the overwrite question, since agreeing there would replace the datasets that are
  // about to be read.
  if (SameFile(OutputFileName, SourceFileName)) {
    Message(QStringLiteral("Dataset and output files are the same"));
    return false;
  }
  // No question is asked for a new file. Closing the message counts as a refusal, because only Yes
  // lets the run go on.
  if (std::filesystem::exists(OutputFileName) &&
      Message(QStringLiteral("Output file already exists. Overwrite it?"), tdiWarning,
              tcbYes | tcbNo) != mrYes)
    return false;
  return true;
}

// One button both starts and stops. During a run, a click arrives here again while the first call
// is still inside Calculate, and RequestStop then takes it as a wish to stop.
void TProcForm::OKBtnClick()
{
  if (Run.RequestStop()) {
    // Disabled so that the request is not repeated while the run is winding down.
    OKBtn->setEnabled(false);
    return;
  }
  if (!ReadyToRun()) return;
  // Must come before Calculate: its goOn callback tests Run.Running and would otherwise end the
  // run at the first check.
  Run.SetRunning(true);
  OKBtn->setProperty("ImageIndex", StopImage);
  // Reset for each run, so the question about unusable datasets is asked at most once per run.
  continueAsked_ = false;
  TProgressBarGauge gauge(ProgressBar1);
  // The handlers are tried in order, so the general one stands last. TRunEnded shows nothing,
  // because the user either asked for the end or has already seen its reason.
  try {
    // Both objects live inside the try block, so they are destroyed before a handler runs, and the
    // wait cursor is gone when an error message appears.
    const TLongRunScope scope(this, &gauge);
    const TWaitCursor wait;
    Calculate(gauge);
  } catch (const TRunEnded&) {
  } catch (const EProcrustesInput& e) {
    Message(QStringLiteral("The datasets could not be superimposed"), tdiError, tcbClose,
            QString::fromUtf8(e.what()));
  } catch (const EEigenFailure& e) {
    Message(QStringLiteral("The analysis could not be completed"), tdiError, tcbClose,
            QString::fromUtf8(e.what()));
  } catch (const std::exception& e) {
    Message(QStringLiteral("Sorry, an unexpected error occurred"), tdiError, tcbClose,
            QString::fromUtf8(e.what()));
  }
  Run.Progress(QStringLiteral("Completed"));
  ProgressBar1->setValue(0);
  // Reached after success and after each caught exception alike, so the form does not stay in its
  // running state.
  Run.SetRunning(false);
  OKBtn->setProperty("ImageIndex", CalculateImage);
}

// Sets up the callbacks, runs the analysis and writes the results. It returns normally only when
// the results were written; other endings leave by an exception. The callbacks refer to the form
// and the gauge and are used only during the call below.
void TProcForm::Calculate(TProgressGauge& gauge)
{
  TProcrustesPCAFeedback feedback;
  // Both conditions must hold: a stop request ends the run through one of them, and
  // LongProcessGoOn is asked only while the run is still on.
  feedback.batch.goOn = [this] { return Run.Running && LongProcessGoOn(); };
  feedback.batch.status = [this](const std::string& text) { Run.Progress(Q(text)); };
  feedback.batch.progress = [&gauge](int32_t position, int32_t max) {
    gauge.SetMax(max);
    gauge.SetPosition(position);
  };
  // Decides whether to go on after a dataset that cannot be used. With three of them, the first
  // brings up the question; after a Yes the other two are just noted in the console. Any other
  // answer returns false.
  feedback.batch.unusable = [this](const std::string& name) {
    MainServices().PostToConsole("Could not use dataset \"" + name + "\"", 2, -1);
    if (continueAsked_) return true;
    continueAsked_ = true;
    return Message(
               QStringLiteral("Cannot use dataset \"%1\": some points are missing").arg(Q(name)),
               tdiError, tcbYes | tcbNo,
               QStringLiteral("Continue processing remaining datasets?")) == mrYes;
  };
  feedback.superimposed = [](const TProcrustesResult& fit) {
    MainServices().PostToConsole("Generalized Procrustes alignment completed after " +
                                     std::to_string(fit.iterations) + " iterations at " +
                                     FormatFloat("0.0000E+000", fit.change, ValueFormatSettings) +
                                     " accuracy.",
                                 0, -1);
  };
  // Marks the slow stage: the button's caption changes to Stop and the bar starts again from zero.
  feedback.criteriaStarting = [this] {
    OKBtn->setText(QStringLiteral("&Stop"));
    ProgressBar1->setValue(0);
  };
  gauge.SetMax(100);
  // Kept in a variable because the messages below name the template the run was given, not what
  // the list shows by then.
  const TBatchInput input = Input();
  const TProcrustesPCARun run = RunProcrustesPCA(input, Options(), feedback, &gauge);
  // Only Done returns. The other outcomes show their message, if they have one, and fall out of
  // the switch to the throw.
  switch (run.outcome) {
    case TProcrustesPCAOutcome::Done:
      ProgressBar1->setValue(0);
      WriteResults(run);
      return;
    // No message, since the run was stopped on request.
    case TProcrustesPCAOutcome::Stopped:
      break;
    case TProcrustesPCAOutcome::ReadFailed:
      Message(QStringLiteral("The datasets could not be read"), tdiError, tcbClose, Q(run.error));
      break;
    case TProcrustesPCAOutcome::NoDatasets:
      Message(QStringLiteral("No Datasets of Template \"%1\" were found in the file")
                  .arg(Q(input.templateName)),
              tdiNone, tcbClose, QStringLiteral("No results could be computed."));
      break;
    case TProcrustesPCAOutcome::OneDataset:
      Message(QStringLiteral("Only one Dataset of Template \"%1\" was found in the file")
                  .arg(Q(input.templateName)),
              tdiNone, tcbClose,
              QStringLiteral("Procrustes superimposition and PCA need at least two datasets."));
      break;
  }
  // An exception rather than a return, so that WriteResults and this method end an unfinished run
  // in the same way.
  throw TRunEnded();
}

// Translates the remaining controls. In each group the last choice is found by elimination, for
// instance no projection when neither of the other two buttons is checked.
TProcrustesPCAOptions TProcForm::Options() const
{
  TProcrustesPCAOptions o;
  o.kind = FullRB->isChecked() ? TProcrustesKind::Full : TProcrustesKind::Partial;
  o.projection = OrthogonalRB->isChecked()      ? TTangentProjection::Orthogonal
                 : StereographicRB->isChecked() ? TTangentProjection::Stereographic
                                                : TTangentProjection::None;
  o.space = FormSpaceRB->isChecked() ? TShapeSpace::Form : TShapeSpace::Shape;
  o.sections = Sections();
  // The text "1000" becomes 1000; with nothing selected the text is empty and toInt gives 0.
  o.permutations = RandomNumCB->currentText().toInt();
  // The clock gives a new seed for each run, so permutation results can differ slightly between
  // runs on the same data. The cast keeps the low 32 bits.
  o.seed = static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  return o;
}

// Repeats the attempt until the file is written or the user gives up. The computed results stay in
// run, so a retry costs no new calculation.
void TProcForm::WriteResults(const TProcrustesPCARun& run)
{
  Run.Progress(QStringLiteral("Writing..."));
  for (;;) {
    try {
      // The check boxes are read again here, so they must still stand as they did when Options
      // passed them to the run.
      WriteResultsFile(OutputFileName, run.table, run.pca, run.warps, Sections());
      return;
    } catch (const std::exception& e) {
      MainServices().PostToConsole(e.what(), 2, -1);
      // Anything but Retry, closing the message included, ends the run through TRunEnded.
      if (Message(QStringLiteral("Could not write to file %1. Retry?").arg(Q(OutputFileName)),
                  tdiNone, tcbRetry | tcbCancel,
                  QStringLiteral("File may be in use.\nClose the file from any other program that "
                                 "may be using it and try again.")) != mrRetry)
        throw TRunEnded();
    }
  }
}

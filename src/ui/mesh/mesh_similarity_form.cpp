/*
 * Compares each mesh of one group with those of another in a batch run and writes the distances to
 * a text file or a worksheet. OKBtnClick drives it: ReadyToRun checks the choices, openComparison
 * supplies two meshes to work in, MeshSimilarityBatch calls back through a host for steps,
 * progress and display, and Export writes the results. The run stays inside that one click while
 * RunStep and goOn let events through, so the same button can stop it. MeshSimilarityRunning is
 * the shared signal: a second click or a closed mesh clears it, and the run ends.
 */
#include "ui/mesh/mesh_similarity_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDateTime>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryFile>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <filesystem>
#include <tuple>

#include "document/elements/value_text.h"
#include "framework/files/file_io.h"
#include "framework/program/long_process.h"
#include "framework/program/program_folders.h"
#include "framework/program/services.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/help_key.h"
#include "framework/widgets/kz_expand_panel.h"
#include "framework/widgets/long_run_scope.h"
#include "framework/xml/text_encoding.h"
#include "document/patient/patient.h"
#include "document/patient/patient_file.h"
#include "document/patient/record_link.h"
#include "mesh/analysis/mesh_similarity.h"
#include "mesh/compare/align_thread.h"
#include "mesh/model/mesh_surface.h"

namespace {

// OKBtnClick passes on the positions in these three lists and not their texts, so inserting or
// reordering items changes what an index means to the alignment.
const QStringList Sampling{"1%",  "5%",   "10%",  "25%",  "50%",  "100%",
                           "100", "200",  "500",  "1000", "2000", "5000"};
const QStringList Nearest{"Approximate (fast)", "Improved Approximate", "Exact (slow)",
                          "Exact with normal compatibility"};
const QStringList Matching{"Point", "Point Neighbourhood", "Normal Plane", "Mesh Surface (slow)"};
// The matching item that searches the surface itself, needing no nearest-neighbour kind.
constexpr int MeshSurfaceMatching = 3;

QComboBox* List(QWidget* parent, const char* name, const QStringList& items, int index)
{
  auto* list = Named(new QComboBox(parent), name);
  list->addItems(items);
  list->setCurrentIndex(index);
  return list;
}

QSlider* SimilaritySlider(QWidget* parent, const char* name, int lo, int hi, int value)
{
  auto* bar = Named(new QSlider(Qt::Horizontal, parent), name);
  bar->setRange(lo, hi);
  bar->setValue(value);
  return bar;
}

}  // namespace

TMeshSimilarityForm::TMeshSimilarityForm(TMeshSimilarityLinks links, QWidget* owner)
    : TBaseForm(owner), links_(std::move(links))
{
  setObjectName(QStringLiteral("MeshSimilarityForm"));
  setWindowTitle(QStringLiteral("Mesh Similarity"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(
      new QLabel(QStringLiteral("Compares each mesh of Group 1 to all meshes of Group 2"), this));
  auto* groups = new QFormLayout;
  MeshFolderBut = Named(new QPushButton(QStringLiteral("Group 1 Meshes..."), this), "MeshFolderBut");
  ReferenceMeshBut =
      Named(new QPushButton(QStringLiteral("Group 2 Meshes..."), this), "ReferenceMeshBut");
  MeshFolderEd = Named(new QLineEdit(this), "MeshFolderEd");
  ReferenceMeshEd = Named(new QLineEdit(this), "ReferenceMeshEd");
  MeshFolderEd->setReadOnly(true);
  ReferenceMeshEd->setReadOnly(true);
  groups->addRow(MeshFolderBut, MeshFolderEd);
  groups->addRow(ReferenceMeshBut, ReferenceMeshEd);
  layout->addLayout(groups);

  OptionsPanel = Named(new TkzExpandPanel(this), "OptionsPanel");
  OptionsPanel->SetButtonCaption(QStringLiteral("Options \u00bb"));
  auto* panelLayout = new QVBoxLayout(OptionsPanel);
  // The height of the header button goes into the top margin, so that the content does not lie
  // under the button.
  panelLayout->setContentsMargins(2, OptionsPanel->ButtonHeight() + 2, 2, 2);
  auto* options = Named(new QWidget(OptionsPanel), "OptionsContent");
  panelLayout->addWidget(options);
  auto* form = new QFormLayout(options);
  RandomPositionsTB = SimilaritySlider(options, "RandomPositionsTB", 1, 100, 10);
  form->addRow(QStringLiteral("Starting positions for rough alignment:"), RandomPositionsTB);
  PtSamplingCB = List(options, "PtSamplingCB", Sampling, 0);
  NearestNCB = List(options, "NearestNCB", Nearest, 0);
  MatchingOptCB = List(options, "MatchingOptCB", Matching, 0);
  IterationsTB = SimilaritySlider(options, "IterationsTB", 1, 200, 20);
  // The final alignment starts at index 5, which is 100%, and with 50 iterations, against 1% and
  // 20 for the rough one.
  PtSamplingCBFinal = List(options, "PtSamplingCBFinal", Sampling, 5);
  NearestNCBFinal = List(options, "NearestNCBFinal", Nearest, 0);
  MatchingOptCBFinal = List(options, "MatchingOptCBFinal", Matching, 0);
  IterationsTBFinal = SimilaritySlider(options, "IterationsTBFinal", 1, 200, 50);
  // Both alignments have the same four controls, so one loop lays out the rows and ties each
  // matching list to its own nearest-neighbour list.
  for (const auto& [title, sampling, nearest, matching, iterations] :
       {std::tuple{"Rough alignment", PtSamplingCB, NearestNCB, MatchingOptCB, IterationsTB},
        std::tuple{"Final alignment", PtSamplingCBFinal, NearestNCBFinal, MatchingOptCBFinal,
                   IterationsTBFinal}}) {
    form->addRow(new QLabel(QString::fromLatin1(title), options));
    form->addRow(QStringLiteral("Point Sampling:"), sampling);
    form->addRow(QStringLiteral("Nearest Neighbour:"), nearest);
    form->addRow(QStringLiteral("Match Point to:"), matching);
    form->addRow(QStringLiteral("Iterations:"), iterations);
    // The handler needs its own copy of the pointer, as the loop's bindings are gone when it runs.
    // Both matching lists start at index 0, so no nearest-neighbour list has to be disabled at
    // first.
    QComboBox* nearestList = nearest;
    connect(matching, &QComboBox::currentIndexChanged, this,
            [nearestList](int index) { nearestList->setEnabled(index != MeshSurfaceMatching); });
  }
  OverlapTB = SimilaritySlider(options, "OverlapTB", 10, 100, 95);
  form->addRow(QStringLiteral("Estimated overlap of meshes (%):"), OverlapTB);
  AlignExOverhangCB = Named(
      new QCheckBox(QStringLiteral("Exclude overhangs (do not match to border vertices)"), options),
      "AlignExOverhangCB");
  AlignExOverhangCB->setChecked(true);
  MirrorCB = Named(new QCheckBox(QStringLiteral("Additionally test mirror of each mesh"), options),
                   "MirrorCB");
  form->addRow(AlignExOverhangCB);
  form->addRow(MirrorCB);
  auto* output = Named(new QGroupBox(QStringLiteral("Output:"), options), "OutputOptionRG");
  new QVBoxLayout(output);
  auto* outputs = new QButtonGroup(this);
  OutputRmsRB = Radio(output, "OutputRmsRB", "Root mean square distance", outputs);
  OutputAverageRB = Radio(output, "OutputAverageRB", "Average distance", outputs);
  OutputRmsRB->setChecked(true);
  form->addRow(output);
  XMLOutRB = Named(new QCheckBox(QStringLiteral("Save Alignments:"), options), "XMLOutRB");
  XMLFileOutBut = Named(new QPushButton(QStringLiteral("F&ile..."), options), "XMLFileOutBut");
  XMLFileOutEd = Named(new QLineEdit(options), "XMLFileOutEd");
  XMLFileOutEd->setReadOnly(true);
  auto* alignmentsRow = new QHBoxLayout;
  alignmentsRow->addWidget(XMLOutRB);
  alignmentsRow->addWidget(XMLFileOutBut);
  alignmentsRow->addWidget(XMLFileOutEd, 1);
  form->addRow(alignmentsRow);
  layout->addWidget(OptionsPanel);
  // Folding the options shortens the window to what it shows.
  connect(OptionsPanel, &TkzExpandPanel::ExpandChanged, this, [this] {
    // The order matters: the panel's layout is brought up to date first, then the window's,
    // because the size hint used for the new height is built from both. The width the user has
    // chosen is kept.
    OptionsPanel->layout()->activate();
    this->layout()->invalidate();
    this->layout()->activate();
    resize(width(), sizeHint().height());
  });

  auto* send = Named(new QGroupBox(QStringLiteral("Send data to:"), this), "SendDataToGB");
  auto* sendLayout = new QVBoxLayout(send);
  auto* destinations = new QButtonGroup(this);
  SendExcelRB = Named(new QRadioButton(QStringLiteral("New Excel Worksheet"), send), "SendExcelRB");
  SendFileRB = Named(new QRadioButton(QStringLiteral("File \u00bb"), send), "SendFileRB");
  destinations->addButton(SendExcelRB);
  destinations->addButton(SendFileRB);
  SendExcelRB->setChecked(true);
  FileOutBut = Named(new QPushButton(QStringLiteral("F&ile..."), send), "FileOutBut");
  FileOutEd = Named(new QLineEdit(send), "FileOutEd");
  FileOutEd->setReadOnly(true);
  sendLayout->addWidget(SendExcelRB);
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(SendFileRB);
  fileRow->addWidget(FileOutBut);
  fileRow->addWidget(FileOutEd, 1);
  sendLayout->addLayout(fileRow);
  auto* separators = new QHBoxLayout;
  auto* delim = Named(new QGroupBox(QStringLiteral("&Delimiter:"), send), "DelimRG");
  new QVBoxLayout(delim);
  auto* delims = new QButtonGroup(this);
  DelimTabRB = Radio(delim, "DelimTabRB", "Tab", delims);
  DelimCommaRB = Radio(delim, "DelimCommaRB", "Comma", delims);
  DelimSpaceRB = Radio(delim, "DelimSpaceRB", "Space", delims);
  DelimTabRB->setChecked(true);
  auto* decimal = Named(new QGroupBox(QStringLiteral("Decimal Point:"), send), "DecimalRG");
  new QVBoxLayout(decimal);
  auto* decimals = new QButtonGroup(this);
  DecimalDefaultRB = Radio(decimal, "DecimalDefaultRB", "Default", decimals);
  DecimalDotRB = Radio(decimal, "DecimalDotRB", "Dot", decimals);
  DecimalCommaRB = Radio(decimal, "DecimalCommaRB", "Comma", decimals);
  DecimalDefaultRB->setChecked(true);
  separators->addWidget(delim);
  separators->addWidget(decimal);
  sendLayout->addLayout(separators);
  layout->addWidget(send);

  auto* buttons = new QHBoxLayout;
  OKBtn = Named(new QPushButton(QStringLiteral("Calculate"), this), "OKBtn");
  HelpBut = Named(new QPushButton(QStringLiteral("&Help"), this), "HelpBut");
  buttons->addWidget(OKBtn);
  buttons->addWidget(HelpBut);
  layout->addLayout(buttons);
  ProgressBar1 = Named(new QProgressBar(this), "ProgressBar1");
  ProgressBar2 = Named(new QProgressBar(this), "ProgressBar2");
  layout->addWidget(ProgressBar1);
  layout->addWidget(ProgressBar2);
  auto* status = new QHBoxLayout;
  StatusLbl = Named(new QLabel(this), "StatusBar1");
  ElapsedLbl = Named(new QLabel(this), "ElapsedLbl");
  ElapsedLbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Room for a full time is kept from the start, so that the status text beside it does not shift
  // as the digits change.
  ElapsedLbl->setMinimumWidth(ElapsedLbl->fontMetrics().horizontalAdvance(QStringLiteral("  88:88:88  ")));
  status->addWidget(StatusLbl, 1);
  status->addWidget(ElapsedLbl);
  layout->addLayout(status);
  Timer1 = Named(new QTimer(this), "Timer1");
  Timer1->setInterval(1000);
  connect(Timer1, &QTimer::timeout, this, [this] { ShowElapsed(); });

  const QString meshFilter = QStringLiteral(
      "All (*.ply *.obj *.stl *.viff *.xv *.sur *.opm *.off *.tsb *.tr0 *.dcm);;PLY files "
      "(*.ply);;OBJ files (*.obj);;STL files (*.stl);;VIFF files (*.viff);;XV files (*.xv);;"
      "Edgewarp SUR files (*.sur);;OPM files (*.opm);;GEOMVIEW OFF files (*.off);;TSB files "
      "(*.tsb);;TR0 files (*.tr0);;All files (*)");
  // The handlers reach the file dialogs, messages and document opening through these function
  // members at the moment they run, so a function assigned later takes effect.
  chooseMeshes = [this, meshFilter] {
    std::vector<std::string> files;
    for (const QString& f : QFileDialog::getOpenFileNames(this, QString(), QString(), meshFilter))
      files.push_back(f.toStdString());
    return files;
  };
  // Qt's own overwrite question is switched off here, because ReadyToRun asks it when a run is
  // started.
  chooseOutputFile = [this] {
    return QFileDialog::getSaveFileName(
               this, QString(), QString::fromStdString(DataFilePath),
               QStringLiteral("Text files (*.txt);;Data files (*.dat);;All files (*)"), nullptr,
               QFileDialog::DontConfirmOverwrite)
        .toStdString();
  };
  chooseAlignmentsFile = [this] {
    QFileDialog dialog(this, QString(), QString::fromStdString(DataFilePath),
                       QStringLiteral("Dataset (*.xml *.csv);;All files (*)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("xml"));
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
               ? dialog.selectedFiles().front().toStdString()
               : std::string();
  };
  showMessage = [this](const QString& title, const QString& text, TTaskDialogIcon icon,
                       TTaskDialogCommonButtons buttons) {
    return ShowTaskMessage(this, title, text, icon, buttons, tcbClose);
  };
  openDocument = [](const std::string& fileName) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(fileName)));
  };
  const auto choose = [this](std::vector<std::string>& group) {
    std::vector<std::string> files = chooseMeshes();
    // A cancelled dialog gives an empty list, which leaves the group chosen earlier in place.
    if (files.empty()) return;
    group = std::move(files);
    UpdateInfoLbls();
  };
  connect(MeshFolderBut, &QPushButton::clicked, this, [this, choose] { choose(Group1Meshes); });
  connect(ReferenceMeshBut, &QPushButton::clicked, this, [this, choose] { choose(Group2Meshes); });
  connect(MirrorCB, &QCheckBox::clicked, this, [this] { UpdateInfoLbls(); });
  connect(FileOutBut, &QPushButton::clicked, this, [this] {
    const std::string file = chooseOutputFile();
    if (file.empty()) return;
    FileOutEd->setText(QString::fromStdString(file));
    // With the cursor at the end, a path too long for the field shows its file name and not its
    // first folders.
    FileOutEd->setCursorPosition(int(FileOutEd->text().size()));
  });
  connect(XMLFileOutBut, &QPushButton::clicked, this, [this] {
    const std::string file = chooseAlignmentsFile();
    if (file.empty()) return;
    XMLFileOutEd->setText(QString::fromStdString(file));
    XMLFileOutEd->setCursorPosition(int(XMLFileOutEd->text().size()));
  });
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(HelpBut, &QPushButton::clicked, this, [] { MainServices().ShowHelpTopic(HelpContext); });
  AddHelpKey(this, HelpContext);
  UpdateInfoLbls();
  FormCreate();
}

int TMeshSimilarityForm::Message(const QString& title, const QString& text, TTaskDialogIcon icon,
                                 TTaskDialogCommonButtons buttons)
{
  return showMessage(title, text, icon, buttons);
}

void TMeshSimilarityForm::UpdateInfoLbls()
{
  const int n1 = int(Group1Meshes.size()), n2 = int(Group2Meshes.size());
  // Mirroring doubles the count: 3 and 4 meshes make 12 tests, or 24 with their mirrors.
  const int tests = n1 * n2 * (MirrorCB->isChecked() ? 2 : 1);
  MeshFolderEd->setText(QStringLiteral("Meshes selected: %1").arg(n1));
  ReferenceMeshEd->setText(
      QStringLiteral("Meshes selected: %1. Total tests: %2").arg(n2).arg(tests));
}

// Tells whether the meshes of both groups can be found again from a patients file saved at this
// place; one mesh that cannot is enough for false. Paths are made absolute and lexically normal
// first, so that a relative path or one with ".." in it does not fail the comparison by its
// spelling alone.
bool TMeshSimilarityForm::MeshesBeside(const std::string& alignmentsFile) const
{
  namespace fs = std::filesystem;
  const std::string folder = fs::absolute(alignmentsFile).parent_path().lexically_normal().string();
  for (const std::vector<std::string>* group : {&Group1Meshes, &Group2Meshes})
    for (const std::string& mesh : *group) {
      const std::string path = fs::absolute(mesh).lexically_normal().string();
      // The reader's own rule: a link it would re-base elsewhere is not found again.
      if (ResolveInsideFolder(path, folder, folder) != path) return false;
    }
  return true;
}

// Checks the choices one after the other and stops with a message at the first problem. The two
// separators are filled in after the file checks, so the caller may use them only when the answer
// is true.
bool TMeshSimilarityForm::ReadyToRun(char& delimiter, char& decimal)
{
  if (Group1Meshes.empty() || Group2Meshes.empty()) {
    Message(QStringLiteral("No meshes have been selected"),
            QStringLiteral("Select at least one mesh in each group"));
    return false;
  }
  const std::string file = FileOutEd->text().toStdString();
  if (SendFileRB->isChecked() && file.empty()) {
    Message(QStringLiteral("No output file has been selected"));
    return false;
  }
  if (XMLOutRB->isChecked()) {
    const QString alignments = XMLFileOutEd->text();
    if (alignments.isEmpty()) {
      Message(QStringLiteral("No file for saving alignments has been selected"));
      return false;
    }
    // Compared without regard to case, so a name ending in .XML passes as well.
    if (!alignments.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive)) {
      Message(QStringLiteral("Alignments can only be saved in XML files"));
      return false;
    }
    if (!MeshesBeside(alignments.toStdString())) {
      Message(QStringLiteral("The meshes must lie in the folder of the alignments file"),
              QStringLiteral("A patients file opens only the objects in its own folder or below "
                             "it. Save the alignments in the folder that holds the meshes."));
      return false;
    }
  }
  // Default takes the program's own decimal separator. The clash tested below can therefore arise
  // with Default too: where that separator is a comma and the delimiter is Comma, "1,5" could be
  // one value or two.
  decimal = DecimalDotRB->isChecked()     ? '.'
            : DecimalCommaRB->isChecked() ? ','
                                          : ValueFormatSettings.DecimalSeparator;
  delimiter = DelimCommaRB->isChecked() ? ',' : DelimSpaceRB->isChecked() ? ' ' : '\t';
  if (delimiter == decimal) {
    Message(QStringLiteral("The delimiter character is the same as the decimal separator"));
    return false;
  }
  // Asked last, so that the user does not agree to overwrite a file for a run that another check
  // would refuse. The old file is left alone until Export writes the results.
  if (SendFileRB->isChecked() && std::filesystem::exists(file) &&
      Message(QStringLiteral("Output file already exists. Overwrite it?"), QString(), tdiNone,
              tcbYes | tcbNo) != mrYes)
    return false;
  return true;
}

void TMeshSimilarityForm::SetRunning(bool running)
{
  MeshSimilarityRunning = running;
  // Each child is disabled by itself and not through its parent, so enabling OptionsPanel again
  // below leaves the controls inside it disabled. OKBtn has to stay enabled, since it is the Stop
  // button during a run.
  for (QWidget* w : findChildren<QWidget*>()) w->setEnabled(!running);
  // The options can still be folded during a run.
  if (running)
    for (QWidget* w : std::initializer_list<QWidget*>{OKBtn, StatusLbl, ElapsedLbl, ProgressBar1,
                                                      ProgressBar2, OptionsPanel,
                                                      OptionsPanel->HeaderButton()})
      w->setEnabled(true);
  else {
    // The loop above has enabled both lists whatever the matching is, so the rule set up in the
    // constructor is applied again.
    NearestNCB->setEnabled(MatchingOptCB->currentIndex() != MeshSurfaceMatching);
    NearestNCBFinal->setEnabled(MatchingOptCBFinal->currentIndex() != MeshSurfaceMatching);
  }
  // The run takes place inside a click handler of this window, so the close command is off until
  // it has ended.
  EnableFormCloseCommand(this, !running);
  OKBtn->setText(running ? QStringLiteral("Stop") : QStringLiteral("Calculate"));
  ProgressBar1->setValue(0);
  ProgressBar2->setValue(0);
  if (running) {
    startMs_ = QDateTime::currentMSecsSinceEpoch();
    Timer1->start();
  } else {
    Timer1->stop();
    // Only the status text is cleared; ElapsedLbl goes on showing how long the run took.
    StatusLbl->clear();
  }
}

void TMeshSimilarityForm::ShowElapsed()
{
  // Worked out from the clock and not by counting timer ticks, so late or lost ticks in a busy run
  // do not add up to an error. 3725 seconds are shown as 01:02:05.
  const int64_t s = (QDateTime::currentMSecsSinceEpoch() - startMs_) / 1000;
  ElapsedLbl->setText(QStringLiteral(" %1:%2:%3 ")
                          .arg(s / 3600, 2, 10, QLatin1Char('0'))
                          .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
                          .arg(s % 60, 2, 10, QLatin1Char('0')));
}

// The click that starts a run returns only when the run is over. A click in between is delivered
// from within that run, takes the first branch and returns at once, leaving the closing, the
// messages and the export to the first call.
void TMeshSimilarityForm::OKBtnClick()
{
  if (MeshSimilarityRunning) {
    // Between two steps there is no thread, and the pointer is null. Clearing the flag works in
    // both cases, as goOn and RunStep answer with it and the batch learns from them that it has to
    // end.
    if (alignThread_) alignThread_->Terminate();
    MeshSimilarityRunning = false;
    LongProcessStop = true;
    return;
  }
  char delimiter = '\t', decimal = '.';
  if (!ReadyToRun(delimiter, decimal)) return;
  TMeshSurface* meshA = nullptr;
  TMeshSurface* meshB = nullptr;
  const std::string alignmentsFile = XMLOutRB->isChecked() ? XMLFileOutEd->text().toStdString() : "";
  // Supplies the two meshes the batch works in. Once this has succeeded, each way out of the
  // method has to call closeComparison.
  if (!links_.openComparison(meshA, meshB, alignmentsFile)) {
    Message(QStringLiteral("No available place for creating patient"));
    return;
  }
  // The alignments file is made at once as an empty patients file, and written whole
  // again with every pair's patient when the run ends.
  std::string alignments;
  // Writing the file now, while alignments is still empty, shows before a long run whether it can
  // be written at all.
  if (!alignmentsFile.empty() && !WritePatientsFile(alignmentsFile, alignments)) {
    links_.closeComparison();
    Message(QStringLiteral("Could not create output file"));
    return;
  }
  // The meshes are held through links: closed meanwhile, the run stops at once.
  TRecordLink<TMeshSurface> a(meshA), b(meshB);
  // Tested after each point where events were let through, since either mesh may have been closed
  // there.
  const auto present = [&a, &b] { return a && b; };
  // Sorted in place before the run, because Export names the results from the same two lists that
  // the batch is given. Their order must not change from here on; the buttons that could replace
  // them are disabled during the run.
  SortMeshList(Group1Meshes);
  SortMeshList(Group2Meshes);
  SetRunning(true);
  ProgressBar1->setRange(0, int(Group1Meshes.size()));
  ProgressBar2->setRange(0, int(Group2Meshes.size()));

  TSimilarityOptions options;
  options.startPositions = RandomPositionsTB->value();
  // The sampling, nearest and matching options are positions in the lists at the top of the file,
  // not the percentages or numbers shown there.
  options.roughSampling = PtSamplingCB->currentIndex();
  options.finalSampling = PtSamplingCBFinal->currentIndex();
  options.roughNearest = NearestNCB->currentIndex();
  options.finalNearest = NearestNCBFinal->currentIndex();
  options.roughMatching = MatchingOptCB->currentIndex();
  options.finalMatching = MatchingOptCBFinal->currentIndex();
  options.roughIterations = IterationsTB->value();
  options.finalIterations = IterationsTBFinal->value();
  options.overlap = OverlapTB->value();
  options.excludeOverhang = AlignExOverhangCB->isChecked();
  options.mirror = MirrorCB->isChecked();
  options.averageDistance = OutputAverageRB->isChecked();

  // Several of these functions hold locals of this call by reference, so the host must not be kept
  // for use after the method returns.
  TSimilarityHost host;
  host.runStep = [this, &present](TMyAlignThread& step) { return RunStep(step, present); };
  host.goOn = [this, &present] {
    // Events come before the two checks, so that a Stop click or a closed mesh delivered just now
    // counts at once. After a stop no more events are let through here.
    if (MeshSimilarityRunning) TLongRunScope::LetEventsThrough();
    if (!present()) MeshSimilarityRunning = false;
    return MeshSimilarityRunning;
  };
  host.status = [this](const std::string& text) {
    StatusLbl->setText(QString::fromStdString(text));
    // Painted at once, because an ordinary update would wait until events are next let through.
    StatusLbl->repaint();
  };
  host.redraw = [this, &present] {
    if (present()) links_.redraw();
  };
  host.pairAligned = [this, &a, &b, &present, &alignments, &alignmentsFile](
                         bool movedB, const std::string& name) {
    if (!present()) return;
    links_.showPair(movedB ? *a : *b, name);
    // Taken after showPair, so that the block holds the pair just shown. The blocks are gathered
    // in the order in which the pairs are aligned.
    if (!alignmentsFile.empty()) alignments += links_.comparisonBlock();
  };
  host.progress = [this](int32_t done1, int32_t done2) {
    ProgressBar1->setValue(done1);
    ProgressBar2->setValue(done2);
  };
  std::vector<std::vector<vectord2>> results;
  bool failed = false;
  {
    // The scope ends with this block, so the messages and the export below run outside it.
    const TLongRunScope scope(this, nullptr, nullptr, false);
    try {
      // If this throws, results stays empty and nothing is exported. After a stop, whatever the
      // batch returns is still exported.
      results = MeshSimilarityBatch(Group1Meshes, Group2Meshes, options, *a, *b, host);
    } catch (const std::exception&) {
      failed = true;
    }
  }
  // Read before closeComparison ends the comparison, so that only a mesh closed during the run is
  // reported.
  const bool closed = !present();
  links_.closeComparison();
  // A stopped run saves the pairs aligned up to then. A failure here is reported but does not keep
  // the distances from being exported.
  if (!alignmentsFile.empty() && !WritePatientsFile(alignmentsFile, alignments))
    Message(QStringLiteral("Could not create output file"));
  // The last timer tick may be almost a second old, so the time is brought up to date once more
  // before the timer stops.
  ShowElapsed();
  SetRunning(false);
  if (failed)
    Message(QStringLiteral("Sorry, an unexpected error occurred"), QString(), tdiError);
  else if (closed)
    Message(QStringLiteral("The meshes being compared were closed"),
            QStringLiteral("The comparison has stopped."));
  if (!results.empty()) Export(results, delimiter, decimal);
}

// Folds both kinds of failure, a non-zero answer and an exception, into false, so that callers
// have one case to report.
bool TMeshSimilarityForm::WritePatientsFile(const std::string& fileName, const std::string& blocks)
{
  try {
    return TQXPatient::SaveBlockToXMLFileCreate(fileName, blocks, TTextEncoding::UTF8()) == 0;
  } catch (const std::exception&) {
    return false;
  }
}

// Runs one alignment step in its thread while the window keeps handling events. Answers false when
// the run was stopped or a mesh was closed in the meantime, and returns only after the thread has
// ended in either case.
bool TMeshSimilarityForm::RunStep(TMyAlignThread& step, const std::function<bool()>& present)
{
  // Lets a Stop click that arrives in the loop below reach the running step.
  alignThread_ = &step;
  step.Start();
  while (!step.Finished()) {
    // The pause keeps the waiting loop from using up a processor core; 20 ms is short enough for
    // the window to answer clicks without a visible delay.
    QThread::msleep(20);
    TLongRunScope::LetEventsThrough();
    // The flag is tested as well so that Terminate is called once, and not at each turn of the
    // loop while the thread is coming to its end.
    if (!present() && MeshSimilarityRunning) {
      MeshSimilarityRunning = false;
      step.Terminate();
    }
  }
  // The step belongs to the caller and may be gone after the return, so its thread has to end
  // first. The pointer is cleared for the same reason: a later Stop click must not reach this
  // step.
  step.WaitFor();
  alignThread_ = nullptr;
  return MeshSimilarityRunning && present();
}

void TMeshSimilarityForm::Export(const std::vector<std::vector<vectord2>>& results, char delimiter,
                                 char decimal)
{
  if (SendFileRB->isChecked()) {
    const std::string file = FileOutEd->text().toStdString();
    const std::string text = SimilarityText(results, Group1Meshes, Group2Meshes,
                                            MirrorCB->isChecked(), delimiter, decimal);
    // The text is built once before the loop, so a retry repeats only the writing. The loop ends
    // with a written file, a refused retry or another kind of error.
    for (;;) {
      // The handler that offers a retry stands before the general one, which could otherwise take
      // its exception and end the export.
      try {
        WriteFileAtomically(file, text);
        return;
      } catch (const EFCreateError&) {
        // The file could not be opened: the user may free it and try again.
        if (Message(QStringLiteral("Could not write to file %1. Retry?").arg(QString::fromStdString(file)),
                    QStringLiteral("File may be in use.\r\nClose the file from any other program "
                                   "that may be using it and try again."),
                    tdiNone, tcbRetry | tcbCancel) != mrRetry)
          return;
      } catch (const std::exception& e) {
        Message(QStringLiteral("Sorry, an unexpected error occurred"), QString::fromUtf8(e.what()),
                tdiError);
        return;
      }
    }
  }
  const int columns = (int(Group2Meshes.size()) + 1) * 2 + 1;
  if (columns > SheetColumnLimit &&
      Message(QStringLiteral("You are exporting %1 columns. This exceeds the limit of your Excel "
                             "version.\r\nContinue anyway?")
                  .arg(columns),
              QString(), tdiWarning, tcbYes | tcbNo) != mrYes)
    return;
  // Creates an empty file to reserve a name that is not yet taken; Qt replaces the X characters to
  // make it unique. Without setAutoRemove(false) the worksheet would be deleted when this method
  // returns, while the program opened at the end may still be loading it.
  QTemporaryFile sheet(QDir::temp().filePath(QStringLiteral("morvane-similarity-XXXXXX.xlsx")));
  sheet.setAutoRemove(false);
  if (!sheet.open()) {
    Message(QStringLiteral("Could not create new Worksheet in Excel."));
    return;
  }
  SheetFile = sheet.fileName().toStdString();
  // The name was read first, and the file is closed here so that the workbook can be written to it
  // by name.
  sheet.close();
  std::string error;
  // The caption of the chosen measure goes into the workbook, so changing the text of the radio
  // button changes the exported sheet too.
  const QString caption = OutputAverageRB->isChecked() ? OutputAverageRB->text() : OutputRmsRB->text();
  if (!WriteSimilarityWorkbook(SheetFile, caption.toStdString(), results, Group1Meshes,
                               Group2Meshes, MirrorCB->isChecked(), error)) {
    Message(QStringLiteral("Could not create new Worksheet in Excel."),
            QString::fromStdString(error));
    // The empty file reserved for the worksheet goes with it.
    QFile::remove(QString::fromStdString(SheetFile));
    // SheetFile must not go on naming a file that has just been removed.
    SheetFile.clear();
    return;
  }
  // The worksheet stays where it was written, so that the user can open it another way.
  if (!openDocument(SheetFile))
    Message(
        QStringLiteral("Microsoft Excel could not be started."),
        QStringLiteral("The worksheet was saved as %1.").arg(QString::fromStdString(SheetFile)));
}

/*
 * Gathers the source datasets, template and options for one of three kinds of generated data, then
 * runs the generation from within the dialog. OKBtnClick checks the input with ReadyToRun, gathers
 * the controls once with Options and hands both options and feedback callbacks to
 * RunRandomDatasets. Run.Running is the state they share: the feedback reads it to decide whether
 * to go on, and done reads it to postpone closing. The tab order matters, because page 0 is
 * Permutation, page 1 Random and page 2 Correlation wherever the index is tested.
 */
#include "stats/widgets/permute_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QRegularExpressionValidator>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <chrono>
#include <filesystem>

#include "document/tracing/template_files.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/program/program_folders.h"
#include "framework/program/services.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/help_key.h"
#include "framework/widgets/long_run_scope.h"
#include "stats/derived/random_datasets_run.h"

namespace {

// The extension to compare with is given in lower case and with its dot, as in ".xml".
bool HasExtension(const std::string& fileName, const char* extension)
{
  return LowerExtension(fileName) == extension;
}

// The count of an edit: 0 unless an integer in 1..MaxCount.
int32_t Count(const QLineEdit* edit)
{
  // The digits-only validator still lets through an empty box and a number too long for an int.
  // toInt reports both through ok, and they count as 0, which ReadyToRun refuses.
  bool ok = false;
  const int value = edit->text().trimmed().toInt(&ok);
  return ok && value > 0 && value <= TPermuteForm::MaxCount ? value : 0;
}

}  // namespace

TPermuteForm::TPermuteForm(TDatasetHost host, QWidget* owner) : TBaseForm(owner), host_(std::move(host))
{
  setObjectName(QStringLiteral("PermuteForm"));
  setWindowTitle(QStringLiteral("Create Random Datasets"));
  BuildControls();
  // True asks for a datasets file and false for a text file. The handlers take an empty result as
  // no choice and keep the file shown before.
  chooseFile = [this](bool datasets) {
    return datasets ? ChooseSaveFile(this, Q(DataFilePath),
                                     QStringLiteral("Dataset (*.xml *.csv);;All files (*)"),
                                     QStringLiteral("xml"))
                    : ChooseSaveFile(this, Q(UserDataFolder), QStringLiteral("Text file (*.txt)"),
                                     QStringLiteral("txt"));
  };
  // Takes the low 32 bits of a running clock, so that one run's seed differs in practice from the
  // next. Options calls it once per run.
  seed = [] {
    return static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  };
}

TPermuteForm::~TPermuteForm() = default;

void TPermuteForm::BuildControls()
{
  auto* top = new QVBoxLayout(this);
  auto* input = new QGridLayout;
  FileInBut = Named(new QPushButton(QStringLiteral("&Select..."), this), "FileInBut");
  FileInLbl = Named(new QLabel(this), "FileInLbl");
  FileInEd = Named(new QLineEdit(this), "FileInEd");
  FileInEd->setReadOnly(true);
  TypeNamesCB = Named(new QComboBox(this), "TypeNamesCB");
  SupimpsCB = Named(new QComboBox(this), "SupimpsCB");
  input->addWidget(FileInBut, 0, 0);
  input->addWidget(FileInLbl, 0, 1);
  input->addWidget(FileInEd, 0, 2);
  input->addWidget(TypeNamesCB, 1, 0, 1, 3);
  input->addWidget(SupimpsCB, 2, 0, 1, 3);
  top->addLayout(input);
  UseReferenceCB = Named(
      new QCheckBox(QStringLiteral("Use Reference dataset for superimposition (else use first of selected)."), this),
      "UseReferenceCB");
  top->addWidget(UseReferenceCB);
  auto* magn = Named(new QGroupBox(QStringLiteral("Calculate at:"), this), "MagnOpt");
  new QVBoxLayout(magn);
  auto* magnGroup = new QButtonGroup(magn);
  MagnLifeRB = Radio(magn, "MagnLifeRB", "Life size (LIFE)", magnGroup);
  MagnXrayRB = Radio(magn, "MagnXrayRB", "Radiograph size (XRAY)", magnGroup);
  MagnLifeRB->setChecked(true);
  top->addWidget(magn);
  auto* datasets = Named(new QGroupBox(QStringLiteral("Options for Dataset Files (XML):"), this), "DatasetsRG");
  new QVBoxLayout(datasets);
  auto* datasetGroup = new QButtonGroup(datasets);
  int i = 0;
  // The order of these captions is a contract: Options and UpdateControls test the buttons by
  // index, with 1 for earliest, 2 for latest and 3 for comments.
  for (const char* caption : {"Use all Datasets of each patient.", "Use earliest Dataset only.",
                              "Use latest Dataset only.", "Use Dataset with Comments:"})
    DatasetsRG.push_back(Radio(datasets, ("Datasets" + std::to_string(i++)).c_str(), caption, datasetGroup));
  DatasetsRG[0]->setChecked(true);
  CommentsEd = Named(new QLineEdit(datasets), "CommentsEd");
  datasets->layout()->addWidget(CommentsEd);
  top->addWidget(datasets);

  PgCtrl = Named(new QTabWidget(this), "PgCtrl");
  // Builds a tab of the shape shared by Permutation and Random, and stores its widgets through the
  // reference parameters. It fills grid rows 0 and 1 and returns the grid, so the caller adds its
  // own controls from row 2 on.
  auto page = [this](const char* name, const char* caption, QLineEdit*& number, QPushButton*& fileBut,
                     QLineEdit*& fileEd) {
    auto* w = Named(new QWidget(PgCtrl), name);
    auto* g = new QGridLayout(w);
    number = Named(new QLineEdit(QStringLiteral("1000"), w),
                   std::string(name) == "TabPerm" ? "NumOfDatasetsEd" : "NumOfDatasetsRndEd");
    fileBut = Named(new QPushButton(QStringLiteral("&Output File..."), w),
                    std::string(name) == "TabPerm" ? "FileOutBut" : "FileOutRndBut");
    fileEd = Named(new QLineEdit(w), std::string(name) == "TabPerm" ? "FileOutEd" : "FileOutRndEd");
    fileEd->setReadOnly(true);
    g->addWidget(new QLabel(QStringLiteral("Number of Datasets to create:"), w), 0, 0);
    g->addWidget(number, 0, 1);
    g->addWidget(fileBut, 1, 0);
    g->addWidget(fileEd, 1, 1);
    PgCtrl->addTab(w, QString::fromUtf8(caption));
    return g;
  };
  QGridLayout* perm = page("TabPerm", "Permutation", NumOfDatasetsEd, FileOutBut, FileOutEd);
  // widget(0) exists only once page() has added its tab, so this has to follow the call above; the
  // same holds for widget(1) and the Random tab.
  NonRandomCB = Named(new QCheckBox(QStringLiteral("Do not randomize. Export the same datasets, after superimposing them."),
                                    PgCtrl->widget(0)),
                      "NonRandomCB");
  perm->addWidget(NonRandomCB, 2, 0, 1, 2);
  QGridLayout* rnd = page("TabRnd", "Random", NumOfDatasetsRndEd, FileOutRndBut, FileOutRndEd);
  ExtraOutputCB = Named(new QCheckBox(QStringLiteral("Output average position and standard deviation for each point:"),
                                      PgCtrl->widget(1)),
                        "ExtraOutputCB");
  FileAuxBut = Named(new QPushButton(QStringLiteral("File..."), PgCtrl->widget(1)), "FileAuxBut");
  FileAuxEd = Named(new QLineEdit(PgCtrl->widget(1)), "FileAuxEd");
  FileAuxEd->setReadOnly(true);
  rnd->addWidget(ExtraOutputCB, 2, 0, 1, 2);
  rnd->addWidget(FileAuxBut, 3, 0);
  rnd->addWidget(FileAuxEd, 3, 1);
  // Correlation needs an analysis and two counts, so it is laid out by hand. It must be added last
  // to become page 2.
  auto* corr = Named(new QWidget(PgCtrl), "TabCorr");
  auto* c = new QGridLayout(corr);
  AnalysisCB = Named(new QComboBox(corr), "AnalysisCB");
  NumOfSamplesCorEd = Named(new QLineEdit(QStringLiteral("1000"), corr), "NumOfSamplesCorEd");
  NumOfDatasetsCorEd = Named(new QLineEdit(QStringLiteral("1000"), corr), "NumOfDatasetsCorEd");
  FileOutCorBut = Named(new QPushButton(QStringLiteral("&Output File..."), corr), "FileOutCorBut");
  FileOutCorEd = Named(new QLineEdit(corr), "FileOutCorEd");
  FileOutCorEd->setReadOnly(true);
  c->addWidget(new QLabel(QStringLiteral("Analysis:"), corr), 0, 0);
  c->addWidget(AnalysisCB, 0, 1);
  c->addWidget(new QLabel(QStringLiteral("Number of Samples to create:"), corr), 1, 0);
  c->addWidget(NumOfSamplesCorEd, 1, 1);
  c->addWidget(new QLabel(QStringLiteral("Number of Datasets in each Sample:"), corr), 2, 0);
  c->addWidget(NumOfDatasetsCorEd, 2, 1);
  c->addWidget(FileOutCorBut, 3, 0);
  c->addWidget(FileOutCorEd, 3, 1);
  PgCtrl->addTab(corr, QStringLiteral("Correlation"));
  top->addWidget(PgCtrl);

  ProgressPanel = Named(new QLabel(this), "ProgressPanel");
  top->addWidget(ProgressPanel);
  auto* buttons = new QHBoxLayout;
  OKBtn = Named(new QPushButton(QStringLiteral("&Calculate"), this), "OKBtn");
  CancelBut = Named(new QPushButton(QStringLiteral("Close"), this), "CancelBut");
  HelpBut = Named(new QPushButton(QStringLiteral("&Help"), this), "HelpBut");
  buttons->addStretch();
  for (QPushButton* b : {OKBtn, CancelBut, HelpBut}) buttons->addWidget(b);
  top->addLayout(buttons);
  Run.Attach(this, OKBtn, ProgressPanel, QStringLiteral("&Calculate"), QStringLiteral("Cancel"));
  Run.lockCloseCommand = false;
  // The counts take digits only.
  const QRegularExpression digits(QStringLiteral("[0-9]*"));
  // Each validator has its line edit as parent and is deleted with it.
  for (QLineEdit* count :
       {NumOfDatasetsEd, NumOfDatasetsRndEd, NumOfSamplesCorEd, NumOfDatasetsCorEd})
    count->setValidator(new QRegularExpressionValidator(digits, count));
  // Close stays usable during a run: it closes the window once the run has ended.
  Run.locked = {FileInBut,      FileInEd, TypeNamesCB, SupimpsCB,
                UseReferenceCB, magn,     datasets,    PgCtrl};

  connect(FileInBut, &QPushButton::clicked, this, &TPermuteForm::FileInButClick);
  // activated reports a user's choice and not changes made in code, so showEvent calls the handler
  // itself after filling the list.
  connect(TypeNamesCB, &QComboBox::activated, this, &TPermuteForm::TypeNamesCBChange);
  const auto show = [](QLineEdit* edit, const std::string& file) {
    edit->setText(Q(file));
    // With the cursor at the end, a path longer than the box shows its file name instead of its
    // first folders.
    edit->setCursorPosition(int(edit->text().size()));
  };
  // Permutation and Random share one output file: choosing it on either tab fills both boxes, so
  // switching tabs keeps it. Correlation writes a text file and has its own choice.
  auto output = [this, show] {
    const std::string file = chooseFile(true);
    if (file.empty()) return;
    show(FileOutEd, file);
    show(FileOutRndEd, file);
  };
  connect(FileOutBut, &QPushButton::clicked, this, output);
  connect(FileOutRndBut, &QPushButton::clicked, this, output);
  // Both of these buttons choose text files. The capture edit = edit makes an ordinary variable of
  // the structured binding, which a lambda can't capture directly before C++20.
  for (auto [button, edit] : {std::pair{FileAuxBut, FileAuxEd}, {FileOutCorBut, FileOutCorEd}})
    connect(button, &QPushButton::clicked, this, [this, show, edit = edit] {
      const std::string file = chooseFile(false);
      if (!file.empty()) show(edit, file);
    });
  connect(ExtraOutputCB, &QCheckBox::toggled, this, &TPermuteForm::UpdateControls);
  connect(OKBtn, &QPushButton::clicked, this, &TPermuteForm::OKBtnClick);
  connect(CancelBut, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBut, &QPushButton::clicked, this, [] { MainServices().ShowHelpTopic(HelpContext); });
  AddHelpKey(this, HelpContext);
}

void TPermuteForm::showEvent(QShowEvent* event)
{
  TBaseForm::showEvent(event);
  // Qt also sends a show event when a minimized window is restored. Without this flag that would
  // wipe the user's input, even in the middle of a run; done lowers it for the next opening.
  if (showing_) return;
  showing_ = true;
  closeAfterRun_ = false;
  SelRecArray.clear();
  // File names, comments and progress start empty at each opening, whereas the counts, check boxes
  // and radio buttons keep what the user last set.
  for (QLabel* l : {ProgressPanel, FileInLbl}) l->clear();
  for (QLineEdit* e : {FileInEd, FileOutEd, CommentsEd, FileOutRndEd, FileAuxEd, FileOutCorEd})
    e->clear();
  UpdateControls();
  OKBtn->setText(QStringLiteral("&Calculate"));
  TypeNamesCB->clear();
  for (const TTemplateFileName& t : GetTemplates()) TypeNamesCB->addItem(Q(t.templateName));
  TypeNamesCB->setCurrentIndex(TypeNamesCB->count() > 0 ? 0 : -1);
  // Setting the index in code doesn't send activated, so the superimposition and analysis lists
  // are filled by this call.
  TypeNamesCBChange();
}

void TPermuteForm::done(int result)
{
  // Closed during a run: the run goes on, and the window closes when it has ended.
  if (Run.Running) {
    // Remembers the wish to close and returns without calling the base class, so the dialog and
    // the controls used by the run stay alive. OKBtnClick closes the window at its end.
    closeAfterRun_ = true;
    return;
  }
  showing_ = false;
  SelRecArray.clear();
  TBaseForm::done(result);
}

void TPermuteForm::FileInButClick()
{
  std::string file;
  // The chosen path is kept in FileInEd, from which ReadyToRun and Options read it back, so the
  // local file isn't needed afterwards. The controls are refreshed because they depend on the new
  // file's extension.
  if (Run.PickRecords(host_.pickRecords, file, SelRecArray, FileInLbl, FileInEd)) UpdateControls();
}

void TPermuteForm::TypeNamesCBChange()
{
  // Both lists are emptied before the template is looked up, so one that can't be found or read
  // leaves them empty instead of showing another template's names.
  SupimpsCB->clear();
  AnalysisCB->clear();
  const std::string file = GetTemplateFileName(TypeNamesCB->currentText().toStdString());
  if (file.empty()) return;
  // A temporary template is enough, since just the element names are taken from it as strings; it
  // is gone when the handler returns.
  TXRayType scratch;
  scratch.FileName = file;
  if (!scratch.ReadFromFile(file)) return;
  for (auto [list, kind] : {std::pair{SupimpsCB, xrSupImp}, {AnalysisCB, xrAnalysis}}) {
    for (const std::string& n : scratch.ElementNames({kind})) list->addItem(Q(n));
    // Selects the first name, or nothing when the template has no element of that kind; the
    // current text is then empty.
    list->setCurrentIndex(list->count() > 0 ? 0 : -1);
  }
}

void TPermuteForm::UpdateControls()
{
  const bool xml = HasExtension(FileInEd->text().toStdString(), ".xml");
  for (QRadioButton* b : DatasetsRG) b->setEnabled(xml);
  CommentsEd->setEnabled(xml && DatasetsRG[3]->isChecked());
  // The button and box for the averages file follow the check box, whose toggled signal calls this
  // method.
  FileAuxBut->setEnabled(ExtraOutputCB->isChecked());
  FileAuxEd->setEnabled(ExtraOutputCB->isChecked());
}

int TPermuteForm::Message(const QString& title, TTaskDialogIcon icon, TTaskDialogCommonButtons buttons)
{
  return Run.Message(title, icon, buttons);
}

// Checks the input in order and stops at the first problem, with one message for it. The three
// output values may be partly written by then, so they count only when the result is true.
bool TPermuteForm::ReadyToRun(std::string& output, int32_t& count, int32_t& samples)
{
  const int page = PgCtrl->currentIndex();
  const bool random = page == 1;
  output = (page == 0 ? FileOutEd : page == 1 ? FileOutRndEd : FileOutCorEd)->text().toStdString();
  const std::string source = FileInEd->text().toStdString();
  const std::string templateName = TypeNamesCB->currentText().toStdString();
  // The comma operator shows the message, drops its answer and returns false; the checks below use
  // the same form.
  if (output.empty()) return Message(QStringLiteral("No output file has been selected")), false;
  std::error_code e1, e2;
  // Comparing resolved paths catches one file written in two ways, such as a relative and an
  // absolute path. The weak form also accepts an output file that doesn't exist yet, and the error
  // codes keep a path that can't be resolved from throwing.
  if (std::filesystem::weakly_canonical(output, e1) == std::filesystem::weakly_canonical(source, e2))
    return Message(QStringLiteral("Source and Destination files are the same")), false;
  if (source.empty() || SelRecArray.empty())
    return Message(QStringLiteral("No datasets have been selected")), false;
  if (UseReferenceCB->isChecked()) {
    TXRay* reference = host_.reference();
    if (!reference) return Message(QStringLiteral("No dataset has been set as Reference")), false;
    // The reference must be of the chosen template, which is compared by name. A reference without
    // a template is refused with the same message.
    if (!reference->xRType || reference->xRType->name != templateName)
      return Message(QStringLiteral("Reference dataset is not of the same template")), false;
  }
  if (random && ExtraOutputCB->isChecked() && FileAuxEd->text().isEmpty())
    return Message(QStringLiteral("No file specified for writing average and standard deviations.")), false;
  count = Count(page == 0 ? NumOfDatasetsEd : page == 1 ? NumOfDatasetsRndEd : NumOfDatasetsCorEd);
  if (count == 0) return Message(QStringLiteral("Number of Datasets is not valid.")), false;
  // The first two pages make a single sample, so the check for 0 can fail only on the Correlation
  // page, where the box is read.
  samples = page == 2 ? Count(NumOfSamplesCorEd) : 1;
  if (samples == 0) return Message(QStringLiteral("Number of Samples is not valid.")), false;
  return true;
}

void TPermuteForm::OKBtnClick()
{
  // The same button starts and stops. During a run this click is taken as the request to stop, and
  // no second run is started.
  if (Run.RequestStop()) return;
  std::string output;
  int32_t count = 0, samples = 0;
  if (!ReadyToRun(output, count, samples)) return;
  // Must come before the run begins, because goOn reads Run.Running and would otherwise answer
  // false at once.
  Run.SetRunning(true);
  const TRandomDatasetsOptions options = Options(output, count, samples);
  TRandomDatasetsFeedback feedback;
  // Answers from the live flag each time it is called, so a stop requested in the meantime is seen
  // at the next call.
  feedback.goOn = [this] { return Run.Running; };
  feedback.status = [this](const std::string& text) { Run.Progress(Q(text)); };
  // Asks the user about a dataset with missing points: Cancel answers false, and any other reply
  // answers true.
  feedback.unusable = [this](const std::string& name) {
    return Message(QStringLiteral("Cannot use dataset \"%1\": some points are missing").arg(Q(name)),
                   tdiError, tcbOk | tcbCancel) != mrCancel;
  };
  try {
    // Declared inside the try block, so the scope is also left when the run throws, before the
    // error message is shown.
    const TLongRunScope scope(this, nullptr);
    const TRandomDatasetsRun run = RunRandomDatasets(options, feedback);
    switch (run.outcome) {
      case TRandomDatasetsOutcome::ReadFailed:
        Run.Message(QStringLiteral("The datasets could not be read"), tdiError, tcbClose, Q(run.error));
        break;
      case TRandomDatasetsOutcome::NoDatasets:
        Message(QStringLiteral("No matching datasets found. Nothing saved."));
        break;
      // An analysis that can't be used is found out by the run itself; ReadyToRun doesn't look at
      // that list.
      case TRandomDatasetsOutcome::NoAnalysis:
        Message(QStringLiteral("Selected Analysis invalid."));
        break;
      case TRandomDatasetsOutcome::WriteFailed:
        // A failed write brings its own headline in error, with the cause in reason as the detail
        // text.
        Run.Message(Q(run.error), tdiError, tcbClose, Q(run.reason));
        break;
      case TRandomDatasetsOutcome::Done:
      case TRandomDatasetsOutcome::Stopped:
        break;
    }
  } catch (const std::exception& e) {
    // Exceptions end here, so the steps below still run and the dialog doesn't stay locked in its
    // running state.
    Run.Message(QStringLiteral("Sorry, an unexpected error occurred"), tdiError, tcbClose,
                QString::fromStdString(e.what()));
  }
  Run.Progress(QStringLiteral("Completed"));
  Run.SetRunning(false);
  UpdateControls();
  // A close asked for during the run is carried out now. It has to follow SetRunning(false),
  // because done would otherwise see a run and postpone the close again.
  if (closeAfterRun_) {
    closeAfterRun_ = false;
    reject();
  }
}

// Reads the controls into one options object at the start, so the run doesn't have to look at the
// widgets. The output name and counts come from ReadyToRun, which has already checked them.
TRandomDatasetsOptions TPermuteForm::Options(const std::string& output, int32_t count,
                                             int32_t samples) const
{
  TRandomDatasetsOptions o;
  const int page = PgCtrl->currentIndex();
  o.kind = page == 0   ? TRandomDatasetsKind::Permutation
           : page == 1 ? TRandomDatasetsKind::Random
                       : TRandomDatasetsKind::Correlation;
  o.fileName = FileInEd->text().toStdString();
  o.entries = SelRecArray;
  o.templateName = TypeNamesCB->currentText().toStdString();
  o.supimpName = SupimpsCB->currentText().toStdString();
  // Null stands for no reference; by the check box's caption, the first of the selected datasets
  // then serves for superimposition.
  o.reference = UseReferenceCB->isChecked() ? host_.reference() : nullptr;
  o.lifeSize = MagnLifeRB->isChecked();
  // Button 0 isn't tested: when none of the other three is checked, the choice falls through to
  // All.
  o.choice = DatasetsRG[1]->isChecked()   ? TDatasetChoice::Earliest
             : DatasetsRG[2]->isChecked() ? TDatasetChoice::Latest
             : DatasetsRG[3]->isChecked() ? TDatasetChoice::WithComments
                                          : TDatasetChoice::All;
  o.comments = CommentsEd->text().toStdString();
  o.count = count;
  o.samples = samples;
  o.nonRandom = NonRandomCB->isChecked();
  o.outputFileName = output;
  // The file for averages and deviations is named only for the Random kind with its box ticked. A
  // path left over in the box from an earlier choice is otherwise not passed on.
  if (o.kind == TRandomDatasetsKind::Random && ExtraOutputCB->isChecked())
    o.spreadFileName = FileAuxEd->text().toStdString();
  o.analysisName = AnalysisCB->currentText().toStdString();
  o.seed = seed();
  return o;
}

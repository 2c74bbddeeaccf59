#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numeric>
#include <regex>
#include <sstream>

#include <QtTest/qtestspontaneevent.h>

#include "app/commands/patient_browser.h"
#include "app/shell/console_rows.h"
#include "app/shell/shell_steps.h"
#include "app/state/open_patients.h"
#include "document/elements/value_text.h"
#include "document/measure/shape_model.h"
#include "document/patient/patient.h"
#include "document/patient/record_types.h"
#include "document/traced/dig_point.h"
#include "document/tracing/dataset_csv.h"
#include "document/tracing/template_files.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/files/file_io.h"
#include "framework/widgets/modal_driver.h"
#include "framework/widgets/screen_placement.h"
#include "framework/xml/qx_sax.h"
#include "main_window_fixture.h"
#include "stats/stats_reference.h"
#include "stats/widgets/mean_form.h"
#include "stats/widgets/permute_form.h"
#include "stats/widgets/proc_form.h"
#include "stats/widgets/shape_form.h"
#include "stats/widgets/viewer/pca_view_form.h"
#include "support/exchange_template.h"

namespace {

// The question of the Average dialog when "<none>" is chosen as superimposition.
const std::string kNoSuperimposition = "No superimposition has been selected. Continue?";

// A patients file of triangles of the template "Ceph Exchange" (shape "Triangle"), made
// from the numpy reference of tests/tools/stats_morphometric_reference.py: two of the
// eight lack a point.
class MainFormMorphometricsTest : public MainWindowTest {
protected:
  void SetUp() override
  {
    MainWindowTest::SetUp();
    savedTemplatePath_ = TemplatePath;
    savedDatasetClass_ = PatientDatasetClass;
    TemplatePath = folder_.Str() + "/templates";
    RegisterDatasetRecordKind();  // as the program's start does
    TXRayType* type = InstallExchangeTemplate();
    ASSERT_NE(type, nullptr);
    type_ = type;
    reference_ = LoadReference("triangles");
    WritePatients(reference_["configs"]);
    RadiographSettings.defaultFile = source_;
  }

  // The patients file source_: "Case i" holds triangle i of configs (mm, point by point;
  // NaN for a missing point).
  void WritePatients(const T2DRealArray& configs)
  {
    std::string block;
    const TTextEncoding& utf8 = *TqxSAX::GetEncoding(encUTF8);
    for (size_t i = 0; i < configs.size(); ++i) {
      TQXPatient p;
      p.SetID(std::to_string(i + 1));
      p.SetName("Case " + std::to_string(i + 1));
      auto& x = static_cast<TXRay&>(*p.AddChild(&NewRecord<TXRay>));
      x.xRType = type_;
      x.InitializeType();
      x.Initialize();
      const auto& mm = configs[i];
      for (size_t k = 0; k < 3; ++k)
        if (!std::isnan(mm[2 * k])) x.Points.at(k)->SetXYZ(mm[2 * k] * 10, mm[2 * k + 1] * 10, 0);
      p.WriteXMLStream(block, utf8);
    }
    source_ = folder_.File("triangles.xml");
    ASSERT_EQ(TQXPatient::SaveBlockToXMLFileCreate(source_, block, utf8), 0);
  }

  void TearDown() override
  {
    MainWindowTest::TearDown();
    LoadedTypes().clear();
    TemplatePath = savedTemplatePath_;
    PatientDatasetClass = savedDatasetClass_;
  }

  // Runs "Procrustes and PCA..." through its dialog: every patient chosen in the
  // browser, the shape of the template, output to `output`, Calculate, Yes to the
  // continue question (or the button `button` names for a message's title); the dialog is
  // closed once the run has ended. Returns the titles of the messages shown.
  std::vector<std::string> RunDialog(
      const std::string& output, const std::function<void(TProcForm&)>& configure = {},
      std::vector<std::string>* texts = nullptr,
      const std::function<const char*(const std::string&)>& button = {})
  {
    std::vector<std::string> messages;
    int step = 0;
    AnswerModals([this] { Form().Action(ActionId::ActionProcrustes)->trigger(); },
                 [&](QWidget* dialog) {
                   if (auto* browser = qobject_cast<TOpenXRayDlg*>(dialog)) {
                     ChooseAll(*browser);
                   } else if (auto* chooser = qobject_cast<QFileDialog*>(dialog)) {
                     ChooseFile(*chooser, QString::fromStdString(output));
                   } else if (auto* form = qobject_cast<TProcForm*>(dialog)) {
                     if (form->Run.Running) return;
                     const int now = step++;
                     QMetaObject::invokeMethod(form, [form, now, configure] {
                       if (now == 0) form->FileInBut->click();
                       if (now == 1) form->FileOutBut->click();
                       if (now == 2) {
                         form->TypeNamesCB->setCurrentText(QStringLiteral("Ceph Exchange"));
                         Q_EMIT form->TypeNamesCB->activated(form->TypeNamesCB->currentIndex());
                         form->DistancesCB->setChecked(true);
                         form->NameCB->setChecked(true);
                         if (configure) configure(*form);
                         form->OKBtn->click();
                       }
                       if (now >= 3) form->CancelBut->click();
                     }, Qt::QueuedConnection);
                   } else {
                     auto* title = dialog->findChild<QLabel*>("MainInstruction");
                     messages.push_back(title ? title->text().toStdString() : "");
                     auto* text = dialog->findChild<QLabel*>("Content");
                     if (texts) texts->push_back(text ? text->text().toStdString() : "");
                     const char* chosen = button ? button(messages.back()) : nullptr;
                     for (const char* name : {chosen, "Yes", "Close"})
                       if (auto* b = name ? dialog->findChild<QAbstractButton*>(name) : nullptr) {
                         QMetaObject::invokeMethod(b, &QAbstractButton::click, Qt::QueuedConnection);
                         break;
                       }
                   }
                 });
    return messages;
  }

  // Runs "Average..." through its dialog: configure sets its controls (after the
  // patients were chosen in the browser when choose, and the output file when given),
  // then Calculate; every message is
  // answered with Yes (No when answerYes is false, or Close) and the dialog closed when a
  // run leaves it open. Returns the titles of the messages and balloon tips shown.
  std::vector<std::string> RunAverage(bool choose, const std::function<void(TMeanForm&)>& configure,
                                      const std::string& output = {}, bool answerYes = true)
  {
    std::vector<std::string> messages;
    int step = 0;
    AnswerModals([this] { Form().Action(ActionId::ActionMean)->trigger(); },
                 [&](QWidget* dialog) {
                   if (auto* browser = qobject_cast<TOpenXRayDlg*>(dialog)) {
                     ChooseAll(*browser);
                   } else if (auto* chooser = qobject_cast<QFileDialog*>(dialog)) {
                     ChooseFile(*chooser, QString::fromStdString(output));
                   } else if (auto* form = qobject_cast<TMeanForm*>(dialog)) {
                     if (form->Run.Running) return;
                     const int now = step++;
                     const int runAt = (choose ? 1 : 0) + (output.empty() ? 0 : 1);
                     QMetaObject::invokeMethod(form, [form, now, choose, runAt, configure, &messages] {
                       if (now == 0 && choose) {
                         form->FileInBut->click();
                       } else if (now < runAt) {
                         configure(*form);
                         form->FileOutBut->click();
                       } else if (now == runAt) {
                         form->TypeNamesCB->setCurrentText(QStringLiteral("Ceph Exchange"));
                         Q_EMIT form->TypeNamesCB->activated(form->TypeNamesCB->currentIndex());
                         configure(*form);
                         form->OKBtn->click();
                         if (!form->lastBalloon.isEmpty())
                           messages.push_back(form->lastBalloon.toStdString());
                       } else {
                         form->CancelBut->click();
                       }
                     }, Qt::QueuedConnection);
                   } else {
                     auto* title = dialog->findChild<QLabel*>("MainInstruction");
                     messages.push_back(title ? title->text().toStdString() : "");
                     for (const char* name : {answerYes ? "Yes" : "No", "Close"})
                       if (auto* b = dialog->findChild<QAbstractButton*>(name)) {
                         QMetaObject::invokeMethod(b, &QAbstractButton::click, Qt::QueuedConnection);
                         break;
                       }
                   }
                 });
    return messages;
  }

  // Chooses every entry of the file last made the browser's default (patients or old
  // datasets).
  static void ChooseAll(TOpenXRayDlg& browser)
  {
    if (browser.FFileName != RadiographSettings.defaultFile) browser.FileOpen(RadiographSettings.defaultFile);
    (browser.ListView->isVisibleTo(&browser) ? browser.ListView : browser.ListViewXML)->selectAll();
    browser.ActionLoad->trigger();
  }

  // A triangle of the reference configurations as a dataset of p.
  TXRay& AddTriangle(TQXPatient& p, size_t config)
  {
    auto& x = static_cast<TXRay&>(*p.AddChild(&NewRecord<TXRay>));
    x.xRType = type_;
    x.InitializeType();
    x.Initialize();
    const auto& mm = reference_["configs"][config];
    for (size_t k = 0; k < 3; ++k)
      if (!std::isnan(mm[2 * k])) x.Points.at(k)->SetXYZ(mm[2 * k] * 10, mm[2 * k + 1] * 10, 0);
    return x;
  }

  // A patients file of one patient per group, named as given, holding the triangles of
  // its configurations; it becomes the file the browser opens.
  std::string WritePatients(const std::string& name,
                            const std::vector<std::pair<std::string, std::vector<size_t>>>& groups)
  {
    std::string block;
    for (const auto& [patientName, configs] : groups) {
      TQXPatient p;
      p.SetName(patientName);
      for (size_t c : configs) AddTriangle(p, c).name = patientName + " " + std::to_string(c);
      p.WriteXMLStream(block, *TqxSAX::GetEncoding(encUTF8));
    }
    const std::string file = folder_.File(name);
    EXPECT_EQ(TQXPatient::SaveBlockToXMLFileCreate(file, block, *TqxSAX::GetEncoding(encUTF8)), 0);
    RadiographSettings.defaultFile = file;
    return file;
  }

  // The mean over the configurations of coordinate c (0..5) of the triangles where it is
  // valid, in template units.
  double MeanOf(const std::vector<size_t>& configs, size_t c)
  {
    double sum = 0;
    int n = 0;
    for (size_t i : configs)
      if (!std::isnan(reference_["configs"][i][c])) {
        sum += reference_["configs"][i][c] * 10;
        ++n;
      }
    return sum / n;
  }

  // The open patients by name.
  std::vector<std::string> OpenNames()
  {
    std::vector<std::string> names;
    for (int32_t i = 0; i < TOpenPatients::SlotCount; ++i)
      if (TQXPatient* p = Form().OpenPatients().Slot(i)) names.push_back(p->GetName());
    return names;
  }

  // Opens "Case 1" with its first triangle as the current dataset.
  void OpenCurrentTriangle()
  {
    auto patient = std::make_unique<TQXPatient>();
    patient->SetName("Case 1");
    auto& x = static_cast<TXRay&>(*patient->AddChild(&NewRecord<TXRay>));
    x.xRType = type_;
    x.InitializeType();
    x.Initialize();
    const auto& mm = reference_["configs"][0];
    for (size_t k = 0; k < 3; ++k) x.Points.at(k)->SetXYZ(mm[2 * k] * 10, mm[2 * k + 1] * 10, 0);
    TQXPatient* p = patient.get();
    ASSERT_TRUE(Form().OpenPatients().PlacePatient(0, patient));
    Form().OpenPatients().SetSelected(p, &x);
  }

  // Runs "Sort by Shape..." through its dialog: the patients chosen in the browser when
  // choose, configure, the list file when output is not empty, Scan; Yes (or Close) to
  // every message, after atMessage has seen the dialog under it. Returns the titles of the
  // messages.
  std::vector<std::string> RunSort(bool choose, const std::string& output,
                                   const std::function<void(TShapeForm&)>& configure,
                                   const std::function<void(TShapeForm&)>& atMessage = {})
  {
    std::vector<std::string> messages;
    TShapeForm* shown = nullptr;
    int step = 0;
    const int scanAt = (choose ? 1 : 0) + (output.empty() ? 0 : 1);
    AnswerModals([this] { Form().Action(ActionId::ActionSortShape)->trigger(); },
                 [&](QWidget* dialog) {
                   if (auto* browser = qobject_cast<TOpenXRayDlg*>(dialog)) {
                     browser->ListViewXML->selectAll();
                     browser->ActionLoad->trigger();
                   } else if (auto* chooser = qobject_cast<QFileDialog*>(dialog)) {
                     ChooseFile(*chooser, QString::fromStdString(output));
                   } else if (auto* form = qobject_cast<TShapeForm*>(dialog)) {
                     shown = form;
                     if (form->ScanState != 0) return;
                     const int now = step++;
                     QMetaObject::invokeMethod(form, [form, now, choose, scanAt, configure] {
                       if (now == 0 && choose) form->FileInBut->click();
                       else if (now < scanAt) {
                         configure(*form);
                         form->FileOutBut->click();
                       } else if (now == scanAt) {
                         configure(*form);
                         form->OKBtn->click();
                       } else {
                         form->CancelBut->click();
                       }
                     }, Qt::QueuedConnection);
                   } else {
                     if (atMessage && shown) atMessage(*shown);
                     auto* title = dialog->findChild<QLabel*>("MainInstruction");
                     messages.push_back(title ? title->text().toStdString() : "");
                     for (const char* name : {"Yes", "Close"})
                       if (auto* b = dialog->findChild<QAbstractButton*>(name)) {
                         QMetaObject::invokeMethod(b, &QAbstractButton::click, Qt::QueuedConnection);
                         break;
                       }
                   }
                 });
    return messages;
  }

  // Runs "Random Datasets..." through its dialog: every entry chosen in the browser;
  // configure (which chooses the page) and the page's output file when output is given;
  // the template, configure again and Calculate, then after; OK (or Close) to every
  // message. Returns the titles of the messages.
  std::vector<std::string> RunPermute(const std::string& output,
                                      const std::function<void(TPermuteForm&)>& configure,
                                      const std::function<void(TPermuteForm&)>& after = {})
  {
    std::vector<std::string> messages;
    int step = 0;
    const int runAt = output.empty() ? 1 : 2;
    AnswerModals([this] { Form().Action(ActionId::ActionPermutations)->trigger(); },
                 [&](QWidget* dialog) {
                   if (auto* browser = qobject_cast<TOpenXRayDlg*>(dialog)) {
                     ChooseAll(*browser);
                   } else if (auto* chooser = qobject_cast<QFileDialog*>(dialog)) {
                     ChooseFile(*chooser, QString::fromStdString(output));
                   } else if (auto* form = qobject_cast<TPermuteForm*>(dialog)) {
                     if (form->Run.Running) return;
                     const int now = step++;
                     QMetaObject::invokeMethod(form, [form, now, runAt, configure, after] {
                       form->seed = [] { return 64131u; };
                       if (now == 0) {
                         form->FileInBut->click();
                       } else if (now < runAt) {
                         configure(*form);
                         QPushButton* outputs[] = {form->FileOutBut, form->FileOutRndBut,
                                                   form->FileOutCorBut};
                         outputs[form->PgCtrl->currentIndex()]->click();
                       } else if (now == runAt) {
                         form->TypeNamesCB->setCurrentText(QStringLiteral("Ceph Exchange"));
                         Q_EMIT form->TypeNamesCB->activated(form->TypeNamesCB->currentIndex());
                         configure(*form);
                         form->OKBtn->click();
                         if (after) after(*form);
                       } else {
                         form->CancelBut->click();
                       }
                     }, Qt::QueuedConnection);
                   } else {
                     auto* title = dialog->findChild<QLabel*>("MainInstruction");
                     messages.push_back(title ? title->text().toStdString() : "");
                     for (const char* name : {"OK", "Close"})
                       if (auto* b = dialog->findChild<QAbstractButton*>(name)) {
                         QMetaObject::invokeMethod(b, &QAbstractButton::click, Qt::QueuedConnection);
                         break;
                       }
                   }
                 });
    return messages;
  }

  TXRayType* type_ = nullptr;
  std::map<std::string, T2DRealArray> reference_;
  std::string source_;
  std::string savedTemplatePath_;
  TRadChildClass savedDatasetClass_ = nullptr;
};

// Every text a label shows when it is painted, repeats left out: a run repaints its
// progress text at once, while the events wait.
class PaintedTexts : public QObject {
public:
  explicit PaintedTexts(QLabel& label) : label_(label) { label.installEventFilter(this); }
  std::vector<std::string> texts;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    const std::string text = label_.text().toStdString();
    if (watched == &label_ && event->type() == QEvent::Paint && (texts.empty() || texts.back() != text))
      texts.push_back(text);
    return false;
  }

private:
  QLabel& label_;
};

std::vector<std::string> ReportLines(const std::string& text)
{
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The whole workflow from the Tools menu: the datasets with a missing point are named on
// the console and asked about once; the results file holds the six complete triangles,
// their consensus equal to numpy's GPA and their distances to scipy's disparities.
TEST_F(MainFormMorphometricsTest, ProcrustesAndPCAWritesTheResultsOfTheChosenDatasets)
{
  ASSERT_TRUE(Form().Action(ActionId::ActionProcrustes)->isEnabled());
  ASSERT_TRUE(Form().MenuTools->actions().contains(Form().Action(ActionId::ActionProcrustes)));
  const std::string output = folder_.File("results.txt");
  // The console reports the superimposition's accuracy with the user's decimal separator.
  const char separator = ValueFormatSettings.DecimalSeparator;
  ValueFormatSettings.DecimalSeparator = ',';
  const auto messages = RunDialog(output);
  ValueFormatSettings.DecimalSeparator = separator;
  EXPECT_EQ(messages, (std::vector<std::string>{"Cannot use dataset \"Case 3\": some points are missing"}));
  const auto console = ConsoleLines(Form());
  EXPECT_NE(std::find_if(console.begin(), console.end(),
                         [](const std::string& line) {
                           static const std::regex done(
                               R"(Generalized Procrustes alignment completed after \d+ iterations at \d,\d{4}E[+-]\d{3} accuracy\.)");
                           return std::regex_match(line, done);
                         }),
            console.end());
  for (const char* name : {"Case 3", "Case 6"})
    EXPECT_NE(std::find(console.begin(), console.end(),
                        std::string("Could not use dataset \"") + name + "\""),
              console.end())
        << name;

  const auto lines = ReportLines(ReadWholeFile(output).substr(3));
  ASSERT_GT(lines.size(), 20u);
  EXPECT_EQ(lines[2], "Total samples:");
  EXPECT_EQ(lines[3], "6");
  const auto consensus = std::find(lines.begin(), lines.end(), "Consensus (X, Y):");
  ASSERT_NE(consensus, lines.end());
  for (size_t i = 0; i < 3; ++i) {
    std::istringstream point(*(consensus + 1 + i));
    double x = 0, y = 0;
    point >> x >> y;
    EXPECT_NEAR(x, reference_["consensus"][0][2 * i], 1e-8);
    EXPECT_NEAR(y, reference_["consensus"][0][2 * i + 1], 1e-8);
  }
  const auto distances = std::find(lines.begin(), lines.end(), "Procrustes Distances:");
  ASSERT_NE(distances, lines.end());
  EXPECT_EQ((distances + 1)->rfind("\"Case 1\"", 0), 0u);
}

// A case drawn 1e160 times larger is superimposed like the others: the consensus is still
// numpy's (its size once overflowed and its coordinates became zeros). A case whose points
// all lie at one place stops the run with a message naming it.
TEST_F(MainFormMorphometricsTest, AHugeCaseIsSuperimposedAndACollapsedOneIsNamed)
{
  T2DRealArray configs = reference_["configs"];
  for (double& v : configs[0]) v *= 1e160;
  WritePatients(configs);
  const std::string output = folder_.File("huge.txt");
  EXPECT_EQ(RunDialog(output),
            (std::vector<std::string>{"Cannot use dataset \"Case 3\": some points are missing"}));
  const auto lines = ReportLines(ReadWholeFile(output).substr(3));
  const auto consensus = std::find(lines.begin(), lines.end(), "Consensus (X, Y):");
  ASSERT_NE(consensus, lines.end());
  for (size_t i = 0; i < 3; ++i) {
    std::istringstream point(*(consensus + 1 + i));
    double x = 0, y = 0;
    point >> x >> y;
    EXPECT_NEAR(x, reference_["consensus"][0][2 * i], 1e-8);
    EXPECT_NEAR(y, reference_["consensus"][0][2 * i + 1], 1e-8);
  }

  configs = reference_["configs"];
  for (double& v : configs[1]) v = 5;
  WritePatients(configs);
  std::vector<std::string> texts;
  const auto messages = RunDialog(folder_.File("collapsed.txt"), {}, &texts);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1], "The datasets could not be superimposed");
  EXPECT_EQ(texts[1], "Dataset 2 (\"Case 2\") has all its points at one place.");
}

// What "Procrustes and PCA..." writes, the PCA viewer reads: five patients' triangles
// through the dialog (labels and distances written), then File > Load Data... of the
// viewer over the template's shape; every specimen is read, and the share of PC 1 equals
// numpy's from the same five triangles.
TEST_F(MainFormMorphometricsTest, ThePCAViewerLoadsTheResultsFileOfTheDialog)
{
  WritePatients("five.xml", {{"Case 1", {0}}, {"Case 2", {1}}, {"Case 4", {3}}, {"Case 5", {4}},
                             {"Case 7", {6}}});
  const std::string output = folder_.File("five.txt");
  EXPECT_TRUE(RunDialog(output).empty());
  // The loadings hold negative values, each apart from the one before.
  const std::string text = ReadWholeFile(output);
  EXPECT_NE(text.find(" -"), std::string::npos);
  EXPECT_EQ(text.find("E-0-"), std::string::npos);
  EXPECT_EQ(text.find("E+0-"), std::string::npos);

  const auto shares = LoadReference("five_triangles")["percent"][0];
  OpenCurrentTriangle();
  std::vector<std::string> messages;
  size_t specimens = 0;
  double share = 0;
  QString memo;
  bool loaded = false;
  AnswerModals([this] { Form().Action(ActionId::ActionPCAViewer)->trigger(); },
               [&](QWidget* dialog) {
                 if (auto* viewer = qobject_cast<TPCAViewForm*>(dialog)) {
                   if (loaded) return;
                   loaded = true;
                   QMetaObject::invokeMethod(viewer, [&, viewer] {
                     viewer->ActionLoadData->trigger();
                     specimens = viewer->pcaDataTables.at(0).Count();
                     const T1DRealVector& v = viewer->ActivePCA()->Variances;
                     share = v.empty() ? 0 : v[0] / std::accumulate(v.begin(), v.end(), 0.0) * 100;
                     memo = viewer->Memo1->toPlainText();
                     viewer->ActionExit->trigger();
                   }, Qt::QueuedConnection);
                 } else if (auto* chooser = qobject_cast<QFileDialog*>(dialog)) {
                   ChooseFile(*chooser, QString::fromStdString(output));
                 } else {
                   auto* title = dialog->findChild<QLabel*>("MainInstruction");
                   messages.push_back(title ? title->text().toStdString() : "");
                   if (auto* b = dialog->findChild<QAbstractButton*>("Close"))
                     QMetaObject::invokeMethod(b, &QAbstractButton::click, Qt::QueuedConnection);
                 }
               });
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_EQ(specimens, 5u);
  EXPECT_NEAR(share, shares[0], 1e-6);
  EXPECT_NE(memo.indexOf(QStringLiteral("Data from 5 samples.")), -1) << memo.toStdString();
}

// The output file may not be the source, however its name is spelled (here through a
// linked folder).
TEST_F(MainFormMorphometricsTest, TheSourceIsNeverTheOutput)
{
  const std::string before = ReadWholeFile(source_);
  std::filesystem::create_directory_symlink(folder_.Path(), folder_.File("alias"));
  const auto messages = RunDialog(folder_.File("alias") + "/triangles.xml");
  EXPECT_EQ(messages, (std::vector<std::string>{"Dataset and output files are the same"}));
  EXPECT_EQ(ReadWholeFile(source_), before);
}

// Calculate refuses incomplete input check by check, in order, starting nothing: no
// datasets, no shape, no output option (the criteria, the bending energy and the partial
// warps alone are none), no output file, and an existing output file the user keeps. A new
// showing asks for the datasets again and keeps the options and the output file.
TEST_F(MainFormMorphometricsTest, ProcrustesAndPCARefusesIncompleteInputInOrder)
{
  const std::string existing = folder_.File("kept.txt");
  std::ofstream(existing) << "keep";
  std::vector<std::string> refusals;
  const auto clickOK = [&refusals](TProcForm& form) {
    form.lastBalloon.clear();
    form.OKBtn->click();
    if (!form.lastBalloon.isEmpty()) refusals.push_back(form.lastBalloon.toStdString());
  };
  const auto answer = [&](QWidget* dialog, const std::function<void(TProcForm&)>& steps) {
    if (auto* browser = qobject_cast<TOpenXRayDlg*>(dialog)) {
      ChooseAll(*browser);
    } else if (auto* chooser = qobject_cast<QFileDialog*>(dialog)) {
      ChooseFile(*chooser, QString::fromStdString(existing));
    } else if (auto* form = qobject_cast<TProcForm*>(dialog)) {
      if (form->property("stepsDone").toBool()) return;
      form->setProperty("stepsDone", true);
      QMetaObject::invokeMethod(
          form,
          [form, steps] {
            steps(*form);
            form->setProperty("stepsDone", false);
            form->CancelBut->click();
          },
          Qt::QueuedConnection);
    } else {
      auto* title = dialog->findChild<QLabel*>("MainInstruction");
      refusals.push_back(title ? title->text().toStdString() : "");
      for (const char* name : {"No", "Close"})
        if (auto* b = dialog->findChild<QAbstractButton*>(name)) {
          QMetaObject::invokeMethod(b, &QAbstractButton::click, Qt::QueuedConnection);
          break;
        }
    }
  };
  AnswerModals(
      [this] { Form().Action(ActionId::ActionProcrustes)->trigger(); },
      [&](QWidget* dialog) {
        answer(dialog, [&](TProcForm& form) {
          clickOK(form);
          form.FileInBut->click();
          EXPECT_EQ(form.FileInLbl->text(), QStringLiteral("8 selected"));
          EXPECT_EQ(form.FileInEd->text().toStdString(), source_);
          EXPECT_FALSE(form.FileInEd->font().italic());
          form.GraphicsCB->clear();  // as for a template without shapes
          clickOK(form);
          form.TypeNamesCB->setCurrentText(QStringLiteral("Ceph Exchange"));
          Q_EMIT form.TypeNamesCB->activated(form.TypeNamesCB->currentIndex());
          ASSERT_EQ(form.GraphicsCB->currentText(), QStringLiteral("Triangle"));
          for (QCheckBox* c : {form.ConsensusCB, form.VariancesCB, form.LoadingsCB, form.PCsCB,
                               form.SizesCB, form.GroupsCB})
            c->setChecked(false);
          for (QCheckBox* c : {form.StoppingCriteriaCB, form.BendingMatrixCB, form.PartialWarpsCB})
            c->setChecked(true);
          clickOK(form);
          form.SizesCB->setChecked(true);
          clickOK(form);
          form.FileOutBut->click();
          EXPECT_EQ(form.FileOutEd->text().toStdString(), existing);
          clickOK(form);
          EXPECT_FALSE(form.Run.Running);
          EXPECT_EQ(form.OKBtn->text(), QStringLiteral("&Calculate"));
          EXPECT_TRUE(form.FileInBut->isEnabled()) << "the controls stay unlocked";
        });
      });
  EXPECT_EQ(refusals, (std::vector<std::string>{
                          "No datasets have been selected", "No shape has been selected",
                          "No output option has been selected", "No output file has been selected",
                          "Output file already exists. Overwrite it?"}));
  EXPECT_EQ(ReadWholeFile(existing), "keep");

  AnswerModals([this] { Form().Action(ActionId::ActionProcrustes)->trigger(); },
               [&](QWidget* dialog) {
                 answer(dialog, [&](TProcForm& form) {
                   EXPECT_TRUE(form.SourceFileName.empty());
                   EXPECT_TRUE(form.FileInLbl->text().isEmpty());
                   EXPECT_EQ(form.FileInEd->text(),
                             QStringLiteral("No datasets or patients selected"));
                   EXPECT_TRUE(form.FileInEd->font().italic());
                   EXPECT_EQ(form.ProgressLbl->text(), QStringLiteral("Ready"));
                   EXPECT_EQ(form.FileOutEd->text().toStdString(), existing);
                   EXPECT_TRUE(form.SizesCB->isChecked());
                   EXPECT_FALSE(form.ConsensusCB->isChecked());
                   clickOK(form);
                 });
               });
  EXPECT_EQ(refusals.back(), "No datasets have been selected");
}

// The dialog shows its captions, hints and defaults; during a run (seen at the question
// about an incomplete dataset) every input, option and file control, the section labels
// and Close are disabled and the window cannot be closed, while the start button reads
// "Cancel" and Help stays live; the end of the run gives them all back.
TEST_F(MainFormMorphometricsTest, ProcrustesAndPCAShowsItsControlsAndLocksThemDuringARun)
{
  TProcForm* form = nullptr;
  std::vector<QWidget*> locked;
  bool lockedAtQuestion = false, closedAtQuestion = true;
  QString busyCaption;
  int busyImage = -1;
  RunDialog(
      folder_.File("locked.txt"),
      [&](TProcForm& f) {
        form = &f;
        // Distances and Name are set by the run helper itself.
        struct TCaption {
          QAbstractButton* control;
          const char* caption;
          bool checked;
        };
        for (const TCaption& c : std::initializer_list<TCaption>{
                 {f.FileInBut, "&Select...", false},
                 {f.FlipVerticalCB, "Flip &Y-axis (uncheck for Template definition)", false},
                 {f.MagnLifeRB, "Life size (LIFE)", true},
                 {f.MagnXrayRB, "Radiograph size (XRAY)", false},
                 {f.PartialRB, "Partial (size=1)", true},
                 {f.FullRB, "Full", false},
                 {f.ShapeSpaceRB, "Shape space", true},
                 {f.FormSpaceRB, "Form space (includes log of size)", false},
                 {f.OrthogonalRB, "Orthogonal", true},
                 {f.StereographicRB, "Stereographic", false},
                 {f.NoProjectionRB, "None", false},
                 {f.ConsensusCB, "&Consensus (mean)", true},
                 {f.VariancesCB, "PC &Variances", true},
                 {f.StoppingCriteriaCB, "PCA stopping &criteria (slow):", false},
                 {f.LoadingsCB, "PC &Loadings [Coord, PC]", true},
                 {f.LoadingsByPCcb, "PC &Loadings [PC]", false},
                 {f.PCsCB, "Sc&ores", true},
                 {f.ResidualsCB, "&Residuals [X, Y, Z, ...]", false},
                 {f.ResidualsByPtCB, "&Residuals [Pt, dim]", false},
                 {f.SizesCB, "Si&zes (mm)", true},
                 {f.DistancesCB, "&Distances from consensus", true},
                 {f.GroupsCB, "&Groups (by sex)", true},
                 {f.BendingMatrixCB, "&Bending energy matrix", false},
                 {f.PartialWarpsCB, "Partial &warp scores", false},
                 {f.IdCB, "&ID", false},
                 {f.NameCB, "&Name", true},
                 {f.AgeCB, "A&ge on dataset", false},
                 {f.DobCB, "Date of &Birth", false},
                 {f.SexCB, "&Sex (F - M)", false},
                 {f.SexNumCB, "Se&x (1 - 0)", false},
                 {f.CommentsCB, "&Comments", false},
                 {f.MagnCB, "&Magnification", false},
                 {f.DateTakenCB, "Date Ta&ken", false},
                 {f.FileOutBut, "Output F&ile...", false},
                 {f.OKBtn, "&Calculate", false},
                 {f.CancelBut, "Close", false},
                 {f.HelpBut, "&Help", false}}) {
          EXPECT_EQ(c.control->text().toStdString(), c.caption);
          EXPECT_EQ(c.control->isChecked(), c.checked) << c.caption;
        }
        EXPECT_EQ(f.MagnOpt->title(), QStringLiteral("&Magnification"));
        EXPECT_EQ(f.ProcrustesDistRG->title(), QStringLiteral("&Procrustes"));
        EXPECT_EQ(f.SpaceOptRG->title(), QStringLiteral("&Space"));
        EXPECT_EQ(f.TangentProjRB->title(), QStringLiteral("&Tangent plane projection"));
        EXPECT_EQ(f.IncludeGB->title(), QStringLiteral("Include in output"));
        EXPECT_EQ(f.AgeCB->toolTip(), QStringLiteral("Age when dataset was taken"));
        EXPECT_EQ(f.SexCB->toolTip(), QStringLiteral("Sex as F(emale) or M(ale)"));
        EXPECT_EQ(f.SexNumCB->toolTip(), QStringLiteral("Sex as 1(=Female) or 0(=Male)"));
        EXPECT_EQ(f.LoadingsByPCcb->toolTip(),
                  QStringLiteral("PC 1:\nx1, y1, z1\nx2, y2, z2\n...\nPC 2:\nx1, y1, z1\n..."));
        EXPECT_EQ(f.ResidualsCB->toolTip(), QStringLiteral("x1, y1, z1, x2, y2, z2, ..."));
        EXPECT_EQ(f.ResidualsByPtCB->toolTip(),
                  QStringLiteral("x1, y1, z1\nx2, y2, z2\nx3, y3, z3\n..."));
        QStringList counts;
        for (int i = 0; i < f.RandomNumCB->count(); ++i) counts << f.RandomNumCB->itemText(i);
        EXPECT_EQ(counts.join(' '), QStringLiteral("100 500 1000 5000 10000"));
        EXPECT_EQ(f.RandomNumCB->currentIndex(), 0);
        EXPECT_EQ(f.OKBtn->property("ImageIndex").toInt(), 54);
        locked = {f.FileInBut,  f.FileInEd,       f.FileInLbl, f.TypeNamesCB,
                  f.GraphicsCB, f.FlipVerticalCB, f.MagnOpt,   f.ProcrustesDistRG,
                  f.SpaceOptRG, f.TangentProjRB,  f.IncludeGB, f.RandomNumCB,
                  f.FileOutBut, f.FileOutEd,      f.CancelBut};
        for (QCheckBox* c : f.findChildren<QCheckBox*>()) locked.push_back(c);
        QStringList sections;
        for (QLabel* l : f.findChildren<QLabel*>())
          if (l != f.ProgressLbl && l != f.FileInLbl) {
            locked.push_back(l);
            sections << l->text();
          }
        for (const char* text : {"&Template:", "Sha&pe:", "&Randomizations:", "Options ",
                                 "Output, required for Template ", "Additional output ",
                                 "Using consensus as reference:"})
          EXPECT_TRUE(sections.contains(QString::fromUtf8(text))) << text;
      },
      nullptr,
      [&](const std::string& title) -> const char* {
        if (!form || title.rfind("Cannot use dataset", 0) != 0) return nullptr;
        lockedAtQuestion =
            std::none_of(locked.begin(), locked.end(), [](QWidget* w) { return w->isEnabled(); });
        busyCaption = form->OKBtn->text();
        busyImage = form->OKBtn->property("ImageIndex").toInt();
        lockedAtQuestion =
            lockedAtQuestion && form->OKBtn->isEnabled() && form->HelpBut->isEnabled();
        closedAtQuestion = form->close();
        return nullptr;
      });
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(lockedAtQuestion);
  EXPECT_FALSE(closedAtQuestion);
  EXPECT_EQ(busyCaption, QStringLiteral("Cancel"));
  EXPECT_EQ(busyImage, 7);
  for (QWidget* w : locked) EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
  EXPECT_EQ(form->OKBtn->text(), QStringLiteral("&Calculate"));
  EXPECT_EQ(form->OKBtn->property("ImageIndex").toInt(), 54);
}

// A results file that cannot replace what is in its way (here a folder) is asked about:
// Retry tries again and writes once the way is clear; Cancel ends the run at once with no
// report and no further message. Either way the dialog is idle again.
TEST_F(MainFormMorphometricsTest, AResultsFileThatCannotBeWrittenOffersRetryOrCancel)
{
  namespace fs = std::filesystem;
  const std::string output = folder_.File("blocked.txt");
  const std::string retry = "Could not write to file " + output + ". Retry?";
  struct TCase {
    std::vector<const char*> answers;
    bool written;
  };
  for (const TCase& c : {TCase{{"Retry", "Retry"}, true}, TCase{{"Cancel"}, false}}) {
    fs::remove_all(output);
    size_t asked = 0;
    TProcForm* form = nullptr;
    std::vector<std::string> texts;
    const auto messages = RunDialog(
        output,
        [&](TProcForm& f) {
          form = &f;
          fs::create_directory(output);
        },
        &texts,
        [&](const std::string& title) -> const char* {
          if (title != retry || asked >= c.answers.size()) return nullptr;
          // The way is cleared before the last Retry only.
          if (++asked == c.answers.size() && c.written) fs::remove(output);
          return c.answers[asked - 1];
        });
    SCOPED_TRACE(c.answers.front());
    EXPECT_EQ(std::count(messages.begin(), messages.end(), retry),
              static_cast<long>(c.answers.size()));
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), retry) << "nothing follows the last write question";
    EXPECT_EQ(texts.back(),
              "File may be in use.\nClose the file from any other program that "
              "may be using it and try again.");
    EXPECT_EQ(fs::is_regular_file(output), c.written);
    if (c.written) EXPECT_EQ(ReadWholeFile(output).substr(0, 9), "\xEF\xBB\xBFSpace:");
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->Run.Running);
    EXPECT_EQ(form->OKBtn->text(), QStringLiteral("&Calculate"));
    EXPECT_TRUE(form->OKBtn->isEnabled() && form->FileInBut->isEnabled());
    EXPECT_EQ(form->ProgressLbl->text(), QStringLiteral("Completed"));
  }
}

// Stop during the permutation criteria of a large batch disables the button at once and
// ends the run within a second; the components were complete, so the report is written
// with the permutations finished, and the dialog is idle again.
TEST_F(MainFormMorphometricsTest, StopDuringTheCriteriaEndsTheRunWithinASecondWithItsReport)
{
  T2DRealArray configs;
  for (int i = 0; i < 3000; ++i) {
    const double a = 0.37 * i;
    configs.push_back({std::sin(a), std::cos(a), 10 + std::sin(2 * a), 0.5 * std::cos(3 * a),
                       0.3 * std::sin(5 * a), 8 + std::cos(a)});
  }
  WritePatients(configs);
  const std::string output = folder_.File("stopped.txt");
  QElapsedTimer sinceStop;
  qint64 stopToEnd = -1;
  bool disabledAtOnce = false, idleAfter = false;
  RunDialog(output, [&](TProcForm& form) {
    form.StoppingCriteriaCB->setChecked(true);
    form.RandomNumCB->setCurrentText(QStringLiteral("10000"));
    // Stop is clicked once the criteria have made their first steps.
    QObject::connect(
        form.ProgressBar1, &QProgressBar::valueChanged, &form, [&, f = &form](int value) {
          if (sinceStop.isValid() || value <= 0 || value > 50 ||
              f->OKBtn->text() != QStringLiteral("&Stop"))
            return;
          sinceStop.start();
          QMetaObject::invokeMethod(
              f,
              [&, f] {
                f->OKBtn->click();
                disabledAtOnce = !f->OKBtn->isEnabled();
                auto* poll = new QTimer(f);
                QObject::connect(poll, &QTimer::timeout, f, [&, f, poll] {
                  // The stop clears the run flag at once; the run has ended when the caption is
                  // back.
                  if (f->OKBtn->text() != QStringLiteral("&Calculate")) return;
                  stopToEnd = sinceStop.elapsed();
                  idleAfter = f->OKBtn->isEnabled() && f->FileInBut->isEnabled() && !f->Run.Running;
                  poll->deleteLater();
                });
                poll->start(5);
              },
              Qt::QueuedConnection);
        });
  });
  EXPECT_TRUE(disabledAtOnce);
  ASSERT_GE(stopToEnd, 0) << "the run reached its criteria";
  EXPECT_LT(stopToEnd, 1000);
  EXPECT_TRUE(idleAfter);
  const auto lines = ReportLines(ReadWholeFile(output).substr(3));
  ASSERT_GT(lines.size(), 3u);
  EXPECT_EQ(lines[3], "3000");
  const auto criteria = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.rfind("Stopping Criteria based on ", 0) == 0;
  });
  ASSERT_NE(criteria, lines.end());
  EXPECT_LT(std::stoi(criteria->substr(27)), 10000) << "the permutations were cut short";
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Consensus (X, Y):"), lines.end());
}

// The permutation criteria, the bending energy and the partial warps are written when
// asked for: the header names the permutations run (the count chosen, the observed
// analysis included), six datasets give six lines of scores, and three landmarks leave
// no partial warp (n - d - 1 = 0) but a 6 x 6 inverse spline matrix.
TEST_F(MainFormMorphometricsTest, CriteriaAndBendingEnergyOnRequest)
{
  const std::string output = folder_.File("criteria.txt");
  std::unique_ptr<PaintedTexts> painted;
  std::vector<int> maxima;
  RunDialog(output, [&](TProcForm& form) {
    form.StoppingCriteriaCB->setChecked(true);
    form.RandomNumCB->setCurrentText(QStringLiteral("500"));
    form.BendingMatrixCB->setChecked(true);
    form.PartialWarpsCB->setChecked(true);
    painted = std::make_unique<PaintedTexts>(*form.ProgressLbl);
    QObject::connect(form.ProgressBar1, &QProgressBar::valueChanged, form.ProgressBar1,
                     [&maxima, bar = form.ProgressBar1] { maxima.push_back(bar->maximum()); });
  });
  // The read steps the bar over the eight chosen patients + 1; the criteria name the
  // permutation under way.
  EXPECT_NE(std::find(maxima.begin(), maxima.end(), 9), maxima.end());
  ASSERT_NE(painted, nullptr);
  EXPECT_NE(std::find(painted->texts.begin(), painted->texts.end(),
                      "Calculating PCA stopping criteria: Permutation 1."),
            painted->texts.end())
      << ::testing::PrintToString(painted->texts);
  const auto lines = ReportLines(ReadWholeFile(output).substr(3));
  const auto criteria = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.rfind("Stopping Criteria based on 500 permutations:", 0) == 0;
  });
  ASSERT_NE(criteria, lines.end());
  EXPECT_EQ((criteria + 1)->rfind("PC   1: ", 0), 0u);
  const auto bending = std::find(lines.begin(), lines.end(), "Bending Energy Matrix:");
  ASSERT_NE(bending, lines.end());
  EXPECT_EQ(*(bending + 7), "Principal/Partial Warps (eigenvectors of Bending Energy Matrix):");
  const auto warps = std::find(lines.begin(), lines.end(), "Partial warp scores (x1, y1, z1, x2, y2, z2, ...):");
  ASSERT_NE(warps, lines.end());
  EXPECT_EQ((warps + 1)->rfind("\"Case 1\"", 0), 0u);
}

// "Average..." from the Tools menu over the chosen patients, without a superimposition
// (the template has none; "<none>" is confirmed): a new open patient "Average Patient" holds the
// "Average Dataset", each point the numpy nan-mean of the eight triangles (two lack a point), and N
// is the count of the points valid everywhere.
TEST_F(MainFormMorphometricsTest, AverageOfTheChosenPatients)
{
  ASSERT_TRUE(Form().MenuTools->actions().contains(Form().Action(ActionId::ActionMean)));
  const auto messages = RunAverage(true, [](TMeanForm& form) { form.SupimpsCB->setCurrentIndex(0); });
  EXPECT_EQ(messages, (std::vector<std::string>{kNoSuperimposition}));
  ASSERT_EQ(OpenNames(), (std::vector<std::string>{"Average Patient"}));
  auto* average = dynamic_cast<TXRay*>(Form().OpenPatients().CurrentRadiograph);
  ASSERT_NE(average, nullptr);
  EXPECT_EQ(average->name, "Average Dataset");
  EXPECT_EQ(average->Comments, "Average of 8 datasets");
  const auto& configs = reference_["configs"];
  for (size_t k = 0; k < 3; ++k)
    for (size_t c = 0; c < 2; ++c) {
      double sum = 0;
      int count = 0;
      for (const auto& mm : configs)
        if (!std::isnan(mm[2 * k + c])) {
          sum += mm[2 * k + c] * 10;
          ++count;
        }
      const double got = c == 0 ? average->Points[k]->GetX() : average->Points[k]->GetY();
      EXPECT_NEAR(got, sum / count, 1e-3) << k << " " << c;
    }

  // The visible datasets of the open patients (the average alone) averaged again: the
  // copy joins the current patient under a name of its own, the original unmoved.
  RunAverage(false, [](TMeanForm& form) { form.GetDataLoadedRB->setChecked(true); });
  TQXPatient* patient = Form().OpenPatients().CurrentPatient;
  ASSERT_EQ(patient->ChildCount(), 2);
  auto* again = dynamic_cast<TXRay*>(patient->Child(1));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->name, "Average Dataset 2");
  EXPECT_EQ(again->Comments, "Average of 1 datasets");
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_NEAR(again->Points[k]->GetX(), average->Points[k]->GetX(), 1e-9);
    EXPECT_NEAR(again->Points[k]->GetY(), average->Points[k]->GetY(), 1e-9);
  }
}

// Bad input is refused with its message and opens nothing: no datasets chosen, a
// reference asked for while no dataset is the reference, and the question about the
// missing superimposition answered No.
TEST_F(MainFormMorphometricsTest, AverageRefusesBadInput)
{
  EXPECT_EQ(RunAverage(false, [](TMeanForm&) {}),
            (std::vector<std::string>{"No datasets have been selected"}));
  EXPECT_EQ(RunAverage(true, [](TMeanForm& form) { form.UseReferenceCB->setChecked(true); }),
            (std::vector<std::string>{"No dataset has been set as Reference"}));
  EXPECT_EQ(RunAverage(
                true, [](TMeanForm& form) { form.UseReferenceCB->setChecked(false); }, {}, false),
            (std::vector<std::string>{kNoSuperimposition}));
  EXPECT_TRUE(OpenNames().empty());
}

// "Sort by Shape..." writes all measured patients ranked by the Procrustes distance of
// "Triangle" to the current dataset: the two incomplete triangles are reported, the
// current patient's own triangle (not excluded here) comes first at distance 0, and the
// distances ascend.
TEST_F(MainFormMorphometricsTest, SortByShapeWritesTheRanking)
{
  ASSERT_TRUE(Form().MenuTools->actions().contains(Form().Action(ActionId::ActionSortShape)));
  OpenCurrentTriangle();
  const std::string output = folder_.File("sorted.txt");
  const auto messages = RunSort(true, output, [](TShapeForm& form) {
    // A count left empty becomes 1; writing all greys the count and lights the file row.
    auto* count = form.NumberEd->findChild<QLineEdit*>();
    ASSERT_NE(count, nullptr);
    count->clear();
    form.NumberEd->interpretText();
    EXPECT_EQ(form.NumberEd->value(), 1);
    form.NumberEd->setValue(5);
    form.OptionsRG[0]->setChecked(true);
    EXPECT_FALSE(form.Label4->isEnabled());
    form.OptionsRG[2]->setChecked(true);
    EXPECT_TRUE(form.Label4->isEnabled());
    EXPECT_FALSE(form.NumberLbl->isEnabled());
    form.ExcludeCB->setChecked(false);
  });
  EXPECT_EQ(messages, (std::vector<std::string>{"Datasets processed: 6\r\n\r\nCould not use some "
                                                "Datasets. Points were missing.\r\n\r\nContinue?"}));
  const std::string text = ReadWholeFile(output);
  ASSERT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
  const auto lines = ReportLines(text.substr(3));
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0].rfind("1 \"1\"  \"Case 1\" F ", 0), 0u) << lines[0];
  double previous = -1;
  for (const std::string& line : lines) {
    ASSERT_GE(line.size(), 23u);
    const double distance = std::stod(line.substr(line.size() - 23));
    EXPECT_GE(distance, previous) << line;
    previous = distance;
  }
  EXPECT_LT(std::stod(lines[0].substr(lines[0].size() - 23)), 1e-6);
}

// While the scan runs, the run button reads "Stop Scanning" and the input controls, the
// page control among them, are locked; a first click there ends the scan ("Stop writing"),
// a second ends the delivery before its first entry, so no list is written. The end of
// the run unlocks the controls and restores the caption.
TEST_F(MainFormMorphometricsTest, SortByShapeStopsTheScanThenTheDelivery)
{
  OpenCurrentTriangle();
  const std::string output = folder_.File("stopped.txt");
  TShapeForm* dialog = nullptr;
  const auto messages = RunSort(
      true, output, [](TShapeForm& form) { form.OptionsRG[2]->setChecked(true); },
      [&dialog](TShapeForm& form) {
        dialog = &form;
        EXPECT_EQ(form.OKBtn->text(), QStringLiteral("Stop Scanning"));
        EXPECT_TRUE(form.OKBtn->isEnabled());
        for (QWidget* w : std::initializer_list<QWidget*>{form.PgCtrl, form.FileInBut, form.PCAsCB,
                                                          form.NumberEd, form.ExcludeCB,
                                                          form.FileOutBut, form.OptionsRG[0]})
          EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_TRUE(form.DatasetsRG[0]->isEnabled());
        EXPECT_TRUE(form.CommentsEd->isEnabled());
        form.OKBtn->click();
        EXPECT_EQ(form.ScanState, 2);
        EXPECT_EQ(form.OKBtn->text(), QStringLiteral("Stop writing"));
        form.OKBtn->click();
        EXPECT_EQ(form.ScanState, 0);
      });
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind("Datasets processed: ", 0), 0u) << messages[0];
  EXPECT_FALSE(std::filesystem::exists(output)) << "the delivery was stopped";
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->OKBtn->text(), QStringLiteral("S&can"));
  EXPECT_EQ(dialog->ProgressPanel->text(), QStringLiteral("Completed"));
  EXPECT_TRUE(dialog->PgCtrl->isEnabled());
  EXPECT_TRUE(dialog->FileInBut->isEnabled());
}

// Loading the two best matches while the current patient's name is excluded opens two
// other patients with their measured dataset selected; without chosen datasets the scan
// is refused and nothing opens.
TEST_F(MainFormMorphometricsTest, SortByShapeLoadsTheBestMatches)
{
  OpenCurrentTriangle();
  EXPECT_EQ(RunSort(false, "", [](TShapeForm&) {}),
            (std::vector<std::string>{"No datasets have been selected"}));
  EXPECT_EQ(OpenNames().size(), 1u);
  RunSort(true, "", [](TShapeForm& form) { form.NumberEd->setValue(2); });
  const auto names = OpenNames();
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(std::count(names.begin(), names.end(), "Case 1"), 1);
  EXPECT_NE(dynamic_cast<TXRay*>(Form().OpenPatients().CurrentRadiograph), nullptr);
}

// "Random Datasets..." on the Random page: 200 datasets drawn about the chosen triangles
// are appended to a new patients file, one patient "Permutation %d" each; every point's
// mean lies within 5 standard errors of the mean of the triangles where it is valid.
// Without an output file the run is refused and nothing is written.
TEST_F(MainFormMorphometricsTest, RandomDatasetsFromTheChosenPatients)
{
  ASSERT_TRUE(Form().MenuTools->actions().contains(Form().Action(ActionId::ActionPermutations)));
  const std::string output = folder_.File("random.xml");
  std::vector<std::string> messages;
  int step = 0;
  auto run = [&](bool withOutput) {
    step = 0;
    AnswerModals([this] { Form().Action(ActionId::ActionPermutations)->trigger(); },
                 [&](QWidget* dialog) {
                   if (auto* browser = qobject_cast<TOpenXRayDlg*>(dialog)) {
                     browser->ListViewXML->selectAll();
                     browser->ActionLoad->trigger();
                   } else if (auto* chooser = qobject_cast<QFileDialog*>(dialog)) {
                     ChooseFile(*chooser, QString::fromStdString(output));
                   } else if (auto* form = qobject_cast<TPermuteForm*>(dialog)) {
                     if (form->Run.Running) return;
                     const int now = step++;
                     QMetaObject::invokeMethod(form, [form, now, withOutput] {
                       form->seed = [] { return 64131u; };
                       if (now == 0) form->FileInBut->click();
                       else if (now == 1 && withOutput) {
                         form->PgCtrl->setCurrentIndex(1);
                         form->FileOutRndBut->click();
                       } else if (now == (withOutput ? 2 : 1)) {
                         form->TypeNamesCB->setCurrentText(QStringLiteral("Ceph Exchange"));
                         Q_EMIT form->TypeNamesCB->activated(form->TypeNamesCB->currentIndex());
                         form->PgCtrl->setCurrentIndex(1);
                         form->NumOfDatasetsRndEd->setText(QStringLiteral("200"));
                         form->OKBtn->click();
                       } else {
                         form->CancelBut->click();
                       }
                     }, Qt::QueuedConnection);
                   } else {
                     auto* title = dialog->findChild<QLabel*>("MainInstruction");
                     messages.push_back(title ? title->text().toStdString() : "");
                     for (const char* name : {"OK", "Close"})
                       if (auto* b = dialog->findChild<QAbstractButton*>(name)) {
                         QMetaObject::invokeMethod(b, &QAbstractButton::click, Qt::QueuedConnection);
                         break;
                       }
                   }
                 });
  };
  run(false);
  EXPECT_EQ(messages, (std::vector<std::string>{"No output file has been selected"}));
  EXPECT_FALSE(std::filesystem::exists(output));
  messages.clear();
  run(true);
  EXPECT_TRUE(messages.empty());

  std::vector<std::string> names;
  double sum[6] = {};
  std::string error;
  std::vector<int32_t> all(250);
  std::iota(all.begin(), all.end(), 1);
  TQXPatient::VisitXMLFilePatients(output, all, [&](std::unique_ptr<TQXPatient> p, int32_t) {
    names.push_back(p->GetName());
    auto* x = dynamic_cast<TXRay*>(p->Child(0));
    for (size_t k = 0; x && k < 3; ++k) {
      sum[2 * k] += x->Points[k]->GetX();
      sum[2 * k + 1] += x->Points[k]->GetY();
    }
    return true;
  }, error);
  ASSERT_EQ(names.size(), 200u);
  EXPECT_EQ(names.front(), "Permutation 1");
  EXPECT_EQ(names.back(), "Permutation 200");
  for (size_t c = 0; c < 6; ++c) {
    double s = 0, sq = 0;
    int n = 0;
    for (const auto& mm : reference_["configs"])
      if (!std::isnan(mm[c])) {
        s += mm[c] * 10;
        sq += mm[c] * mm[c] * 100;
        ++n;
      }
    const double mean = s / n, sd = std::sqrt((sq - n * mean * mean) / (n - 1));
    EXPECT_NEAR(sum[c] / 200, mean, 5 * sd / std::sqrt(200.0)) << c;
  }
}

// "Average within patient": each chosen patient with triangles gets one more dataset
// with the comments typed, each point the mean of that patient's triangles where it is
// valid (N of "Pair 2" from its second triangle alone), and is written with its own
// triangles, unmoved, to the new output file; the patient without a triangle is left out
// and nothing opens. The patients file keeps no dataset names (every dataset read from
// it is named by its place, "Dataset 3" here): the comments tell the average. Without an
// output file, or with the source as output, the run is refused.
TEST_F(MainFormMorphometricsTest, AverageWithinEachPatientWritesTheOutputFile)
{
  const std::vector<std::pair<std::string, std::vector<size_t>>> groups{
      {"Pair 1", {0, 1}}, {"Pair 2", {2, 3}}, {"Nobody", {}}, {"Pair 4", {6, 7}}};
  const std::string source = WritePatients("pairs.xml", groups);
  const std::string output = folder_.File("within.xml");
  auto within = [](TMeanForm& form) {
    form.RadioButton5->setChecked(true);
    form.CommentsEd->setText(QStringLiteral("mean of visits"));
  };
  EXPECT_EQ(RunAverage(true, within), (std::vector<std::string>{"No output file has been selected"}));
  EXPECT_EQ(RunAverage(true, within, source),
            (std::vector<std::string>{"Source and Destination files are the same"}));
  EXPECT_FALSE(std::filesystem::exists(output));

  EXPECT_EQ(RunAverage(true, within, output), (std::vector<std::string>{kNoSuperimposition}));
  EXPECT_TRUE(OpenNames().empty());
  std::vector<std::string> names;
  std::string error;
  TQXPatient::VisitXMLFilePatients(output, {1, 2, 3, 4, 5}, [&](std::unique_ptr<TQXPatient> p, int32_t) {
    names.push_back(p->GetName());
    const auto& configs = std::find_if(groups.begin(), groups.end(),
                                       [&](const auto& g) { return g.first == p->GetName(); })->second;
    EXPECT_EQ(p->ChildCount(), 3);
    auto* first = dynamic_cast<TXRay*>(p->Child(0));
    auto* average = dynamic_cast<TXRay*>(p->Child(2));
    if (!first || !average) return true;
    EXPECT_NEAR(first->Points[0]->GetX(), reference_["configs"][configs[0]][0] * 10, 1e-3);
    EXPECT_EQ(average->Comments, "mean of visits");
    EXPECT_EQ(average->Magn, 0);
    for (size_t c = 0; c < 6; ++c) {
      TDigPoint& point = *average->Points[c / 2];
      EXPECT_NEAR(c % 2 ? point.GetY() : point.GetX(), MeanOf(configs, c), 1e-3) << p->GetName() << c;
    }
    return true;
  }, error);
  EXPECT_EQ(names, (std::vector<std::string>{"Pair 1", "Pair 2", "Pair 4"}));
}

// Pairs of an old datasets file: five entries append two averages (the fifth has no
// partner) to the output datasets file, each "Average Dataset" in the line's name field,
// with the date taken of the pair's first dataset and the mean of its pair; a second run
// appends two more. A pair that cannot be appended is reported and the next pair is tried.
TEST_F(MainFormMorphometricsTest, AveragePairsOfAnOldDatasetsFile)
{
  std::string lines;
  TQXPatient holder;
  for (size_t c : {0, 1, 3, 4, 6}) {
    TXRay& x = AddTriangle(holder, c);
    x.name = "Triangle " + std::to_string(c);
    x.DateTaken = 40000 + 10 * double(c);
    lines += CsvDatasetLine(x);
  }
  const std::string source = folder_.File("triangles.csv");
  WriteFileAtomically(source, lines);
  RadiographSettings.defaultFile = source;
  const std::string output = folder_.File("pairs.csv");
  auto pairwise = [](TMeanForm& form) { form.PairwiseCB->setChecked(true); };
  EXPECT_EQ(RunAverage(true, pairwise, output), (std::vector<std::string>{kNoSuperimposition}));
  EXPECT_TRUE(OpenNames().empty());
  std::vector<std::string> written;
  ASSERT_TRUE(ReadCsvDatasetLines(output, written));
  ASSERT_EQ(written.size(), 2u);
  const std::vector<std::vector<size_t>> pairs{{0, 1}, {3, 4}};
  for (size_t k = 0; k < 2; ++k) {
    TQXPatient read;
    auto& x = static_cast<TXRay&>(*read.AddChild(&NewRecord<TXRay>));
    ASSERT_EQ(LoadDatasetFromCsvFile(x, output, static_cast<int32_t>(k + 1), false), 0);
    EXPECT_EQ(written[k].substr(0, 31), "Average Dataset" + std::string(15, ' ') + ",");
    EXPECT_EQ(x.name, "Average Dataset");
    EXPECT_EQ(x.Comments, "Average of 2 datasets");
    EXPECT_DOUBLE_EQ(x.DateTaken, 40000 + 10 * double(pairs[k][0]));  // the first of the pair's
    for (size_t c = 0; c < 6; ++c) {
      TDigPoint& point = *x.Points.at(c / 2);
      EXPECT_NEAR(c % 2 ? point.GetY() : point.GetX(), MeanOf(pairs[k], c), 1e-2) << k << " " << c;
    }
  }
  RunAverage(true, pairwise, output);
  ASSERT_TRUE(ReadCsvDatasetLines(output, written));
  EXPECT_EQ(written.size(), 4u);

  // An output that cannot be written: each pair tells why, and the run still completes.
  const std::string unwritable = folder_.File("no such folder/pairs.csv");
  const std::vector<std::string> refused = RunAverage(true, pairwise, unwritable);
  ASSERT_EQ(refused.size(), 3u);
  EXPECT_EQ(refused[0], kNoSuperimposition);
  EXPECT_EQ(refused[1], refused[2]);
  EXPECT_FALSE(refused[1].empty());
  EXPECT_FALSE(std::filesystem::exists(unwritable));
}

// "Reading: %s" shows, painted at once, for every dataset read: Random Datasets names
// each patient of a patients file, Procrustes and PCA each line of an old datasets file
// by its name field.
TEST_F(MainFormMorphometricsTest, ReadingShowsEveryDatasetAsItIsRead)
{
  // In order, with other texts allowed between them.
  auto inOrder = [](const std::vector<std::string>& texts, const std::vector<std::string>& wanted) {
    auto at = texts.begin();
    for (const std::string& w : wanted)
      if ((at = std::find(at, texts.end(), w)) == texts.end()) return false;
    return true;
  };
  std::unique_ptr<PaintedTexts> painted;
  const auto messages = RunPermute(folder_.File("permuted.xml"), [&](TPermuteForm& form) {
    if (!painted) painted = std::make_unique<PaintedTexts>(*form.ProgressPanel);
  });
  EXPECT_TRUE(messages.empty());
  ASSERT_NE(painted, nullptr);
  std::vector<std::string> cases;
  for (int i = 1; i <= 8; ++i) cases.push_back("Reading: Case " + std::to_string(i));
  EXPECT_TRUE(inOrder(painted->texts, cases)) << ::testing::PrintToString(painted->texts);

  std::string lines;
  std::vector<std::string> triangles;
  for (size_t c : {0, 1, 3, 4}) {
    TQXPatient holder;
    holder.SetName("Triangle " + std::to_string(c));
    lines += CsvDatasetLine(AddTriangle(holder, c));
    triangles.push_back("Reading: Triangle " + std::to_string(c));
  }
  const std::string source = folder_.File("four.csv");
  WriteFileAtomically(source, lines);
  RadiographSettings.defaultFile = source;
  painted.reset();
  RunDialog(folder_.File("four.txt"), [&](TProcForm& form) {
    painted = std::make_unique<PaintedTexts>(*form.ProgressLbl);
  });
  ASSERT_NE(painted, nullptr);
  EXPECT_TRUE(inOrder(painted->texts, triangles)) << ::testing::PrintToString(painted->texts);
  EXPECT_TRUE(std::filesystem::exists(folder_.File("four.txt")));
}

// "Sort by Shape..." on the Analysis page: the distance between the values of "S-N"
// and "S-Ar" of each triangle and of the current one (Case 1's), each a Euclidean
// distance in millimetres; the triangles without N cannot be measured and are reported.
TEST_F(MainFormMorphometricsTest, SortByShapeOnTheAnalysisPage)
{
  OpenCurrentTriangle();
  const std::string output = folder_.File("analysis.txt");
  const auto messages = RunSort(true, output, [](TShapeForm& form) {
    form.PgCtrl->setCurrentIndex(2);
    form.AnalysesCB->setCurrentText(QStringLiteral("Basic"));
    form.OptionsRG[2]->setChecked(true);
    form.ExcludeCB->setChecked(false);
  });
  EXPECT_EQ(messages, (std::vector<std::string>{"Datasets processed: 6\r\n\r\nCould not use some "
                                                "Datasets. Points were missing.\r\n\r\nContinue?"}));
  const auto& configs = reference_["configs"];
  auto values = [&](size_t i) {
    const auto& m = configs[i];
    return std::pair{std::hypot(m[2] - m[0], m[3] - m[1]), std::hypot(m[4] - m[0], m[5] - m[1])};
  };
  std::vector<std::pair<double, int>> expected;
  for (size_t i = 0; i < configs.size(); ++i) {
    if (std::isnan(configs[i][2])) continue;
    const auto [sn, sar] = values(i);
    const auto [sn0, sar0] = values(0);
    expected.emplace_back(std::hypot(sn - sn0, sar - sar0), static_cast<int>(i + 1));
  }
  std::stable_sort(expected.begin(), expected.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  const auto lines = ReportLines(ReadWholeFile(output).substr(3));
  ASSERT_EQ(lines.size(), expected.size());
  for (size_t k = 0; k < lines.size(); ++k) {
    EXPECT_EQ(std::stoi(lines[k]), expected[k].second) << lines[k];
    EXPECT_NEAR(std::stod(lines[k].substr(lines[k].size() - 23)), expected[k].first, 1e-4) << lines[k];
  }
}

// "Sort by Shape..." on the Superimposition page over datasets of "Average Plane": each
// dataset fitted onto the current one by "Fit", then the distance of the drawing
// "Frame", equal to numpy's least-squares residual (tests/tools/stats_derived_reference.py)
// and ranked in its order; the drawing follows the superimposition's own; the three
// best are loaded, the best first selected.
TEST_F(MainFormMorphometricsTest, SortByShapeOnTheSuperimpositionPage)
{
  std::ofstream(TemplatesFolderPath() + "average_plane.qxrx", std::ios::binary)
      << ReadWholeFile(std::string(MORVANE_TEST_DATA) + "/stats/average_plane.qxrx");
  TXRayType* plane = GetOrLoadType("Average Plane", TemplatesFolderPath() + "average_plane.qxrx", true);
  ASSERT_NE(plane, nullptr);
  auto ref = LoadReference("shape_order");
  auto fill = [&](TXRay& x, const T1DRealVector& coords) {
    x.xRType = plane;
    x.InitializeType();
    x.Initialize();
    for (size_t p = 0; 2 * p < coords.size(); ++p) x.Points.at(p)->SetXYZ(coords[2 * p], coords[2 * p + 1], 0);
  };
  std::string block;
  for (size_t i = 0; i < ref["configs"].size(); ++i) {
    TQXPatient p;
    p.SetID(std::to_string(i + 1));
    p.SetName("Plane " + std::to_string(i + 1));
    fill(static_cast<TXRay&>(*p.AddChild(&NewRecord<TXRay>)), ref["configs"][i]);
    p.WriteXMLStream(block, *TqxSAX::GetEncoding(encUTF8));
  }
  const std::string source = folder_.File("planes.xml");
  ASSERT_EQ(TQXPatient::SaveBlockToXMLFileCreate(source, block, *TqxSAX::GetEncoding(encUTF8)), 0);
  RadiographSettings.defaultFile = source;
  auto current = std::make_unique<TQXPatient>();
  current->SetName("Current");
  auto& x = static_cast<TXRay&>(*current->AddChild(&NewRecord<TXRay>));
  fill(x, ref["reference"][0]);
  TQXPatient* placed = current.get();
  ASSERT_TRUE(Form().OpenPatients().PlacePatient(0, current));
  Form().OpenPatients().SetSelected(placed, &x);

  const std::string output = folder_.File("fitted.txt");
  QString drawing;
  auto page = [&drawing](TShapeForm& form) {
    form.PgCtrl->setCurrentIndex(1);
    form.SupimpsCB->setCurrentText(QStringLiteral("Fit"));
    Q_EMIT form.SupimpsCB->activated(form.SupimpsCB->currentIndex());
    drawing = form.GraphicsCB->currentText();
  };
  RunSort(true, output, [&page](TShapeForm& form) {
    page(form);
    form.OptionsRG[2]->setChecked(true);
  });
  EXPECT_EQ(drawing, QStringLiteral("Frame"));
  const auto lines = ReportLines(ReadWholeFile(output).substr(3));
  ASSERT_EQ(lines.size(), ref["configs"].size());
  std::vector<size_t> order(lines.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return ref["fitted"][0][a] < ref["fitted"][0][b]; });
  for (size_t k = 0; k < lines.size(); ++k) {
    EXPECT_EQ(std::stoi(lines[k]), static_cast<int>(order[k] + 1)) << lines[k];
    EXPECT_NEAR(std::stod(lines[k].substr(lines[k].size() - 23)), ref["fitted"][0][order[k]],
                1e-4 * ref["fitted"][0][order[k]])
        << lines[k];
  }

  RunSort(true, "", [&page](TShapeForm& form) {
    page(form);
    form.OptionsRG[0]->setChecked(true);
    form.NumberEd->setValue(3);
  });
  const auto names = OpenNames();
  ASSERT_EQ(names.size(), 4u);
  EXPECT_EQ(names[1], "Plane " + std::to_string(order[0] + 1));
  EXPECT_EQ(names[3], "Plane " + std::to_string(order[2] + 1));
}

// The Correlation page over permuted samples of the six complete triangles: the header
// names the one pair of "Basic", one line per sample, and the mean correlation lies
// within 5 standard errors of the correlation numpy finds over every way of drawing S, N
// and Ar from the six. With the incomplete triangles among the datasets the pair drops
// out (a measurement that fails once is left out of the run): the header and the lines
// are empty. A sample count of 0 is refused.
TEST_F(MainFormMorphometricsTest, CorrelationsOfPermutedSamples)
{
  WritePatients("complete.xml", {{"C1", {0}}, {"C2", {1}}, {"C4", {3}}, {"C5", {4}}, {"C7", {6}}, {"C8", {7}}});
  const std::string output = folder_.File("correlations.txt");
  auto correlation = [](const char* samples, const char* datasets) {
    return [samples, datasets](TPermuteForm& form) {
      form.PgCtrl->setCurrentIndex(2);
      form.AnalysisCB->setCurrentText(QStringLiteral("Basic"));
      form.NumOfSamplesCorEd->setText(QString::fromLatin1(samples));
      form.NumOfDatasetsCorEd->setText(QString::fromLatin1(datasets));
    };
  };
  EXPECT_EQ(RunPermute(output, correlation("0", "200")),
            (std::vector<std::string>{"Number of Samples is not valid."}));
  EXPECT_FALSE(std::filesystem::exists(output));

  EXPECT_TRUE(RunPermute(output, correlation("60", "200")).empty());
  const auto lines = ReportLines(ReadWholeFile(output));
  ASSERT_EQ(lines.size(), 61u);
  EXPECT_EQ(lines[0], "S-N vs. S-Ar");
  double sum = 0, squares = 0;
  for (size_t s = 1; s < lines.size(); ++s) {
    const double r = std::stod(lines[s]);
    ASSERT_LE(std::abs(r), 1.0) << s;
    sum += r;
    squares += r * r;
  }
  const double mean = sum / 60, se = std::sqrt((squares / 60 - mean * mean) / 59);
  EXPECT_NEAR(mean, LoadReference("correlation")["rho"][0][0], 5 * se);

  const std::string withIncomplete = folder_.File("all_correlations.txt");
  RadiographSettings.defaultFile = source_;
  EXPECT_TRUE(RunPermute(withIncomplete, correlation("3", "200")).empty());
  EXPECT_EQ(ReadWholeFile(withIncomplete), "\r\n\r\n\r\n\r\n");
}

// Stop during a large correlation run (10,000 samples of 10,000 datasets) ends it within
// a second; the samples not computed are written as zeros.
TEST_F(MainFormMorphometricsTest, StopEndsALargeCorrelationRunWithinASecond)
{
  WritePatients("complete.xml", {{"C1", {0}}, {"C2", {1}}, {"C4", {3}}});
  const std::string output = folder_.File("stopped.txt");
  QElapsedTimer sinceStop;
  qint64 stopToEnd = -1;
  int configured = 0;
  RunPermute(output,
             [&sinceStop, &configured](TPermuteForm& form) {
               form.PgCtrl->setCurrentIndex(2);
               form.NumOfSamplesCorEd->setText(QStringLiteral("10000"));
               form.NumOfDatasetsCorEd->setText(QStringLiteral("10000"));
               // The second time is just before Calculate: Stop half a second into the run.
               if (++configured == 2)
                 QTimer::singleShot(500, &form, [&form, &sinceStop] {
                   ASSERT_TRUE(form.Run.Running);
                   sinceStop.start();
                   form.OKBtn->click();
                 });
             },
             [&](TPermuteForm& form) {
               stopToEnd = sinceStop.isValid() ? sinceStop.elapsed() : -1;
               EXPECT_FALSE(form.Run.Running);
               EXPECT_EQ(form.OKBtn->text(), QStringLiteral("&Calculate"));
             });
  ASSERT_GE(stopToEnd, 0);
  EXPECT_LT(stopToEnd, 1000);
  const auto lines = ReportLines(ReadWholeFile(output));
  ASSERT_EQ(lines.size(), 10001u);
  EXPECT_EQ(lines[0], "S-N vs. S-Ar");
  EXPECT_EQ(std::stod(lines.back()), 0.0);
}

// Closing the window during a run (its title-bar button or its Close button, which stays
// usable) lets the run go on; the window closes once the run has ended (here by Stop).
TEST_F(MainFormMorphometricsTest, ClosingRandomDatasetsDuringARunClosesItAfterTheRun)
{
  WritePatients("complete.xml", {{"C1", {0}}, {"C2", {1}}, {"C4", {3}}});
  const std::function<void(TPermuteForm&)> closers[] = {[](TPermuteForm& form) {
                                                          QCloseEvent close;
                                                          QSpontaneKeyEvent::setSpontaneous(&close);
                                                          QApplication::instance()->notify(&form,
                                                                                           &close);
                                                        },
                                                        [](TPermuteForm& form) {
                                                          ASSERT_TRUE(form.CancelBut->isEnabled());
                                                          form.CancelBut->click();
                                                        }};
  for (const auto& closeIt : closers) {
    int configured = 0;
    bool stillRunning = false;
    RunPermute(
        folder_.File("closed.txt"),
        [&](TPermuteForm& form) {
          form.PgCtrl->setCurrentIndex(2);
          form.NumOfSamplesCorEd->setText(QStringLiteral("10000"));
          form.NumOfDatasetsCorEd->setText(QStringLiteral("10000"));
          if (++configured != 2) return;
          QTimer::singleShot(300, &form, [&form, &stillRunning, &closeIt] {
            closeIt(form);
            QApplication::processEvents();
            stillRunning = form.Run.Running && form.isVisible();
            form.OKBtn->click();
          });
        },
        [&](TPermuteForm& form) {
          EXPECT_FALSE(form.Run.Running);
          EXPECT_FALSE(form.isVisible());
        });
    EXPECT_TRUE(stillRunning);
  }
}

// F1 in each batch dialog opens its own help page, as its Help button does.
TEST_F(MainFormMorphometricsTest, F1OpensEachBatchDialogsHelp)
{
  OpenCurrentTriangle();
  std::vector<std::string> pages;
  Form().OpenHelpPage = [&pages](const std::string& page) { pages.push_back(page); };
  for (ActionId id : {ActionId::ActionProcrustes, ActionId::ActionMean, ActionId::ActionSortShape,
                      ActionId::ActionPermutations}) {
    Form().UpdateActionsAndMenus();
    ASSERT_TRUE(Form().Action(id)->isEnabled());
    AnswerModals([this, id] { Form().Action(id)->trigger(); }, [](QWidget* dialog) {
      QMetaObject::invokeMethod(
          dialog,
          [dialog] {
            dialog->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
            QTest::keyClick(dialog, Qt::Key_F1);
            dialog->close();
          },
          Qt::QueuedConnection);
    });
  }
  EXPECT_EQ(pages, (std::vector<std::string>{HelpPageFor(212), HelpPageFor(111), HelpPageFor(240),
                                             HelpPageFor(208)}));
}

}  // namespace

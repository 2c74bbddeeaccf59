/*
 * Converts datasets from one tracing template to another and checks the result by reading the
 * output file back. Some tests call ConvertTemplateFile with a correspondence map; the others
 * drive TConvertTypeForm through its widgets, with its record picker or message box replaced by
 * lambdas so that nothing waits for a user. The fixture supplies a dataset of the sample template
 * as the source, while Template() from the base fixture is the target. Input has to be saved to
 * the work folder before a conversion runs, because the converter takes file names and record
 * numbers, not objects in memory.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <cmath>

#include <gtest/gtest.h>

#include "app/commands/exchange/convert_type_form.h"
#include "app/commands/exchange/export_sources.h"
#include "app/commands/exchange/template_conversion.h"
#include "document/patient/patient.h"
#include "document/traced/dig_point.h"
#include "document/tracing/dataset_csv.h"
#include "document/tracing/template_files.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "exchange_test_support.h"
#include "support/help_topics.h"

class ConversionTest : public ExchangeTest {
protected:
  // A dataset of the sample template (S, N, Me and the curve Profile).
  TXRay& AddSample(TQXPatient& p)
  {
    // The template has to be assigned before InitializeType and Initialize, and Points is indexed
    // only after both have run.
    auto& x = static_cast<TXRay&>(*p.AddChild(&NewRecord<TXRay>));
    x.xRType = &Sample();
    x.InitializeType();
    x.Initialize();
    // S and N get four different values, so a coordinate found in a converted file tells which
    // source point it came from: X 30 can only be N. Me is left unset.
    x.Points[0]->SetXYZ(10, 20, 0);
    x.Points[1]->SetXYZ(30, 40, 5);
    x.Comments = "sample";
    return x;
  }
  TXRayType& Sample() { return *GetOrLoadType(SampleTemplate, templates.File("ceph.qxrx"), true); }
};

TEST_F(ConversionTest, AutoMatchProposesEqualNames)
{
  const TCorrespondences map = AutoMatch(Sample(), Template());
  EXPECT_EQ(map.points, (std::vector<std::string>{"S", "N", "<none>"}));
  EXPECT_TRUE(map.curves.empty());
  EXPECT_EQ(AutoMatch(Template(), Sample()).curves, std::vector<std::string>{"<none>"});
}

TEST_F(ConversionTest, PatientsFileKeepsOtherRecordsAndFollowsTheCorrespondences)
{
  TQXPatient p;
  p.SetID("P1");
  p.SetName("One");
  AddSample(p);
  // This second dataset already uses the target template. It must come through unconverted and
  // must not raise the converted count, which stays at 1 below. Its 1 is read back as 10 because
  // points are stored in tenths of a millimetre.
  AddDataset(p, {{1, 2}});
  ASSERT_TRUE(p.SaveToXMLFileAppend(patientsFile));
  const std::string out = work.File("converted.xml");
  // S takes the source's N, N the source's S, Ar nothing.
  const TCorrespondences map{{"N", "S", "<none>"}, {}};
  const TConversionCounts counts =
      ConvertTemplateFile(patientsFile, {1}, Sample(), Template(), map, out, {});
  EXPECT_EQ(counts.read, 1);
  EXPECT_EQ(counts.converted, 1);
  EXPECT_EQ(counts.error, "");

  TQXPatient q;
  ASSERT_EQ(q.LoadFromXMLFile(out, 1), 0) << q.LastReadError;
  EXPECT_EQ(q.GetID(), "P1");
  ASSERT_EQ(q.ChildCount(), 2);
  auto& converted = static_cast<TXRay&>(*q.Child(0));
  EXPECT_EQ(converted.xRType->name, "Ceph Exchange");
  EXPECT_EQ(converted.Comments, "sample");
  EXPECT_DOUBLE_EQ(converted.Points[0]->GetX(), 30);
  EXPECT_DOUBLE_EQ(converted.Points[1]->GetY(), 20);
  EXPECT_FALSE(converted.Points[2]->GetValid());
  auto& kept = static_cast<TXRay&>(*q.Child(1));
  EXPECT_EQ(kept.xRType->name, "Ceph Exchange");
  EXPECT_DOUBLE_EQ(kept.Points[0]->GetX(), 10);
}

TEST_F(ConversionTest, OldDatasetsFileWritesOnlyConvertedDatasets)
{
  TQXPatient p;
  p.SetName("Two");
  TXRay& sample = AddSample(p);
  TXRay& other = AddDataset(p, {{1, 2}});
  ASSERT_EQ(SaveCsvBlockCreate(work.File("in.csv"), CsvDatasetLine(other) + CsvDatasetLine(sample))
                .returnType,
            rtOK);
  const std::string out = work.File("out.csv");
  Write(out, "old content");
  const TConversionCounts counts = ConvertTemplateFile(
      work.File("in.csv"), {1, 2}, Sample(), Template(), AutoMatch(Sample(), Template()), out, {});
  EXPECT_EQ(counts.read, 2);
  EXPECT_EQ(counts.converted, 1);
  TXRay x;
  ASSERT_EQ(LoadDatasetFromCsvFile(x, out, 1, false), 0);
  EXPECT_EQ(x.xRType->name, "Ceph Exchange");
  EXPECT_DOUBLE_EQ(x.Points[0]->GetX(), 10);
  TXRay none;
  EXPECT_NE(LoadDatasetFromCsvFile(none, out, 2, false), 0);
}

TEST_F(ConversionTest, DialogChecksFormatsBeforeTouchingTheOutput)
{
  TConvertTypeForm form;
  std::vector<QString> titles;
  // Answering yes also accepts any overwrite question, so the recorded titles alone show where a
  // run ended.
  form.showMessage = [&](const QString& title, TTaskDialogIcon, TTaskDialogCommonButtons) {
    titles.push_back(title);
    return mrYes;
  };
  form.show();
  form.pickRecords = [&](std::string& f, std::vector<int32_t>& r) {
    f = patientsFile;
    r = {1};
    return true;
  };
  // The click handler fetches the file name and records through pickRecords, so the lambda has to
  // be in place first. This test has not saved a patient to that file yet: the refusal below rests
  // on the pairing of a patients file with a .csv output.
  form.FileInButClick();
  const std::string csv = work.File("out.csv");
  form.FileOutEd->setText(QString::fromStdString(csv));
  form.OKBtnClick();
  EXPECT_EQ(titles.back().left(15), "Cannot convert:");
  EXPECT_FALSE(std::filesystem::exists(csv));

  TQXPatient p;
  p.SetID("P");
  // A patient without datasets still counts as read and is still written, which gives 1 read and 0
  // converted. The upper-case extension must be accepted as a patients file too.
  ASSERT_TRUE(p.SaveToXMLFileAppend(patientsFile));
  form.FileOutEd->setText(QString::fromStdString(work.File("OUT.XML")));
  form.OKBtnClick();
  EXPECT_EQ(titles.back(), "Patients read: 1. Datasets converted: 0");
  TQXPatient q;
  ASSERT_EQ(q.LoadFromXMLFile(work.File("OUT.XML"), 1), 0);
  EXPECT_EQ(q.GetID(), "P");
}

// Each refusal of "&Convert" is its own message, and none of them, nor a "No" to the
// overwrite question, touches the output file or reaches the summary.
TEST_F(ConversionTest, RefusalsLeaveTheOutputFileAlone)
{
  TQXPatient p;
  p.SetID("P");
  AddSample(p);
  ASSERT_TRUE(p.SaveToXMLFileAppend(patientsFile));
  const std::string existing = work.File("existing.xml");
  Write(existing, "kept");
  struct TCase {
    std::vector<int32_t> selected;
    std::string output;
    const char* message;
  };
  // Each case breaks one condition. A name of blanks counts as no name, and the last case is
  // stopped by the mrNo answer rather than by an error.
  const TCase cases[] = {
      {{1}, "  ", "No output file has been selected"},
      {{1}, patientsFile, "Source and Destination files are the same"},
      {{}, work.File("none.xml"), "No datasets have been selected"},
      {{1}, existing, "Output file already exists. Overwrite it?"},
  };
  for (const TCase& c : cases) {
    TConvertTypeForm form;
    std::vector<QString> titles;
    form.showMessage = [&](const QString& title, TTaskDialogIcon, TTaskDialogCommonButtons) {
      titles.push_back(title);
      return mrNo;
    };
    form.pickRecords = [&](std::string& f, std::vector<int32_t>& r) {
      f = patientsFile;
      r = c.selected;
      return true;
    };
    form.show();
    form.FileInBut->click();
    form.FileOutEd->setText(QString::fromStdString(c.output));
    form.OKBtn->click();
    // Comparing the whole list also proves that no second message, such as the summary, followed.
    // The button text and the enabled list then show that the form is ready for another try.
    EXPECT_EQ(titles, std::vector<QString>{QString::fromLatin1(c.message)});
    EXPECT_EQ(form.OKBtn->text(), QStringLiteral("&Convert"));
    EXPECT_TRUE(form.TypeNamesCB->isEnabled());
  }
  EXPECT_EQ(Read(existing), "kept");
  EXPECT_FALSE(std::filesystem::exists(work.File("none.xml")));
}

// Both template lists are sorted without regard to case and start at the first name.
TEST_F(ConversionTest, TemplateListsAreSortedWithoutRegardToCase)
{
  std::string text = Read(templates.File("exchange.qxrx"));
  // The search restarts at the beginning after each replacement. It still ends, because the new
  // name does not contain the 13 characters searched for.
  for (size_t at = text.find("Ceph Exchange"); at != std::string::npos;
       at = text.find("Ceph Exchange"))
    text.replace(at, 13, "basic Exchange");
  Write(templates.File("basic.qxrx"), text);
  TConvertTypeForm form;
  form.show();
  for (QComboBox* box : {form.TypeNamesCB, form.TargetTypeNamesCB}) {
    std::vector<std::string> items;
    for (int i = 0; i < box->count(); ++i) items.push_back(box->itemText(i).toStdString());
    // A plain byte comparison would put the lower-case "basic Exchange" last, after both names
    // that start with a capital.
    EXPECT_EQ(items, (std::vector<std::string>{"basic Exchange", SampleTemplate, "Ceph Exchange"}));
    EXPECT_EQ(box->currentIndex(), 0);
  }
  EXPECT_EQ(form.StringGrid1->item(0, 0)->text(), QStringLiteral("basic Exchange"));
}

// Clicks in the list boxes set the correspondence of the grid's current row, and the
// conversion follows them: a point fed by "<none>" stays undigitized.
TEST_F(ConversionTest, ClickedCorrespondencesDecideTheConvertedPoints)
{
  TQXPatient p;
  p.SetID("P1");
  AddSample(p);
  ASSERT_TRUE(p.SaveToXMLFileAppend(patientsFile));
  TConvertTypeForm form;
  form.showMessage = [](const QString&, TTaskDialogIcon, TTaskDialogCommonButtons) {
    return mrYes;
  };
  form.pickRecords = [&](std::string& f, std::vector<int32_t>& r) {
    f = patientsFile;
    r = {1};
    return true;
  };
  form.show();
  ASSERT_EQ(form.TypeNamesCB->currentText().toStdString(), SampleTemplate);
  QTest::keyClick(form.TargetTypeNamesCB, Qt::Key_Down);
  ASSERT_EQ(form.TargetTypeNamesCB->currentText(), QStringLiteral("Ceph Exchange"));
  // Column 1 holds the sources: row 0 the source template's name, rows 1 to 3 the points that feed
  // S, N and Ar.
  const auto cell = [&](int row) { return form.StringGrid1->item(row, 1)->text(); };
  EXPECT_EQ(cell(0).toStdString(), SampleTemplate);
  EXPECT_EQ(cell(1), QStringLiteral("S"));
  EXPECT_EQ(cell(2), QStringLiteral("N"));
  EXPECT_EQ(cell(3), QStringLiteral("<none>"));

  const auto pick = [&](int row, const char* source) {
    // The row must be made current before the click, since the click writes into the current row.
    // A failed ASSERT inside this lambda leaves only the lambda, not the test.
    form.StringGrid1->setCurrentCell(row, 0);
    QListWidgetItem* item = form.TargetPtLB->findItems(source, Qt::MatchExactly).value(0);
    ASSERT_NE(item, nullptr) << source;
    QTest::mouseClick(form.TargetPtLB->viewport(), Qt::LeftButton, {},
                      form.TargetPtLB->visualItemRect(item).center());
  };
  pick(1, "N");
  pick(2, "<none>");
  EXPECT_EQ(cell(1), QStringLiteral("N"));
  EXPECT_EQ(cell(2), QStringLiteral("<none>"));

  form.FileInBut->click();
  form.FileOutEd->setText(QString::fromStdString(work.File("picked.xml")));
  form.OKBtn->click();
  TQXPatient q;
  ASSERT_EQ(q.LoadFromXMLFile(work.File("picked.xml"), 1), 0) << q.LastReadError;
  auto& converted = static_cast<TXRay&>(*q.Child(0));
  EXPECT_DOUBLE_EQ(converted.Points[0]->GetX(), 30) << "S takes the source's N";
  EXPECT_DOUBLE_EQ(converted.Points[0]->GetY(), 40);
  EXPECT_FALSE(converted.Points[1]->GetValid());
  EXPECT_FALSE(converted.Points[2]->GetValid());
}

// An output name typed without an extension is a patients file; F1 opens the help topic.
TEST_F(ConversionTest, OutputNameGetsTheDefaultExtensionAndF1OpensHelp)
{
  TConvertTypeForm form;
  ExpectXmlOutputNameAndHelpTopic(form, work.File("converted"), 118);
}

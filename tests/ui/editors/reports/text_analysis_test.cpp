// The text analysis of a dataset: the report lines and their styles, the window that
// shows, saves (rich text read back by unrtf, plain text) and prints it (read back by
// pdftotext), its columns and stored layout.

#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QPrinter>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "framework/program/program_folders.h"
#include "support/help_and_f1.h"
#include "support/outside_tool.h"
#include "support/temp_folder.h"
#include "ui/editors/reports/detailed_form.h"
#include "ui/editors/reports/text_analysis_windows.h"
#include "ui/editors/reports/text_report.h"
#include "ui/editors/support/outside_text.h"
#include "ui/editors/support/tracing_fixture.h"

namespace {

// Style 2 bold red Courier, style 3 coloured by the deviation; layout widths chosen so
// that the columns are whole inches and halves.
class RecordingSettings : public TTextReportSettings {
public:
  TReportLayout Layout() override { return layout; }
  void StoreLayout(const TReportLayout& l) override { stored.push_back(l); }
  TReportTextStyle Style(int number) override
  {
    asked.push_back(number);
    TReportTextStyle s;
    if (number == 2) {
      s.fontName = "Courier New";
      s.styles = 1;
      s.color = 0x0000FF;
      s.size = 12;
    }
    if (number == 3) s.varColor = true;
    return s;
  }
  TReportLayout layout{{72, 144, 36, 36, 36}, 3, false};
  std::vector<TReportLayout> stored;
  std::vector<int> asked;
};

// A dataset with "SNA" (norm 80 +- 2), "SNB" (no norm) and a hidden "Off" in analysis
// "Main"; landmark A at x = 84, so SNA lies two deviations above its mean.
class TextAnalysis : public ::testing::Test, public TracingFixture {
protected:
  TextAnalysis()
  {
    InstallTextReportSettings(&settings);
    sna = XVariable("SNA", 80, 2);
    snb = XVariable("SNB");
    off = XVariable("Off", 1, 1);
    off->displayMode &= ~4;
    sna->numFormat = snb->numFormat = "0.0";
    snb->textStyle = 2;
    sna->textStyle = 3;
    main = Analysis("Main", {sna, off, snb});
    Set(0, 84, 10);
    set->currentAnalysis = main;
  }
  ~TextAnalysis() override { InstallTextReportSettings(nullptr); }

  RecordingSettings settings;
  TXRVariable* sna;
  TXRVariable* snb;
  TXRVariable* off;
  TXRAnalysis* main;
  TempFolder work;
};

// Two deviations above the mean: X at 1-based position 26 of the bar.
const char* const kSnaLine = "SNA:\t.    :    :    |    :    X    .\t84.0\t80.0\t2.0\t**";

TEST_F(TextAnalysis, ReportHasOneStyledLinePerShownVariable)
{
  TTextReport report = BuildTextReport(*set, 3);
  EXPECT_EQ(report.caption, set->Title() + ": Main");
  ASSERT_EQ(report.lines.size(), 2u) << "the hidden variable gives no line";
  EXPECT_EQ(report.lines[0].text, kSnaLine);
  EXPECT_EQ(report.lines[0].color, sna->TextDrawColor(set.get()));
  EXPECT_NE(report.lines[0].color, 0u);
  EXPECT_EQ(report.lines[1].text, "SNB:\t\t84.0");
  EXPECT_EQ(report.lines[1].style.fontName, "Courier New");
  EXPECT_EQ(report.lines[1].color, 0x0000FFu);

  // One style for every line (the printouts' default style) brings its colour rule: a
  // deviation colour for every line, or the style's own colour for every line.
  const TTextReport deviations = BuildTextReport(*set, 3, 3);
  ASSERT_EQ(deviations.lines.size(), 2u);
  EXPECT_TRUE(deviations.lines[1].style.varColor);
  EXPECT_EQ(deviations.lines[1].color, snb->TextDrawColor(set.get()));
  const TTextReport plain = BuildTextReport(*set, 3, 2);
  ASSERT_EQ(plain.lines.size(), 2u);
  EXPECT_EQ(plain.lines[0].style.fontName, "Courier New");
  EXPECT_EQ(plain.lines[0].color, 0x0000FFu);
  EXPECT_EQ(snb->textStyle, 2);  // the variables keep their own styles

  EXPECT_EQ(BuildTextReport(*set, 0).lines[0].text, "SNA:\t84.0\t**");
  snb->textStyle = 40;  // out of range: style 1
  settings.asked.clear();
  BuildTextReport(*set, 0);
  EXPECT_EQ(settings.asked, (std::vector<int>{3, 1}));

  set->currentAnalysis = nullptr;
  report = BuildTextReport(*set, 3);
  EXPECT_EQ(report.caption, set->Title() + ": No analysis selected");
  EXPECT_TRUE(report.lines.empty());
}

class TextAnalysisWindow : public TextAnalysis {
protected:
  TextAnalysisWindow()
  {
    form = &windows.Window(*set);
    windows.UpdateTextAnalysis(*set);
  }
  QString PlainText() const { return form->RichEdit1->toPlainText(); }
  static std::string Read(const std::string& file)
  {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  TTextAnalysisWindows windows;
  TDetailedForm* form;
};

TEST_F(TextAnalysisWindow, ShowsTheReportInStylesAndFollowsTheOptions)
{
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->windowTitle().toStdString(), set->Title() + ": Main");
  EXPECT_EQ(PlainText(), QString::fromUtf8(kSnaLine) + "\nSNB:\t\t84.0");
  const QTextBlock second = form->RichEdit1->document()->begin().next();
  const QTextCharFormat chars = second.begin().fragment().charFormat();
  EXPECT_TRUE(chars.font().bold());
  EXPECT_EQ(chars.foreground().color(), QColor(255, 0, 0));

  // Hiding the graph and the norms rebuilds the lines without those columns.
  form->ActionShowGraph->trigger();
  form->ActionShowNormal->trigger();
  EXPECT_EQ(PlainText(), QStringLiteral("SNA:\t84.0\t**\nSNB:\t84.0"));

  set->currentAnalysis = nullptr;
  form->ActionUpdate->trigger();
  EXPECT_EQ(form->windowTitle().toStdString(), set->Title() + ": No analysis selected");
  EXPECT_TRUE(PlainText().isEmpty());
}

// F1 in the report's text opens the window's help topic.
TEST_F(TextAnalysisWindow, F1OpensTheWindowsHelpTopic)
{
  form->RichEdit1->setFocus();
  EXPECT_EQ(TopicsOfHelpAndF1(*form), std::vector<int32_t>{265});
}

TEST_F(TextAnalysisWindow, ColumnsGiveTheTabsAndHiddenGroupsKeepTheirWidths)
{
  QHeaderView* header = form->HeaderControl1;
  const double px = form->logicalDpiX() / 72.0;
  // Edges at 72, 216, 252, 288 and 324 points.
  const std::array<int, 5> tabs{72, 216, 252, 288, 324};
  for (int i = 0; i < 5; ++i)
    EXPECT_NEAR(form->CalcTabs()[static_cast<size_t>(i)], tabs[static_cast<size_t>(i)], 1);
  const QList<QTextOption::Tab> positions =
      form->RichEdit1->document()->begin().blockFormat().tabPositions();
  ASSERT_EQ(positions.size(), 6);
  EXPECT_NEAR(positions[1].position, 216 * px, 2);
  EXPECT_NEAR(positions[5].position, 1324 * px, 2);

  header->resizeSection(1, 150);
  form->ActionShowGraph->trigger();
  EXPECT_EQ(header->sectionSize(1), 0);
  form->ActionShowGraph->trigger();
  EXPECT_EQ(header->sectionSize(1), 150) << "the graph column gets its width back";

  // Saving with the norms hidden stores their remembered widths and flag 2 alone.
  header->resizeSection(3, 60);
  form->ActionShowNormal->trigger();
  form->ActionWordWrap->trigger();
  form->ActionSaveLayout->trigger();
  ASSERT_EQ(settings.stored.size(), 1u);
  const TReportLayout& stored = settings.stored[0];
  EXPECT_EQ(stored.flags, 2);
  EXPECT_TRUE(stored.wordWrap);
  EXPECT_NEAR(stored.widths[3], 60 / px, 1);
  EXPECT_NEAR(stored.widths[4], 36, 1);
  EXPECT_NEAR(stored.widths[1], 150 / px, 1);

  // A new window starts from a layout with hidden norms: the columns are collapsed.
  settings.layout = stored;
  TTextAnalysisWindows others;
  TDetailedForm& next = others.Window(*set);
  EXPECT_EQ(next.HeaderControl1->sectionSize(3), 0);
  EXPECT_FALSE(next.ActionShowNormal->isChecked());
  EXPECT_TRUE(next.ActionShowGraph->isChecked());
  EXPECT_EQ(next.RichEdit1->lineWrapMode(), QTextEdit::WidgetWidth);
}

// Pixels become points at 72 per inch with halves going to the even point.
TEST_F(TextAnalysisWindow, TabsAndSavedWidthsRoundHalvesToEven)
{
  ASSERT_EQ(form->logicalDpiX(), 96) << "the hand-worked points assume 0.75 point a pixel";
  QHeaderView* header = form->HeaderControl1;
  for (int i = 0; i < 5; ++i) header->resizeSection(i, 2);
  // Edges at 2, 4, 6, 8, 10 pixels: 1.5, 3, 4.5, 6, 7.5 points.
  EXPECT_EQ(form->CalcTabs(), (std::array<int, 5>{2, 3, 4, 6, 8}));
  header->resizeSection(0, 6);  // 4.5 points
  form->ActionSaveLayout->trigger();
  ASSERT_EQ(settings.stored.size(), 1u);
  EXPECT_EQ(settings.stored[0].widths[0], 4);
}

TEST_F(TextAnalysisWindow, SavesRichTextThatWordProcessorsOpenAndPlainText)
{
  // The save dialog offers rich text first and gives a name without extension ".rtf".
  QFileDialog* dialog = form->SaveDialog;
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Save Analysis"));
  EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("rtf"));
  ASSERT_FALSE(dialog->nameFilters().isEmpty());
  EXPECT_EQ(dialog->nameFilters()[0], QStringLiteral("RichText Format files (*.rtf)"));
  // It opens in the folder of the patient files.
  const std::string saved = DataFilePath;
  DataFilePath = work.Str();
  QTimer::singleShot(0, dialog, [dialog] {
    dialog->selectFile(QStringLiteral("report"));
    QMetaObject::invokeMethod(dialog, "accept");
  });
  form->ActionSave->trigger();
  DataFilePath = saved;
  const std::string rtfFile = work.File("report.rtf");
  ASSERT_TRUE(std::filesystem::exists(rtfFile));
  EXPECT_EQ(Read(rtfFile).rfind("{\\rtf1", 0), 0u);

  ASSERT_TRUE(form->SaveToFile(work.File("report.txt")));
  EXPECT_EQ(Read(work.File("report.txt")), std::string(kSnaLine) + "\nSNB:\t\t84.0");

  // A folder that cannot be written: false, nothing left behind.
  EXPECT_FALSE(form->SaveToFile(work.File("missing/report.rtf")));

  REQUIRE_OUTSIDE_TOOL("/usr/bin/unrtf");
  const std::string html = CommandOutput("/usr/bin/unrtf --html '" + rtfFile + "' 2>/dev/null");
  EXPECT_NE(html.find("84.0"), std::string::npos) << html;
  EXPECT_NE(html.find("<b>SNB:"), std::string::npos) << html;
  EXPECT_NE(html.find("#ff0000"), std::string::npos) << html;
  const std::string text = CommandOutput("/usr/bin/unrtf --text '" + rtfFile + "' 2>/dev/null");
  EXPECT_NE(text.find("SNA:"), std::string::npos) << text;
}

TEST_F(TextAnalysisWindow, PrintsTheTextToPdf)
{
  REQUIRE_OUTSIDE_TOOL("/usr/bin/pdftotext");
  const std::string pdf = work.File("text.pdf");
  form->ChoosePrinter = [&](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    return true;
  };
  form->ActionPrint->trigger();
  const std::string text = CommandOutput("/usr/bin/pdftotext -layout '" + pdf + "' -");
  EXPECT_NE(text.find("SNA:"), std::string::npos) << text;
  EXPECT_NE(text.find("SNB:"), std::string::npos) << text;
  EXPECT_NE(text.find("84.0"), std::string::npos) << text;
  const std::string info = CommandOutput("/usr/bin/pdfinfo '" + pdf + "'");
  EXPECT_NE(info.find("Morvane Text"), std::string::npos) << info;
}

TEST_F(TextAnalysisWindow, EditCommandsFollowTheSelectionAndTheRecordsWindowIsOne)
{
  form->UpdateActionsMenus();
  EXPECT_FALSE(form->ActionCopy->isEnabled());
  EXPECT_FALSE(form->ActionUndo->isEnabled()) << "a rebuild leaves nothing to undo";
  form->ActionSelectAll->trigger();
  form->UpdateActionsMenus();
  EXPECT_TRUE(form->ActionCut->isEnabled());
  form->ActionDelete->trigger();
  EXPECT_TRUE(PlainText().isEmpty());
  form->UpdateActionsMenus();
  EXPECT_TRUE(form->ActionUndo->isEnabled());

  // Showing a hidden window rebuilds it; the record keeps one window until it closes.
  form->hide();
  windows.ShowWindow(*set);
  EXPECT_EQ(&windows.Window(*set), form);
  EXPECT_FALSE(PlainText().isEmpty());
  windows.Close(*set);
  EXPECT_EQ(windows.Find(*set), nullptr);
}

}  // namespace

#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/commands/exchange/export_options.h"
#include "command_test_support.h"
#include "support/help_topics.h"

class TXRay;
class TXRayType;

// Command tests with the exchange template "Ceph Exchange" (points S, N, Ar; the drawing
// "S-N line"; the analysis "Basic" of the distances S-N, shown in the text analysis, and
// S-Ar, not shown; the shape "Triangle") in the templates folder.
class ExchangeTest : public CommandTest {
protected:
  void SetUp() override;
  TXRayType& Template();
  // A dataset of the exchange template; points in millimetres, NaN for not digitized.
  TXRay& AddDataset(TQXPatient& p, const std::vector<std::array<double, 2>>& mm);
  // The patient of the worked example: P01 "Case 1", female, born 2000-01-01, its dataset
  // taken 2012-07-01 with S (10.25, -3.5), N missing, Ar (1.23456, 7).
  TQXPatient& OpenWorkedExample();
  // Options of the worked example: ID, Name, Age and Sex; all points; tab; dot.
  static TExportOptions ExampleOptions();
  // Runs /usr/bin/python3 with the script (kept in the work folder) and returns its
  // standard output.
  std::string RunPython(const std::string& script);
};

// The output button of an exchange window: a name chosen without an extension gets
// ".xml" (a patients file); F1 in the shown window opens its help topic.
template <class TExchangeForm>
void ExpectXmlOutputNameAndHelpTopic(TExchangeForm& form, const std::string& chosen, int32_t topic)
{
  HelpTopics help;
  form.chooseOutputFile = [chosen] { return chosen; };
  form.show();
  form.FileOutBut->click();
  EXPECT_EQ(form.FileOutEd->text().toStdString(), chosen + ".xml");
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QTest::keyClick(&form, Qt::Key_F1);
  EXPECT_EQ(help.topics, std::vector<int32_t>{topic});
}

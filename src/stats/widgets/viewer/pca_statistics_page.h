#pragma once
// The page "Statistics" of the PCA viewer: resampling tests between groups of the
// specimen table (group means, Goodall's F, trajectories, variance predicted by X), run
// under the long-operation runner with "Calculate" turning into "Cancel", the count of
// larger statistics so far while it runs, the summary text and the histogram of the
// random statistics.

#include <QObject>
#include <QWidget>
#include <array>

#include "stats/shape/permutation_test.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class TPCAViewForm;

// The histogram of the last run: black counts, green median, light green 5 % and 95 %,
// red the observed statistic.
class TPermutationHistogramBox : public QWidget {
public:
  TPermutationHistogramBox(const TPermutationResult& result, QWidget* parent);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  const TPermutationResult& result_;
};

class TPCAStatisticsPage : public QObject {
  Q_OBJECT
public:
  explicit TPCAStatisticsPage(TPCAViewForm& form);

  QWidget* StatsPanelTop;
  QGroupBox* TestGB;
  QRadioButton *TestRB1, *TestRB2, *TestRB3, *TestRB4, *TestRB5;
  QComboBox* PCsForAngleCB;
  QComboBox* RegressGroupCB;
  QComboBox *GroupACB, *GroupBCB;
  QGroupBox* SimulationRG;
  QRadioButton *WithoutReplacementRB, *WithReplacementRB;
  QLineEdit* PermutationsEd;
  QPushButton* CalcPermuteBut;
  QProgressBar* PermutePBar;
  QPlainTextEdit* StatsMemo;
  TPermutationHistogramBox* StatsDisplay;

  // The last run's statistics, kept for the histogram.
  TPermutationResult result;

  // The PC counts of the angle test for a model of K components.
  void FillPCsForAngle(int32_t K);
  void CalcPermuteButClick();

private:
  TPermutationKind Kind() const;
  void SetRunning(bool running);

  TPCAViewForm& form_;
  std::vector<QWidget*> locked_;
};

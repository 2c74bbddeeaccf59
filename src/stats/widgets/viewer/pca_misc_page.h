#pragma once
// The page "Misc" of the PCA viewer: residuals of the PC scores after a regression on X,
// a group's average as a new specimen or as a new patient, and two groups' averages
// pushed apart as new specimens.

#include <QObject>
#include <array>

class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class TPCAViewForm;

class TPCAMiscPage : public QObject {
  Q_OBJECT
public:
  explicit TPCAMiscPage(TPCAViewForm& form);

  QGroupBox* RegressionResidualsRG;
  std::array<QRadioButton*, 4> ResidualModes{};
  QPushButton* CalcResidBut;
  QComboBox* GroupAveCB;
  QPushButton* AddSpecimenFromAverageBut;
  QPushButton* AddPatientFromAverageBut;
  QComboBox *ExaGroup1cb, *ExaGroup2cb;
  QComboBox* ExaggerateTimesCB;
  QPushButton* AddSpecimensExaggerateBut;

  void CalcResidButClick();
  void AddSpecimenFromAverageButClick();
  void AddSpecimensExaggerateButClick();
  void AddPatientFromAverageButClick();

private:
  // Shows a refusal, or takes the changed table into the grid and the views.
  void Finish(const std::string& message);

  TPCAViewForm& form_;
};

#pragma once

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "document/patient/record_link.h"
#include "framework/widgets/base_form.h"
#include "stats/derived/shape_from_numbers.h"

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;
class TMovement;
class TRadChild;
class TRadiograph;
class TShapeNumEndFrm;
class TXRay;
class TXRayElement;
class TXRVariable;

// What the Shape from Numbers dialog asks of the main window.
struct TShapeNumbersHost {
  // Every tracing record of the open patients, slot by slot and record by record, with
  // its patient's title.
  std::function<std::vector<std::pair<std::string, TRadiograph*>>()> openTracings;
  // Records a movement already applied on the record's undo list.
  std::function<void(TMovement& movement, TRadChild& record)> keepMovement;
  std::function<void()> drawDisplay;
};

// "Shape from Numbers": reshapes theXRay until the measurements of one of its template's
// analyses approach the targets typed in the grid (or filled from another open dataset),
// by moving single landmarks or along a shape model's components. The start button
// doubles as the stop button; the whole reshaping is one undo step, followed by the
// completion dialog that selects or deletes by the moved points.
class TShapeByNumbers : public TBaseForm {
  Q_OBJECT
public:
  static constexpr int HelpContext = 233;
  static constexpr std::array<float, 10> MaxZValues{1.0f, 1.5f, 2.0f, 2.5f, 3.0f,
                                                    3.5f, 4.0f, 4.5f, 5.0f, 10.0f};

  TShapeByNumbers(TShapeNumbersHost host, QWidget* owner = nullptr);
  ~TShapeByNumbers() override;

  // The dataset being reshaped; set before showing. Empties when it is closed.
  TRecordLink<TXRay> theXRay;

  void AnalysesCBChange();
  void InitializeGrid();
  void UpdateGridVars();
  void FillFromButClick();
  void PCAsCBChange();
  void EnableDisable();
  void GetValidVars();
  void OKButClick();

  std::vector<TMeasureTarget> ValidVars;  // with their targets, rebuilt at every start
  std::vector<TXRayElement*> MovedPoints;
  bool Reshaping = false;

  QComboBox* AnalysesCB;
  QTableWidget* StringGrid1;
  QRadioButton *PointsAllRB, *PointsSelectedRB;  // "Points to Move:"
  QRadioButton *IndividualPtsRB, *UsePCARB;
  QComboBox *PCAsCB, *PCAmaxZ, *NumPCsUseCB;
  QLabel *MaxPCLbl, *NumPCsLbl;
  QComboBox* AllDatasetsCB;
  QPushButton *FillFromBut, *OKBut, *CancelBut, *HelpBut;
  QWidget* PointsRG;
  TShapeNumEndFrm* EndForm;

protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

private:
  void BuildControls();
  void Message(const QString& title);
  // The grid measurements of the chosen analysis, in its order: shown in the text window
  // and not labels. Empty when the analysis is missing.
  std::vector<TXRVariable*> GridVariables();
  void DoIndividualCalc(TShapeSearch& search);
  void DoPCACalc(TShapeSearch& search);
  bool StepShown();
  void Completed();

  TShapeNumbersHost host_;
  std::vector<QWidget*> tagged_;  // the controls disabled during a search
  std::vector<TRecordLink<TRadiograph>> fillSources_;  // AllDatasetsCB's records
  bool closeAsked_ = false;
};

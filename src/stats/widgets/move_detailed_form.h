#pragma once

#include <functional>
#include <memory>

#include "document/patient/record_link.h"
#include "framework/vector_types.h"
#include "framework/widgets/base_form.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class TMovement;
class TRadChild;
class TRadiograph;
class TXRPCA;

// What the Move 2D window asks of the main window.
struct TMoveDetailedHost {
  // The current dataset or template; null when none.
  std::function<TRadiograph*()> currentDataset;
  // The current patient's selected record; null when none.
  std::function<TRadChild*()> selectedRecord;
  // The reference dataset; null when none is set.
  std::function<TRadiograph*()> reference;
  // The 2D rotation point in template units, read and set (the display follows).
  std::function<TFloatPoint()> rotationPoint;
  std::function<void(double x, double y)> setRotationPoint;
  // Applies a movement to the record and records it for undo.
  std::function<void(TMovement& movement, TRadChild& record)> doMovement;
  // Records a movement already applied.
  std::function<void(TMovement& movement, TRadChild& record)> keepMovement;
  std::function<void()> drawDisplay;
};

// "Move 2D": moves the selection of the current dataset by a typed translation (mm) or
// rotation (degrees) about the 2D rotation point, which it shows and sets; its "Shape"
// group deforms the whole dataset along a component of a shape model, by the track bar
// (one undo step per drag or run of keys), a typed z-score (not recorded) or to the
// reference dataset's scores (one undo step).
class TMoveDetailedForm : public TBaseForm {
  Q_OBJECT
public:
  explicit TMoveDetailedForm(TMoveDetailedHost host, QWidget* owner = nullptr);
  ~TMoveDetailedForm() override;

  // Refreshes the whole window; nothing while it is hidden.
  void MyUpdate();
  // Shows the rotation point, shown or not.
  void UpdateCoords();

  void TranslateButClick();
  void RotateButClick();
  void RotButClick();
  void PointsCBChange();
  void PCAComboChange();
  void PCNumCBChange();
  void TrackBarPCChange(int position);
  void SetPCButClick();
  void MatchPCAButClick();

  QGroupBox *TranslateGB, *RotateGB, *RotPtGB, *PcaGB;
  QLineEdit *dXEdit, *dYEdit, *angleEdit, *XRot, *YRot, *PCEd;
  QPushButton *TranslateBut, *RotateBut, *RotBut, *SetPCBut, *MatchPCABut;
  QLabel *SetToPtLbl, *PCLbl;
  QComboBox *PointsCB, *PCACombo, *PCNumCB;
  QSlider* TrackBarPC;

protected:
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildControls();
  // The current dataset when it is the selected record of its patient and not being
  // digitized; null otherwise.
  TRadiograph* Movable() const;
  TXRPCA* ChosenModel() const;
  double CurrentZScore(TXRPCA& model, TRadiograph& dataset, int component) const;
  void PCAChange(double newValue);
  void DoMovement(TMovement& movement);
  // A track-bar interaction starts (its snapshot taken) or ends (recorded as one step).
  void BeginTrack();
  void EndTrack();
  void Redraw(TRadiograph& dataset);

  TMoveDetailedHost host_;
  bool UpdatingPC = false;
  bool TrackingPC = false;
  std::unique_ptr<TMovement> TrackMovement;
  TRecordLink<TRadiograph> trackedDataset_;
};

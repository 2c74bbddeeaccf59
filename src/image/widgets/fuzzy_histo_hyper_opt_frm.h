#pragma once
// "Fuzzy Histogram Hyperbolization": the parameters of the fuzzy hyperbolization filter.
// Keeps its positions from one showing to the next.

#include "framework/widgets/base_form.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSlider;

class TFuzzyHistoHyperOptFrm : public TBaseForm {
  Q_OBJECT
public:
  explicit TFuzzyHistoHyperOptFrm(QWidget* owner = nullptr);

  // Shows the dialog modally; true when it closed with "Apply" (then read ReturnValues).
  bool Execute();
  // Membership type 0 linear, 1 sigmoid, 2 Gaussian, 3 normalized Gaussian; beta
  // 0.5..2.5; sigmoid gamma 3..7; sigmoid x0 0.3..0.7; Gaussian sigma 0.3..0.5.
  void ReturnValues(int32_t& membershipType, double& beta, double& sigmoidGamma, double& sigmoidX0,
                    double& gaussSigma) const;

  QLabel* FunctionLbl;
  QComboBox* FunctionCB;
  QLabel* BetaCaption;
  QSlider* BetaTB;
  QLabel* BetaLbl;
  QLabel* SigmoidGammaCaption;
  QSlider* SigmoidGammaTB;
  QLabel* SigmoidGammaLbl;
  QLabel* SigmoidX0Caption;
  QSlider* SigmoidX0TB;
  QLabel* SigmoidX0Lbl;
  QLabel* GaussSigmaCaption;
  QSlider* GaussSigmaTB;
  QLabel* GaussSigmaLbl;
  QPushButton* ApplyBut;
  QPushButton* CancelBut;
  QPushButton* HelpBut;

  static constexpr int HelpContext = 155;

protected:
  void FormCreate() override;
  void showEvent(QShowEvent* event) override;

private:
  void FunctionCBChange();
  void UpdateLabels();
};

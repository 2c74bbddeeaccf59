#pragma once
// "Shape Options": what the PCA viewer's shape views draw (axes, consensus, current
// dataset, labels, component lines, negative and positive shapes, data-table
// datasets), the line width, the marker size and which template drawings are laid over
// the shape in which style. A tool window of the viewer; every change applies at once.

#include "framework/widgets/base_form.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QSlider;
class TPCAViewForm;

class TPCAShapeOptForm : public TBaseForm {
  Q_OBJECT
public:
  static constexpr int HelpContext = 206;

  TPCAShapeOptForm(TPCAViewForm& viewer, QWidget* owner);

  QCheckBox *AxesCB, *ConsensusCB, *CurrentCB, *LabelsCB, *LinesCB, *NegExtremesCB,
      *PosExtremesCB, *TableDataCB;
  QComboBox* LinesWidthCB;
  QSlider* MarkerSizeTB;
  QComboBox* DrawingListCB;
  QComboBox* XRayColorsCB;
  QPushButton* OKBut;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void CheckBoxClick();
  void Changed();

  TPCAViewForm& viewer_;
  bool shapeOptionsLoading = false;
};

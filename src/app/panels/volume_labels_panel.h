#pragma once

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QToolButton;
class TRawVolume;

// The labels panel of the "Volume" page: the list of the eight labels (each with its
// colour), "Segmentation...", "Show Selection", "Multiple Selection" and the tool bar of
// loading, saving, clearing and undoing the segmentation data. The main window gives the
// buttons and check boxes their actions.
class TVolumeLabelsPanel : public QWidget {
  Q_OBJECT
public:
  explicit TVolumeLabelsPanel(QWidget* parent);

  // The labels of the volume, its current label chosen, without signalling a change.
  void Fill(const TRawVolume& volume);
  // The volume whose label table the list draws: names and colours are read as drawn, so
  // a label renamed or recoloured elsewhere shows at once.
  void SetLabelSource(std::function<const TRawVolume*()> source);

  QComboBox* VolLabelsCB;
  QCheckBox* VolShowLabelsCB;
  QToolButton* VolSegmentationWinBut;
  // "Set Adaptive Threshold"; its right button drops the menu of the adaptive levels.
  QToolButton* ToolButtonVolSeg3;
  QToolButton* ToolButVolSegLoad;
  QToolButton* ToolButVolSegSave;
  QToolButton* ToolButVolSegClear;
  QToolButton* ToolButVolSegUndo;
  QCheckBox* VolMultiSelCB;
};

#pragma once
// "PDF 3D Options": the page, the export switches, the names of the recorded objects and,
// for each of the fifteen views, whether it is in the PDF, its name, its lighting and the
// objects it shows. OK writes everything into the 3D PDF settings (export/pdf_views.h)
// and the scene recorder's settings; the per-view edits go straight into PDFViews.

#include <array>
#include <string>
#include <vector>

#include "framework/widgets/base_form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTreeWidget;
class QTreeWidgetItem;
class VDrawCanvas;

class TPDF3DOptForm : public TBaseForm {
  Q_OBJECT
public:
  explicit TPDF3DOptForm(QWidget* owner = nullptr);

  // FormShow: page values from the settings, one entry per recorded object, every view
  // reset (views 7..14 included when their custom slot is filled), view 0 shown.
  void Load(const VDrawCanvas& canvas, const std::array<bool, 8>& customFilled);

  static constexpr int HelpContext = 285;
  bool DefaultViewOnly = false;

  // General
  QCheckBox* SaveU3DFileCB;
  QCheckBox* OpenPDFCB;
  std::array<QRadioButton*, 4> SphereQualityRG;
  QSlider* CompressionTrackBar;
  QLabel* JPEGCompressionLbl;
  QCheckBox* GrayscaleCB;
  QCheckBox* DeflateCB;
  QComboBox* LabelsXDirCB;
  QComboBox* LabelsYDirCB;
  // Page
  QRadioButton* PageOrientationP;
  QRadioButton* PageOrientationL;
  QLabel* PageOrientImage;
  QComboBox* PageSizeCB;
  QLineEdit* WidthEd;
  QLineEdit* HeightEd;
  QLineEdit* MarginEd;
  // Views
  QComboBox* ViewsCB;
  QCheckBox* ViewInPdfCB;
  QLineEdit* ViewNameEd;
  QComboBox* LightSchemeCB;
  QTreeWidget* ObjectsTreeV;
  QPushButton* OKBut;
  QPushButton* CancelBut;
  QPushButton* HelpBut;

private:
  void OKButClick();
  void PageOrientationClick();
  void PageSizeCBChange();
  void WidthHeightExit();
  void MarginEdExit();
  void ViewsCBChange();
  void ShowPageSize();
  int SelectedView() const;

  double DlgPageWidth = 210, DlgPageHeight = 297, DlgPageMargin = 20;
  bool DlgLandscape = false;
  bool DlgUpdating = false;
  std::vector<QTreeWidgetItem*> nodes_;  // node i is recorded object i
  std::vector<std::string> newNames_;  // the objects' names as edited
};

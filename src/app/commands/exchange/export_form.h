#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/commands/exchange/export_options.h"
#include "framework/widgets/base_form.h"
#include "framework/widgets/task_message.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TOpenPatients;
class TXRayType;

// "Export": the measurements of one analysis, or the coordinates of a set of points, of
// every dataset of one template, with chosen patient and dataset fields, to a delimited
// text file or to a new worksheet file opened with the desktop's spreadsheet program.
// The datasets come from records of a patient file or from the open patients. A run
// goes on the user-interface thread; the Export button then reads "Cancel" and stops
// it, and the dialog cannot be closed until the run has ended.
class TExportForm : public TBaseForm {
  Q_OBJECT
public:
  static constexpr int HelpContext = 143;

  TExportForm(TOpenPatients& open, QWidget* owner = nullptr);
  ~TExportForm() override;

  void FormShow();
  void UpdateTypeList();
  void TypeNamesCBChange();
  void PointsObjCBChange();
  void FileInButClick();
  void FileOutButClick();
  void UpdateControls();
  void OKBtnClick();
  // The options the controls give for a run.
  TExportOptions Options() const;

  // Replaceable in tests: picking records of a patient file (false when cancelled),
  // choosing the output file (empty when cancelled), the message boxes, and opening a
  // finished worksheet with the desktop's program.
  std::function<bool(std::string& fileName, std::vector<int32_t>& records)> pickRecords;
  std::function<std::string()> chooseOutputFile;
  std::function<int(const QString& title, const QString& text, TTaskDialogIcon icon,
                    TTaskDialogCommonButtons buttons)>
      showMessage;
  std::function<void(const std::string& fileName)> openDocument;
  // Called once per dataset or patient while a run goes (tests stop or close from it).
  std::function<void()> onRunStep;

  // The title of the last balloon tip shown (for tests).
  QString lastBalloon;

  std::string ExportTemplateName, ExportAnalysisName, ExportInFileName, ExportOutFileName;
  std::vector<int32_t> ExportRecords;
  bool ExportRunning = false;
  // The worksheet file of the last spreadsheet run.
  std::string ExportSheetFile;

  QComboBox* TypeNamesCB;
  QTabWidget* PgCtrl;
  QWidget* TabAnalysis;
  QWidget* TabPoints;
  QComboBox* AnalysesCB;
  QCheckBox *FullPrecisionCB, *SkipLabelsCB, *ZValuesCB;
  QRadioButton *VarDisplayText, *VarDisplayAll;
  QComboBox* PointsObjCB;
  QLabel* DrawingLblPoints;
  QCheckBox *AllPointsValidCB, *ExportZcoordCB, *FlipVerticalCB, *NewLineAfterPointCB,
      *CentroidZeroCB, *ResizeCB;
  QLineEdit* CentroidEd;
  QGroupBox* IncludeGB;
  QCheckBox *IdCB, *NameCB, *AgeCB, *SexCB, *SexNumCB, *DobCB, *DateTakenCB, *MagnCB, *CommentsCB;
  QCheckBox *HeadersCB, *AbbCB;
  QGroupBox* SendDataToGB;
  QRadioButton *SendExcelRB, *SendFileRB;
  QPushButton* FileOutBut;
  QLineEdit* FileOutEd;
  QGroupBox* ExcelRowColumnRG;
  QRadioButton *ExcelRowRB, *ExcelColumnRB;
  QGroupBox* DecimalRG;
  QRadioButton *DecimalDefaultRB, *DecimalDotRB, *DecimalCommaRB;
  QGroupBox* EncodeRG;
  QRadioButton *EncodeBomRB, *EncodeUtf8RB, *EncodeAnsiRB;
  QGroupBox* DelimGroupBox;
  QRadioButton *DelimRB1, *DelimRB2, *DelimRB3, *DelimRB4;
  QLineEdit* DelimEd;
  QGroupBox* GetDataGB;
  QRadioButton *GetFileRB, *GetDataLoadedRB;
  QPushButton* FileInBut;
  QLineEdit* FileInEd;
  QLabel* FileInLbl;
  QGroupBox* MagnOpt;
  QRadioButton *MagnLifeRB, *MagnXrayRB;
  QPushButton *OKBtn, *CancelBut, *HelpBut;
  QLabel* ProgressLbl;
  QProgressBar* ProgressBar1;

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void done(int result) override;

private:
  void BuildControls();
  void Balloon(QWidget* control, const QString& title, const QString& text);
  int Message(const QString& title, TTaskDialogIcon icon = tdiNone,
              TTaskDialogCommonButtons buttons = tcbClose, const QString& text = {});
  // The decimal character and delimiter of the text run.
  char DecimalChar() const;
  std::string Delimiter() const;
  void ExportToFile();
  void ExportToSheet();
  // Disables the controls of the options, captions the Export button, runs the visit of
  // the chosen source with the writer and restores the controls. The reason the source
  // file could not be read, empty when it was.
  std::string RunVisit(class TExportWriter& writer, const TExportOptions& options);
  // The export ended without its file: the error message with the reason.
  void ExportFailed(const std::string& reason);
  bool KeepRunning();

  TOpenPatients& open_;
  std::unique_ptr<TXRayType> ExportTemplate;
  std::vector<QWidget*> runLocked_;
  // A run is going (ExportRunning is its stop flag, cleared by a stop request).
  bool runActive_ = false;
};

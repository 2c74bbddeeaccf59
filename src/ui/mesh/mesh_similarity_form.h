#pragma once
// "Mesh Similarity": compares each mesh of group 1 to all meshes of group 2. Every pair is
// aligned rigidly both ways (a rough stage from many starting poses, then a final stage)
// in a patient of its own that the program opens for the run and closes after it, the
// better direction is shown (and, when asked, saved as a patient in a patients file), and
// the two tables of distances go to a worksheet file (opened for the user) or a delimited
// text file. Calculate reads "Stop" during a run; a
// run whose meshes are closed meanwhile stops and says so.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/vector_types.h"
#include "framework/widgets/base_form.h"
#include "framework/widgets/task_message.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QCheckBox;
class QComboBox;
class QSlider;
class QTimer;
class TkzExpandPanel;
class TMeshSurface;
class TMyAlignThread;

// What the window asks of the program.
struct TMeshSimilarityLinks {
  // Opens the comparison patient with mesh a (group 1) and mesh b (group 2), its file name
  // fileName; false when no place is free.
  std::function<bool(TMeshSurface*& a, TMeshSurface*& b, const std::string& fileName)>
      openComparison;
  // The comparison patient's block of a patients file (UTF-8) as it stands.
  std::function<std::string()> comparisonBlock;
  // Closes it without a question, when it is still open.
  std::function<void()> closeComparison;
  // The pair named name shows mesh fixed selected and targeted by the camera.
  std::function<void(TMeshSurface& fixed, const std::string& name)> showPair;
  std::function<void()> redraw;
};

class TMeshSimilarityForm : public TBaseForm {
  Q_OBJECT
public:
  static constexpr int HelpContext = 286;
  // The columns a worksheet holds; a wider export asks first and loses what lies beyond.
  static constexpr int SheetColumnLimit = 16384;

  TMeshSimilarityForm(TMeshSimilarityLinks links, QWidget* owner = nullptr);

  std::vector<std::string> Group1Meshes, Group2Meshes;
  bool MeshSimilarityRunning = false;
  // The worksheet file of the last run's export (empty when none).
  std::string SheetFile;

  // The file choices (empty when cancelled), the message boxes and the opening of the
  // worksheet file for the user (false when no application took it); replaceable in tests.
  std::function<std::vector<std::string>()> chooseMeshes;
  std::function<std::string()> chooseOutputFile;
  std::function<std::string()> chooseAlignmentsFile;
  std::function<int(const QString& title, const QString& text, TTaskDialogIcon icon,
                    TTaskDialogCommonButtons buttons)>
      showMessage;
  std::function<bool(const std::string& fileName)> openDocument;

  QPushButton* MeshFolderBut;
  QPushButton* ReferenceMeshBut;
  QLineEdit* MeshFolderEd;
  QLineEdit* ReferenceMeshEd;
  TkzExpandPanel* OptionsPanel;
  QSlider* RandomPositionsTB;
  QComboBox* PtSamplingCB;
  QComboBox* PtSamplingCBFinal;
  QComboBox* NearestNCB;
  QComboBox* NearestNCBFinal;
  QComboBox* MatchingOptCB;
  QComboBox* MatchingOptCBFinal;
  QSlider* IterationsTB;
  QSlider* IterationsTBFinal;
  QSlider* OverlapTB;
  QCheckBox* AlignExOverhangCB;
  QCheckBox* MirrorCB;
  QRadioButton* OutputRmsRB;
  QRadioButton* OutputAverageRB;
  QCheckBox* XMLOutRB;  // "Save Alignments:"
  QPushButton* XMLFileOutBut;
  QLineEdit* XMLFileOutEd;
  QRadioButton* SendExcelRB;
  QRadioButton* SendFileRB;
  QPushButton* FileOutBut;
  QLineEdit* FileOutEd;
  QRadioButton* DelimTabRB;
  QRadioButton* DelimCommaRB;
  QRadioButton* DelimSpaceRB;
  QRadioButton* DecimalDefaultRB;
  QRadioButton* DecimalDotRB;
  QRadioButton* DecimalCommaRB;
  QPushButton* OKBtn;
  QPushButton* HelpBut;
  QProgressBar* ProgressBar1;
  QProgressBar* ProgressBar2;
  QLabel* StatusLbl;
  QLabel* ElapsedLbl;
  QTimer* Timer1;

  void OKBtnClick();
  void UpdateInfoLbls();

private:
  bool ReadyToRun(char& delimiter, char& decimal);
  // Whether every mesh of both groups lies in the alignments file's folder or below it,
  // where the saved patients find them again.
  bool MeshesBeside(const std::string& alignmentsFile) const;
  void SetRunning(bool running);
  void ShowElapsed();
  bool RunStep(TMyAlignThread& step, const std::function<bool()>& present);
  // A patients file of the given patient blocks, replaced whole; false when not written.
  static bool WritePatientsFile(const std::string& fileName, const std::string& blocks);
  void Export(const std::vector<std::vector<vectord2>>& results, char delimiter, char decimal);
  int Message(const QString& title, const QString& text = QString(),
              TTaskDialogIcon icon = tdiNone, TTaskDialogCommonButtons buttons = tcbClose);

  TMeshSimilarityLinks links_;
  TMyAlignThread* alignThread_ = nullptr;
  int64_t startMs_ = 0;  // when the run started (ms since the epoch)
};

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/commands/patient_browser_rows.h"
#include "framework/widgets/base_form.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class TFileDialogs;
class TFileQuestions;
class TOpenPatients;
class TPatientQuestions;
class TTextEncoding;

// "Load Patients / Datasets": lists the patients of a patients file (or the lines of an old
// datasets file), filtered and sorted, and hands back the "#" numbers of the chosen rows;
// "Delete..." removes the chosen rows from the file, "Copy to..." copies them into another
// file, "Convert to UTF-8" rewrites a patients file in UTF-8. Nothing of a patient is
// loaded here. The listed file, filter, sort choice and "Include Objects" stay between
// showings.
class TOpenXRayDlg : public TBaseForm {
  Q_OBJECT
public:
  static constexpr int HelpContext = 184;

  TOpenXRayDlg(TOpenPatients& open, TPatientQuestions& ask, QWidget* owner = nullptr);
  ~TOpenXRayDlg() override;

  // The questions and file dialogs of "Copy to..." and "Convert to UTF-8"; the program's
  // dialogs unless a test replaces them.
  void SetFileQuestions(TFileQuestions* questions) { fileAsk = questions; }

  // Makes the file the listed one and lists it.
  void FileOpen(const std::string& aFileName);
  // Lists FFileName again (nothing when it is empty): a ".xml" file as a patients file,
  // any other as an old datasets file.
  void LoadGrid();
  // The "#" numbers of the selected rows of the shown list, in list order.
  std::vector<int32_t> SelectedRecords() const;
  void FillSelectedRecordsArray() { SelectedRecordsArray = SelectedRecords(); }
  void UpdateMenu();
  // Sorts by the column as a click on its header does.
  void SortBy(int column);
  // Lists the file for a showing: "Default File" when none is listed yet and that file
  // exists (a default the user never made is not an error to report).
  void PrepareShow(const std::string& defaultFile);

  // Results, read after the OK result.
  std::string FFileName;
  std::vector<int32_t> SelectedRecordsArray;
  bool LoadIntoFlag = false;
  bool IncludeImage = true;
  // The encoding of the last listed patients file; null when another file was chosen.
  const TTextEncoding* ListedFileEncoding = nullptr;

  // The patients list and the old datasets list; only the listed file's one is shown.
  QTreeWidget* ListViewXML;
  QTreeWidget* ListView;
  QPushButton* ConvertBut;
  QLabel* FileNameLabel;
  QLabel* GridTitle;
  QLabel* StatusTotal;
  QLabel* StatusSelected;
  QLabel* StatusCanLoad;
  QCheckBox* FilterCheck;
  // The filter labels, edits and "Apply"; shown while "Filter:" is checked.
  QWidget* FilterGB;
  QLineEdit* FilterEdits[3];
  QPushButton* ApplyBut;
  QAction* ActionFileOpen;
  QAction* ActionLoad;
  QAction* ActionLoadDatasets;
  QAction* ActionDelete;
  QAction* ActionCopyTo;
  QAction* ActionConvert;
  QAction* ActionSelectAll;
  QAction* ActionSelectNone;
  QAction* ActionSelectInverse;
  QAction* ActionIncludeImage;
  QAction* ActionCopyList;
  QAction* ActionHelp;

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  // Shows FFileName in the label, shortened in the middle of the path when too long.
  void FitFileName();
  void FillList();
  // Each column at least as wide as its caption and "XXX"; "Objects" fixed.
  void FitPatientColumns();
  void SelectionChanged();
  void DeleteSelected();
  void ApplyFilter();
  void CopyToFile();
  void ConvertFile();
  bool CsvListed() const;
  QTreeWidget* ActiveList() const;
  TFileQuestions& FileAsk();

  TOpenPatients& open;
  TPatientQuestions& ask;
  std::vector<TBrowserRow> rows;  // the listed rows in list order
  std::vector<TCsvBrowserRow> csvRows;  // the same for an old datasets file
  QLabel* FilterLabels[3];
  TFileQuestions* fileAsk = nullptr;
  std::unique_ptr<TFileDialogs> ownFileDialogs;
  // The folder the file dialogs ("Open File...", "Copy to...") open in: the folder of the
  // last chosen file, the default patient-file folder before any.
  std::string dialogFolder;
  int sortColumn = bcID;
  bool sortAscending = true;
  bool filterChanged = false;
};

// Opens the patients the browser's OK result chose: its rows of its file into the lowest
// empty slots (with "Load Datasets", into the current patient), their linked objects
// when "Include Objects" is checked. Returns as MainOpenPatientArray.
int32_t OpenBrowserSelection(TOpenPatients& open, TPatientQuestions* ask,
                             const TOpenXRayDlg& browser);

// "Open Patient...": shows the browser (one per owner window, kept between showings) and
// opens the chosen patients. Returns the number of patients read, 0 when cancelled.
int32_t ActionOpenExecute(TOpenPatients& open, TPatientQuestions& ask, QWidget* owner);

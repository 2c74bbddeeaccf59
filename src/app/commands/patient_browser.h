#pragma once

#include <cstdint>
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
class TOpenPatients;
class TPatientDialogs;
class TPatientQuestions;

// "Load Patients / Datasets": lists the patients of a patients file, filtered and sorted,
// and hands back the "#" numbers of the chosen rows; "Delete..." removes the chosen rows
// from the file. Nothing of a patient is loaded here. The listed file, filter, sort choice
// and "Include Objects" stay between showings.
class TOpenXRayDlg : public TBaseForm {
  Q_OBJECT
public:
  TOpenXRayDlg(TOpenPatients& open, TPatientQuestions& ask, QWidget* owner = nullptr);

  // Makes the file the listed one and lists it.
  void FileOpen(const std::string& aFileName);
  // Lists FFileName again (nothing when it is empty).
  void LoadGrid();
  // The "#" numbers of the selected rows, in list order.
  std::vector<int32_t> SelectedRecords() const;
  void FillSelectedRecordsArray() { SelectedRecordsArray = SelectedRecords(); }
  void UpdateMenu();
  // Sorts by the column as a click on its header does.
  void SortBy(int column);
  // Lists the file for a showing: "Default File" when none is listed yet.
  void PrepareShow(const std::string& defaultFile);

  // Results, read after the OK result.
  std::string FFileName;
  std::vector<int32_t> SelectedRecordsArray;
  bool LoadIntoFlag = false;
  bool IncludeImage = true;

  QTreeWidget* ListViewXML;
  QLabel* FileNameLabel;
  QLabel* GridTitle;
  QLabel* StatusTotal;
  QLabel* StatusSelected;
  QLabel* StatusCanLoad;
  QCheckBox* FilterCheck;
  QLineEdit* FilterEdits[3];
  QPushButton* ApplyBut;
  QAction* ActionFileOpen;
  QAction* ActionLoad;
  QAction* ActionDelete;
  QAction* ActionSelectAll;
  QAction* ActionSelectNone;
  QAction* ActionSelectInverse;
  QAction* ActionIncludeImage;
  QAction* ActionCopyList;

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  // Shows FFileName in the label, shortened in the middle of the path when too long.
  void FitFileName();
  void FillList();
  void SelectionChanged();
  void DeleteSelected();
  void ApplyFilter();

  TOpenPatients& open;
  TPatientQuestions& ask;
  std::vector<TBrowserRow> rows;  // the listed rows in list order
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
int32_t ActionOpenExecute(TOpenPatients& open, TPatientDialogs& dialogs, QWidget* owner);

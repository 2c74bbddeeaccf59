#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/widgets/base_form.h"

class QListWidget;

// "Delete Folders": the objects folders of deleted patients, each with a check box; the
// checked ones are deleted with all their content on "Delete Selected". Names are relative
// to baseFolder, the folder of the patients file, and are checked again to lie below it
// before anything is deleted.
class TDeleteFoldersForm : public TBaseForm {
  Q_OBJECT
public:
  explicit TDeleteFoldersForm(QWidget* owner = nullptr);
  static constexpr int HelpContext = 344;

  // Replaces the entries by the names, all unchecked.
  void FillList(const std::string& baseFolder, const std::vector<std::string>& folders);
  void SelectAll(bool checked);
  // Deletes the checked folders after the confirmation; their entries go, entries whose
  // folder could not be deleted stay. Closes (Rejected) when none is left.
  void DeleteSelected();

  // "Are you sure...?" (replaced in tests); true for Yes.
  std::function<bool()> confirmDelete;
  QListWidget* FoldersCheckLB;

protected:
  void done(int result) override;

private:
  std::string baseFolder;
};

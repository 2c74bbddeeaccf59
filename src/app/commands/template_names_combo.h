#pragma once

#include <string>

#include "document/tracing/template_files.h"
#include "framework/widgets/owner_drawn_combo.h"

// The template list of the property dialogs: the installed templates sorted by name,
// each drawn as its name (marked " »" when a neighbour has the same name) followed by
// its file name in grey, so that two files of one template name can be told apart.
class TTemplateNamesCombo : public TOwnerDrawnCombo {
  Q_OBJECT
public:
  explicit TTemplateNamesCombo(QWidget* parent = nullptr);

  // Lists the templates and selects the one named defaultType exactly (else the first).
  void Fill(TTemplateFileNameArray templates, const std::string& defaultType);
  // Empties the list.
  void ClearTemplates();
  // The entry of the selected item; false (both fields emptied) when none is selected.
  bool SelectedEntry(TTemplateFileName& entry) const;
  // The item of the entry with this name (exact) and file (ignoring case); -1 when none.
  int FindEntry(const std::string& templateName, const std::string& fileName) const;
  // The name an item shows: the template name, with " »" when the item before or after
  // has the same name.
  QString ItemName(int index) const;
  // The file name without folder an item shows in grey.
  QString ItemFile(int index) const;
  // The widest template name followed by "---"; the column of the file names.
  int NameColumnWidth() const { return nameWidth_; }

  void showPopup() override;

protected:
  void PaintCurrent(QPainter& painter, const QRect& field, int index) override;

private:
  TTemplateFileNameArray entries_;  // in item order
  int nameWidth_ = 0;
};

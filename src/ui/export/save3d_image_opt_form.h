#pragma once
// "Save Image Options": the width and height in pixels of a picture of the 3D view, kept
// in the view's proportions, and whether it keeps transparency. Sizes are set from the
// view at every showing; the check box keeps its state.

#include "framework/widgets/base_form.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

class TSave3DImageOptForm : public TBaseForm {
  Q_OBJECT
public:
  explicit TSave3DImageOptForm(QWidget* owner = nullptr);

  static constexpr int HelpContext = 223;
  int32_t defX = 0, defY = 0;  // the 3D view's size, set by the caller
  int32_t userX = 0, userY = 0;  // chosen, set when the dialog closes

  QLineEdit* SizeXEd;
  QLineEdit* SizeYEd;
  QCheckBox* TransparencyCB;
  QPushButton* OKBut;
  QPushButton* CancelBut;
  QPushButton* HelpBut;

  void SizeXEdExit();
  void SizeYEdExit();

protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

private:
  QLineEdit* typing_ = nullptr;  // typed in since it was last left
};

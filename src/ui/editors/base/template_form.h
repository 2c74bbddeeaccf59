#pragma once

#include <cstdint>
#include <string>

#include "document/elements/element_types.h"
#include "framework/widgets/base_form.h"

class QComboBox;
class QPushButton;
class QToolBar;
class QToolButton;
class TTemplateEditor;
class TXRayElement;
class TXRayType;

// Base of the template editors: one window per element kind and template. It holds the
// element combo MainCB (its text names the current element), the New, Rename, Delete and
// Copy tool buttons, the Rearrange button, the binding to its template and the
// bookkeeping of the template's active editor. Editors add the controls of their kind,
// set theElementType in their constructor and override MainCBChange (load the current
// element, or DisableAllButNew when there is none), FormActivateExtra and FormShow.
// Every control gets its design name as objectName.
class TTemplateForm : public TBaseForm {
  Q_OBJECT
public:
  explicit TTemplateForm(QWidget* owner = nullptr);
  ~TTemplateForm() override;

  // Loads the current element into the controls; the base calls it with a null sender
  // after every command that changes the list or the selection.
  virtual void MainCBChange(QObject* Sender);
  // Refreshes what depends on other element kinds; runs on activation when this window
  // was not its template's last active editor.
  virtual void FormActivateExtra();
  // The element named by MainCB's text; null when none.
  TXRayElement* CurrentElement() const;

  // What the template hands on from its digitizing (see TTemplateEditor).
  virtual void ShowAuxCoordinates(double X, double Y, double Z);
  virtual void AddCurvePoint(double X, double Y, double Z);
  virtual void SaveToUndo() {}
  virtual void SetAnchorPtOffset(int32_t dx, int32_t dy);

  // The help topic F1 opens while this window is active (0: the help's index).
  void SetHelpContext(int32_t context) { helpContext_ = context; }

  // Disables every named control but ToolButtonNew and its tool bar / enables them all.
  void DisableAllButNew();
  void EnableAll();

  // The tool-bar commands; an editor may replace one and end by calling the base one.
  virtual void ToolButtonNewClick();
  virtual void ToolButtonRenameClick();
  virtual void ToolButtonDeleteClick();
  virtual void ToolButtonCopyClick();
  void RearrangeButClick();

  // New, Rename and Delete on an element combo (MainCB for the tool bar).
  void NewCopyElement(QComboBox* aCB);
  void RenameElement(QComboBox* aCB);
  void DeleteElement(QComboBox* aCB);
  // Puts the current element on the element clipboard.
  void CopyPasteElement();
  // The name dialog: true with aStr set to the typed name (as typed) when confirmed with
  // a name that is not blank; copyFlag enables the copy controls.
  bool GetNewCopyName(std::string& aStr, bool copyFlag);

  // Activation bookkeeping (run by the window system's activation changes).
  void FormActivate();
  void FormDeactivate();

  // The template's view of this window; made by the factory, owned by the template.
  TTemplateEditor* EditorLink() const { return link_; }
  // Binds the window to its template through the link the template will own.
  void Bind(TXRayType& aType, TTemplateEditor* link);
  // The template let go of the window (it is being freed or closed the editor): the
  // window forgets it and goes.
  void Unbind();

  QToolBar* ToolBarMain = nullptr;
  QToolButton* ToolButtonNew = nullptr;
  QToolButton* ToolButtonRename = nullptr;
  QToolButton* ToolButtonDelete = nullptr;
  QToolButton* ToolButtonCopy = nullptr;
  QComboBox* MainCB = nullptr;
  QPushButton* RearrangeBut = nullptr;
  TElementType theElementType = xrNone;
  TXRayType* theXRType = nullptr;

protected:
  // The base creation: sorts MainCB when RearrangeBut is hidden.
  void FormCreate() override;
  // Fills MainCB from the template and loads the current element.
  virtual void FormShow();
  // Refills MainCB from the template's list of the editor's kind (item 0 selected).
  void FillMainCB();
  // Where editors put their own controls, below the tool bar row.
  QWidget* ClientArea() const { return client_; }

  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  // Points the balloon tip at New when the combo is empty (posted on activation).
  void ShowNewItemTip();

  QWidget* client_ = nullptr;
  TTemplateEditor* link_ = nullptr;
  bool placed_ = false;
  int32_t helpContext_ = 0;
};

/*
 * Common base of the template editor windows: it creates, copies, renames, deletes and reorders
 * the elements of one kind in a template. MainCB names the current element, and its text is the
 * key for looking it up. Each edit changes the template first, then refills the combo and calls
 * MainCBChange so that the window shows the new current element. Bind attaches the window to a
 * template and its editor link, and Unbind detaches it and lets it go. Showing, activation and
 * closing keep the template's record of the active editor up to date.
 */
#include "ui/editors/base/template_form.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "document/elements/element_clipboard.h"
#include "document/elements/template_editor.h"
#include "document/tracing/template_list_edits.h"
#include "document/tracing/xray_type.h"
#include "framework/program/services.h"
#include "framework/widgets/balloon_tip.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/help_key.h"
#include "framework/widgets/task_message.h"
#include "framework/widgets/window_order.h"
#include "ui/editors/base/arrange_form.h"
#include "ui/editors/base/copy_names.h"
#include "ui/editors/base/editor_dialogs.h"
#include "ui/editors/base/new_copy_dlg.h"
#include "ui/editors/widgets/template_names.h"
#include "ui/editors/widgets/up_down.h"

namespace {

// The caption doubles as the tool tip; the bar becomes the button's parent and so owns it.
QToolButton* ToolButton(QToolBar* bar, const char* name, const char* caption)
{
  auto* button = Named(new QToolButton(bar), name);
  button->setText(QLatin1String(caption));
  button->setToolTip(QLatin1String(caption));
  bar->addWidget(button);
  return button;
}

void ShowFailure(QWidget* owner, const std::string& title)
{
  ShowTaskMessage(owner, Q(title), QString(), tdiNone, tcbClose, tcbClose);
}

// Named controls are the window's own; Qt's inner parts of a control are not.
bool IsOwnControl(const QWidget* w)
{
  const QString name = w->objectName();
  return !name.isEmpty() && !name.startsWith(QLatin1String("qt_"));
}

// The open editor of the template nearest the front of the screen; null when none is open.
TTemplateEditor* FrontEditorOf(const TXRayType& type)
{
  for (QWidget* window : WindowsFrontToBack()) {
    auto* form = qobject_cast<TTemplateForm*>(window);
    // A form counts only while it is bound to this template and its link is the one the template
    // holds for that element type. A window already unbound is passed over.
    if (form && form->theXRType == &type && form->EditorLink() &&
        type.Editor(form->theElementType) == form->EditorLink())
      return form->EditorLink();
  }
  return nullptr;
}

}  // namespace

TTemplateForm::TTemplateForm(QWidget* owner) : TBaseForm(owner)
{
  setWindowFlag(Qt::Tool);
  setModal(false);

  ToolBarMain = Named(new QToolBar(this), "ToolBarMain");
  ToolButtonNew = ToolButton(ToolBarMain, "ToolButtonNew", "New");
  ToolButtonRename = ToolButton(ToolBarMain, "ToolButtonRename", "Rename");
  ToolButtonDelete = ToolButton(ToolBarMain, "ToolButtonDelete", "Delete");
  ToolBarMain->addSeparator();
  ToolButtonCopy = ToolButton(ToolBarMain, "ToolButtonCopy", "Copy");
  MainCB = Named(new QComboBox(this), "MainCB");
  MainCB->setMaxVisibleItems(15);
  MainCB->setMinimumContentsLength(16);
  RearrangeBut = Named(new QPushButton(QStringLiteral("Rearrange"), this), "RearrangeBut");
  RearrangeBut->setToolTip(QStringLiteral("Rearrange"));
  // Left without an object name, so IsOwnControl skips it and it is never disabled as a whole;
  // named controls inside it are still found.
  client_ = new QWidget(this);

  auto* column = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addWidget(ToolBarMain);
  top->addWidget(MainCB, 1);
  top->addWidget(RearrangeBut);
  column->addLayout(top);
  column->addWidget(client_, 1);

  connect(ToolButtonNew, &QToolButton::clicked, this, [this] { ToolButtonNewClick(); });
  connect(ToolButtonRename, &QToolButton::clicked, this, [this] { ToolButtonRenameClick(); });
  connect(ToolButtonDelete, &QToolButton::clicked, this, [this] { ToolButtonDeleteClick(); });
  connect(ToolButtonCopy, &QToolButton::clicked, this, [this] { ToolButtonCopyClick(); });
  connect(RearrangeBut, &QPushButton::clicked, this, [this] { RearrangeButClick(); });
  // The activated signal comes only from the user's choice. Code that refills or selects in the
  // combo therefore has to call MainCBChange itself.
  connect(MainCB, &QComboBox::activated, this, [this] { MainCBChange(MainCB); });
  AddHelpKey(this, [this] { return helpContext_; });
}

TTemplateForm::~TTemplateForm() = default;

void TTemplateForm::FormCreate()
{
  TBaseForm::FormCreate();
  // Without the Rearrange button the user has no order of their own to keep, so the combo is
  // sorted. isHidden tells whether the button was hidden explicitly; isVisible would be false here
  // simply because the window is not shown yet.
  if (RearrangeBut->isHidden()) SetSortedCombo(MainCB);
}

void TTemplateForm::MainCBChange(QObject*) {}

void TTemplateForm::FormActivateExtra() {}

// Null without a template or when the combo's text names no element of this kind.
TXRayElement* TTemplateForm::CurrentElement() const
{
  if (!theXRType) return nullptr;
  return theXRType->FindElement(MainCB->currentText().toStdString(), theElementType);
}

void TTemplateForm::ShowAuxCoordinates(double, double, double) {}

void TTemplateForm::AddCurvePoint(double, double, double) {}

void TTemplateForm::SetAnchorPtOffset(int32_t, int32_t) {}

void TTemplateForm::DisableAllButNew()
{
  for (QWidget* w : findChildren<QWidget*>())
    if (IsOwnControl(w) && w != ToolButtonNew && w != ToolBarMain) w->setEnabled(false);
}

void TTemplateForm::EnableAll()
{
  for (QWidget* w : findChildren<QWidget*>())
    if (IsOwnControl(w)) w->setEnabled(true);
}

void TTemplateForm::ToolButtonNewClick()
{
  // The menus are refreshed even when the user cancels or the creation fails.
  NewCopyElement(MainCB);
  MainServices().UpdateActionsAndMenus();
}

void TTemplateForm::ToolButtonRenameClick()
{
  RenameElement(MainCB);
  MainServices().UpdateActionsAndMenus();
}

void TTemplateForm::ToolButtonDeleteClick()
{
  DeleteElement(MainCB);
  MainServices().UpdateActionsAndMenus();
}

void TTemplateForm::ToolButtonCopyClick()
{
  CopyPasteElement();
}

// Only remembers the element and its template; nothing is duplicated here. The pointer is valid as
// long as the element lives, which is why DeleteElement clears it.
void TTemplateForm::CopyPasteElement()
{
  CopiedElement = CurrentElement();
  CopiedElementTemplate = theXRType;
}

// aStr goes in as the proposed name and comes back as the typed one; it is unchanged when the
// result is false. Without copyFlag the copy controls are greyed out, as for a rename.
bool TTemplateForm::GetNewCopyName(std::string& aStr, bool copyFlag)
{
  TNewCopyDlg& dialog = TEditorDialogs::Of(parentWidget()).NewCopy();
  dialog.CopyCB->setEnabled(copyFlag);
  dialog.NumOfCopiesEd->setEnabled(copyFlag);
  dialog.CopiesUD->setEnabled(copyFlag);
  dialog.InputEdit->setText(Q(aStr));
  if (dialog.exec() != QDialog::Accepted) return false;
  const QString typed = dialog.InputEdit->text();
  // A name of blanks alone is refused, but blanks around other characters are kept.
  if (typed.trimmed().isEmpty()) return false;
  aStr = typed.toStdString();
  return true;
}

// Creates either one empty element or a series of copies of the current one, depending on the
// dialog's check box.
void TTemplateForm::NewCopyElement(QComboBox* aCB)
{
  if (!theXRType) return;
  std::string name;
  if (!GetNewCopyName(name, CurrentElement() != nullptr)) return;
  // The same shared dialog that GetNewCopyName has just closed; its controls still hold what the
  // user entered.
  TNewCopyDlg& dialog = TEditorDialogs::Of(parentWidget()).NewCopy();
  std::string firstCreated;
  if (dialog.CopyCB->isChecked()) {
    const QString countText = dialog.NumOfCopiesEd->text();
    const std::optional<int32_t> count = ParseCopiesCount(countText.toStdString());
    if (!count) {
      ShowFailure(this, "'" + countText.toStdString() + "' is not a valid integer value");
      return;
    }
    const int32_t n = *count;
    // Looked up while the combo still shows the element to be copied, before the refill below.
    TXRayElement* source = theXRType->FindElement(aCB->currentText().toStdString(), theElementType);
    const std::vector<std::string> names = CopySeriesNames(name, n);
    // Only a real series needs a confirmation. The last name is put together without padding
    // because n itself has the full width: for 12 copies of P the message shows "P 01" and "P 12".
    if (n > 1 &&
        ShowTaskMessage(this, QStringLiteral("This will create %1 copies. Continue?").arg(n),
                        QStringLiteral("The new objects will be named:\r\n\r\n%1\r\n : \r\n%2")
                            .arg(Q(names.front()), Q(name + ' ' + std::to_string(n))),
                        tdiNone, tcbYes | tcbNo, tcbYes) != mrYes)
      return;
    for (const std::string& newName : names) {
      const TReturnStruct added = AddElementCopy(*theXRType, newName, theElementType, source);
      // A refused copy, for instance, does not end the series: its failure is shown and the next
      // name is tried.
      if (added.returnType != rtOK) {
        ShowFailure(this, added.title);
        continue;
      }
      // The first copy that succeeded is selected afterwards, which need not be the first name of
      // the series.
      if (firstCreated.empty()) firstCreated = newName;
    }
  } else {
    const TReturnStruct added = theXRType->AddElement(name, theElementType);
    if (added.returnType != rtOK) {
      ShowFailure(this, added.title);
      return;
    }
    firstCreated = name;
  }
  FillCBNames(aCB, theXRType->ElementList(theElementType));
  // When no copy was created there is no new name to select, but the list is still refilled and
  // the window refreshed.
  if (!firstCreated.empty()) SelectCBText(aCB, Q(firstCreated));
  MainCBChange(nullptr);
}

void TTemplateForm::RenameElement(QComboBox* aCB)
{
  if (!theXRType || aCB->currentText().isEmpty()) return;
  const std::string oldName = aCB->currentText().toStdString();
  std::string newName = oldName;
  if (!GetNewCopyName(newName, false)) return;
  // The template decides whether the new name is acceptable; on a refusal the combo is left alone
  // and still shows the old name.
  const TReturnStruct renamed = theXRType->RenameElement(oldName, newName, theElementType);
  if (renamed.returnType != rtOK) {
    ShowFailure(this, renamed.title);
    return;
  }
  FillCBNames(aCB, theXRType->ElementList(theElementType));
  SelectCBText(aCB, Q(newName));
  // With an unchanged name the current element is the same, so the window's contents need no
  // reload.
  if (newName != oldName) MainCBChange(nullptr);
}

void TTemplateForm::DeleteElement(QComboBox* aCB)
{
  if (!theXRType || aCB->currentText().isEmpty()) return;
  const std::string name = aCB->currentText().toStdString();
  // No is the default button, so pressing Enter by habit deletes nothing.
  if (ShowTaskMessage(this, QStringLiteral("Delete \"%1\"?").arg(Q(name)), QString(), tdiNone,
                      tcbYes | tcbNo, tcbNo) != mrYes)
    return;
  // Found before the deletion, since the name leads nowhere afterwards. Later the pointer is only
  // compared, not followed.
  const TXRayElement* doomed = theXRType->FindElement(name, theElementType);
  const TReturnStruct deleted =
      theXRType->DeleteElement(name, theXRType->ElementList(theElementType));
  if (deleted.returnType != rtOK) {
    ShowFailure(this, deleted.title);
    return;
  }
  // A copied element that is gone can no longer be pasted.
  if (CopiedElement && CopiedElement == doomed) {
    CopiedElement = nullptr;
    CopiedElementTemplate = nullptr;
  }
  FillCBNames(aCB, theXRType->ElementList(theElementType));
  MainCBChange(nullptr);
}

void TTemplateForm::RearrangeButClick()
{
  if (!theXRType || !theXRType->FindElement(MainCB->currentText().toStdString(), theElementType))
    return;
  // The dialog works on names alone, so cancelling leaves the template's order untouched.
  TArrangeForm& dialog = TEditorDialogs::Of(parentWidget()).Arrange();
  dialog.FillLB(theXRType->ElementList(theElementType));
  if (dialog.exec() != QDialog::Accepted) return;
  ReorderElements(*theXRType, theElementType, dialog.Order());
  FillMainCB();
  MainCBChange(nullptr);
  MainServices().UpdateActionsAndMenus();
}

void TTemplateForm::FillMainCB()
{
  if (theXRType) FillCBNames(MainCB, theXRType->ElementList(theElementType));
}

void TTemplateForm::FormShow()
{
  FillMainCB();
  MainCBChange(nullptr);
}

void TTemplateForm::FormActivate()
{
  if (!theXRType) return;
  // Read before SetActiveTypeDlg, so that it tells which editor was active before this activation.
  const bool wasLast = theXRType->theLastActiveDlg == link_;
  theXRType->SetActiveTypeDlg(link_);
  // Coming from another editor, the window reloads its current element; returning to the same one
  // only needs the display redrawn.
  if (!wasLast) {
    FormActivateExtra();
    MainCBChange(nullptr);
  } else {
    MainServices().DrawDisplay();
  }
  // Queued so that the tip appears after the activation event has been handled. With this window
  // as context, Qt drops the call if the window is destroyed first.
  QMetaObject::invokeMethod(
      this, [this] { ShowNewItemTip(); }, Qt::QueuedConnection);
}

void TTemplateForm::FormDeactivate()
{
  if (!theXRType) return;
  // Cleared only while it still points to this editor; another editor that has already taken the
  // place must not lose it.
  if (theXRType->theActiveTypeDlg == link_) theXRType->theActiveTypeDlg = nullptr;
  MainServices().DrawDisplay();
}

void TTemplateForm::ShowNewItemTip()
{
  if (MainCB->count() == 0 && BalloonTip)
    BalloonTip->ShowToolButton(ToolBarMain, 0, 0, QString(),
                               QStringLiteral("Click here to create a new item"));
}

// Stores plain pointers and takes no ownership; Unbind has to come before the template or the link
// goes away.
void TTemplateForm::Bind(TXRayType& aType, TTemplateEditor* link)
{
  theXRType = &aType;
  link_ = link;
}

// The pointers are cleared before hide(), because hiding can deactivate the window and
// FormDeactivate must then find no template. Deletion is deferred since this can run inside the
// window's own closeEvent.
void TTemplateForm::Unbind()
{
  theXRType = nullptr;
  link_ = nullptr;
  hide();
  deleteLater();
}

void TTemplateForm::showEvent(QShowEvent* event)
{
  TBaseForm::showEvent(event);
  // Spontaneous shows come from the window system, for example on restoring a minimized window;
  // the contents are still there and need no refill.
  if (event->spontaneous()) return;
  // Placed at the first showing only, so a position the user chose later survives hiding and
  // showing again.
  if (!placed_) {
    placed_ = true;
    CenterInOwner();
    FitComboDropDownsOnDrop(this);
  }
  FormShow();
}

// Qt sends ActivationChange both for gaining and for losing activation, so isActiveWindow has to
// tell them apart.
void TTemplateForm::changeEvent(QEvent* event)
{
  TBaseForm::changeEvent(event);
  if (event->type() != QEvent::ActivationChange) return;
  if (isActiveWindow())
    FormActivate();
  else
    FormDeactivate();
}

void TTemplateForm::closeEvent(QCloseEvent* event)
{
  TBaseForm::closeEvent(event);
  // A refused close leaves the window bound and open; an unbound window has no template to notify.
  if (!event->isAccepted() || !theXRType) return;
  // Kept in a local because unbinding sets theXRType to null while the steps below still need the
  // template.
  TXRayType* type = theXRType;
  // The template frees its link, which unbinds this window and lets it go.
  type->ClosedDefiningDlg(theElementType);
  type->SetActiveTypeDlg(nullptr);
  // The frontmost editor still open for the same template takes over; the closing one no longer
  // qualifies, as its link is gone.
  if (TTemplateEditor* next = FrontEditorOf(*type)) next->ShowEditor(true);
  MainServices().DrawDisplay();
}

#pragma once

#include <QDialog>

class QMenu;

// Base of every window but the splash window. Windows are built in code at 96 DPI
// (every control's objectName is its design name); after construction the window is
// scaled to the screen, translated and its check boxes fitted (AfterConstruction).
// Create windows through CreateForm so that this happens exactly once. Each showing moves
// the window, narrowed or lowered when larger, into its nearest monitor's work area.
class TBaseForm : public QDialog {
  Q_OBJECT
public:
  explicit TBaseForm(QWidget* owner = nullptr);

  // FormCreate, then TranslateForm, then fits every check box to its caption (a check
  // box without caption becomes as wide as a check mark) and gives every expand panel
  // that follows its parent's font that font on its header. Runs once; later calls do
  // nothing.
  void AfterConstruction();

  // Scales the window and its controls by m/d (sizes, positions of controls placed
  // without a layout, pixel fonts, tool bars, grid rows and columns); a rectangle with positive
  // width becomes the window's bounds. PixelsPerInch becomes m.
  virtual void FormDPIScale(int m, int d, const QRect& aRect);

  // `value` designed at 96 DPI in this window's pixels (MulDiv rounding).
  int MulDivDPI(int value) const;

  // Moves the window into the work area of its nearest monitor when one of its
  // corners lies on no monitor; width and height stay.
  void MakeScreenVisible();
  // Centres the window, at the size it shows with, over its owner window (or on its
  // monitor without owner), then MakeScreenVisible.
  void CenterInOwner();

  // Popup-menu notifications sent to the active window (see TPopupListEx): a menu loop
  // starts, its menu closed, the loop ended. The main window overrides them.
  virtual void PopupMenuLoopEntered(QMenu* menu);
  virtual void PopupMenuClosed(QMenu* menu);
  virtual void PopupMenuLoopExited(QMenu* menu);

  // The resolution the window is laid out for.
  int PixelsPerInch = 96;

protected:
  // The creation step: the user-interface font, scale variants of "_000" image lists
  // when the screen is not at 96 DPI, then FormDPIScale(screen PPI, 96). Derived windows
  // that override it call it first.
  virtual void FormCreate();
  // A moving window closes the shared balloon tip.
  void moveEvent(QMoveEvent* event) override;

private:
  void ReplaceScalableImageLists(int screenPPI);
  bool constructed_ = false;
};

// Constructs a window and runs its AfterConstruction.
template <class T, class... Args>
T* CreateForm(Args&&... args)
{
  T* form = new T(static_cast<Args&&>(args)...);
  form->AfterConstruction();
  return form;
}

// The window of kind T that owner keeps for the program's life: made by CreateForm at the
// first call, found among owner's children at every later one (so that what the user set in
// it stays set at the next showing), and freed with owner.
template <class T>
T& KeptForm(QWidget* owner)
{
  if (T* kept = owner->findChild<T*>(QString(), Qt::FindDirectChildrenOnly)) return *kept;
  return *CreateForm<T>(owner);
}

// Width of a check box's check mark in `widget`'s style.
int CheckMarkWidth(const QWidget* widget);
// Width a check box needs for its caption: text + check mark + the style's gap + 4.
int CheckBoxFitWidth(const QWidget* checkBox, const QString& caption);

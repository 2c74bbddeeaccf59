#pragma once
// The tools panel beside the displays: the page control of the side pages, the vertical
// scroll bar that scrolls a page control taller than the panel, and at the panel's edge
// towards the displays the drawer that folds the panel to its own width and opens it again.

#include <QPixmap>
#include <QWidget>
#include <array>

class QFrame;
class QScrollBar;
class QTabWidget;

// The drawer's pictures, in the order of the drawer's image list.
enum TDrawerPicture { dpOpen = 0, dpOpenHot = 1, dpClosed = 2, dpClosedHot = 3 };

// The picture filling the drawer: a click folds or opens the panel, the pointer over it
// lights the picture.
class TDrawerImage : public QWidget {
  Q_OBJECT
public:
  explicit TDrawerImage(QWidget* parent);
  void SetPicture(TDrawerPicture picture);
  TDrawerPicture Picture() const { return picture_; }

Q_SIGNALS:
  void Clicked();
  void PointerEntered();
  void PointerLeft();

protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

private:
  TDrawerPicture picture_ = dpOpen;
  std::array<QPixmap, 4> pictures_;
};

class TToolsPanel : public QWidget {
  Q_OBJECT
public:
  explicit TToolsPanel(QWidget* parent);

  QFrame* DrawerPanel;
  TDrawerImage* DrawerImage;
  QTabWidget* ToolsPg;
  QScrollBar* OGLToolsSB;

  // Folds the panel to the drawer's width, or opens it to the page control, the scroll
  // bar and the drawer side by side.
  void DrawerImageClick();
  // The panel is folded: its width is the drawer's.
  bool Closed() const;
  // The panel's width: the drawer's when folded, else the drawer, the page control as
  // wide as its pages need and the scroll bar. Run when the pages are filled in.
  void FitWidth();

  // The panel is as wide as FitWidth makes it and may be as low as the drawer's picture:
  // the scroll bar shows the rest of the pages.
  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

Q_SIGNALS:
  // The drawer folded or opened the panel.
  void DrawerToggled();

protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;

private:
  void DrawerImageMouseEnter();
  void DrawerImageMouseLeave();
  // A new panel size: the scroll bar starts over at the top and spans the page control.
  void PanelToolsResize();
  void OGLToolsSBChange(int position);
  // The page control's height: the panel's, or its own least height when that is more.
  int PageHeight() const;

  bool closed_ = false;
};

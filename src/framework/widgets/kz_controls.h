#pragma once

#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <functional>

// Small controls of the program's own.

// A push button that can stay pressed (tool buttons that toggle a mode). After every
// click the pressed state shown is Down again; a click that comes right after the button
// lost the focus while latched is swallowed once.
class TkzStickyButton : public QPushButton {
  Q_OBJECT
  Q_PROPERTY(bool Down READ Down WRITE SetDown)
public:
  explicit TkzStickyButton(QWidget* owner = nullptr);

  bool Down() const { return FDDown; }
  void SetDown(bool value);
  bool GetChecked() const { return FDDown; }
  void SetChecked(bool value) { SetDown(value); }

protected:
  void focusOutEvent(QFocusEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool hitButton(const QPoint& pos) const override;

private:
  void AfterClick();

  bool FDDown = false;
  bool FJustKilledWhenDown = false;
  bool swallowing_ = false;
};

// A panel hosting an OpenGL view: its background is never erased, so the view's own
// drawing does not flicker.
class TkzPanelOpenGL : public QWidget {
  Q_OBJECT
public:
  explicit TkzPanelOpenGL(QWidget* owner = nullptr);
};

enum TItemPaintAction { ipaDrawEntire = 1, ipaSelect = 2, ipaFocus = 4 };
using TItemPaintActions = unsigned;  // a set of TItemPaintAction bits

// A list box whose items are painted by its owner (OnDrawItem). Selected items get the
// highlight colours before the painter runs; no focus rectangle is drawn.
// ItemPaintActions chooses which repaints reach the painter: every full repaint
// (ipaDrawEntire), those of selected items (ipaSelect), of the current item (ipaFocus).
class TkzOwnerDrawListBox : public QListWidget {
  Q_OBJECT
public:
  explicit TkzOwnerDrawListBox(QWidget* owner = nullptr);

  // Painter of one item: the painter is set to the list's font, the brush and pen
  // colours to the item's background and text colours.
  using TDrawItemEvent =
      std::function<void(QPainter& canvas, int index, const QRect& rect, bool selected)>;
  TDrawItemEvent OnDrawItem;
  // Height of one item; when set, items take their heights from it (asked again when a
  // window rescales, see TBaseForm::FormDPIScale).
  std::function<int(int index)> OnMeasureItem;
  TItemPaintActions ItemPaintActions = ipaDrawEntire | ipaSelect;
};

// A track bar with a caption and mouse-down/up notifications.
class TkzTrackBar : public QSlider {
  Q_OBJECT
public:
  explicit TkzTrackBar(QWidget* owner = nullptr);
  QString caption;

Q_SIGNALS:
  void OnMouseDown(Qt::MouseButton button, const QPoint& position);
  void OnMouseUp(Qt::MouseButton button, const QPoint& position);

protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

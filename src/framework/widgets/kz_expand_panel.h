#pragma once

#include <QColor>
#include <QFont>
#include <QFrame>

class QLabel;

// A collapsible panel with a header button. Clicking the header (when Collapsible)
// toggles Expand; a collapsing panel shrinks to its header and the expand panels
// stacked below it in the same column (same left and width) move up to close the gap,
// and move down again when it expands. Children sit below the header at design positions.
class TkzExpandPanel : public QFrame {
  Q_OBJECT
  Q_PROPERTY(bool Expand READ Expand WRITE SetExpand)
  Q_PROPERTY(bool Collapsible READ Collapsible WRITE SetCollapsible)
  Q_PROPERTY(QString ButtonCaption READ ButtonCaption WRITE SetButtonCaption)
  Q_PROPERTY(QFont ButtonFont READ ButtonFont WRITE SetButtonFont)
  Q_PROPERTY(QColor ButtonColor READ ButtonColor WRITE SetButtonColor)
  Q_PROPERTY(
      bool ButtonParentBackground READ ButtonParentBackground WRITE SetButtonParentBackground)
  Q_PROPERTY(int ButtonHeight READ ButtonHeight WRITE SetButtonHeight)
public:
  explicit TkzExpandPanel(QWidget* owner = nullptr);

  bool Expand() const { return FExpand; }
  void SetExpand(bool value);
  bool Collapsible() const { return FCollapsible; }
  void SetCollapsible(bool value);
  QString ButtonCaption() const { return FBCaption; }
  void SetButtonCaption(const QString& value);
  QFont ButtonFont() const { return FBFont; }
  void SetButtonFont(const QFont& value);
  QColor ButtonColor() const { return FBColor; }
  void SetButtonColor(const QColor& value);
  bool ButtonParentBackground() const { return FBParentBack; }
  void SetButtonParentBackground(bool value);
  int ButtonHeight() const { return FBHeight; }
  void SetButtonHeight(int value);

  // The header button (objectName "Button").
  QLabel* HeaderButton() const { return FButton; }

Q_SIGNALS:
  // After the panel expanded or collapsed.
  void ExpandChanged(bool expanded);

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void HeaderClick();

  QLabel* FButton;
  QString FBCaption;
  QFont FBFont;
  QColor FBColor;
  bool FBParentBack = false;
  int FBHeight = 18;
  bool FCollapsible = true;
  bool FExpand = true;
  int FOldHeight = 81;  // the height to return to when expanded
};

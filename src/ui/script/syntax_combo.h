#pragma once
// The frame of one code editor: the editor with a vertical scroll bar counted in lines
// and a horizontal one counted in columns (0..2000), kept in step with the editor's text
// and scroll position.

#include <QWidget>

class QScrollBar;
class TSyntaxEdit;

class TSyntaxCombo : public QWidget {
  Q_OBJECT
public:
  static constexpr int kColumns = 2000;

  explicit TSyntaxCombo(QWidget* parent = nullptr);
  TSyntaxEdit& Editor() const { return *editor_; }
  QScrollBar& VScrollBar() const { return *vScroll_; }
  QScrollBar& HScrollBar() const { return *hScroll_; }

  // Range, page and position of both bars from the editor's state; a bar whose page
  // covers its range is disabled.
  void UpdateScrollBars();
  // Light or dark colours for every editor; the caller repaints.
  static void SetDarkMode(bool flag);

protected:
  void focusInEvent(QFocusEvent* event) override;

private:
  void VerticalAction(int action);
  void HorizontalAction(int action);
  void AfterScroll();

  TSyntaxEdit* editor_;
  QScrollBar* vScroll_;
  QScrollBar* hScroll_;
  bool updating_ = false;
};

#pragma once

#include <QSpinBox>

class QLineEdit;

// An up-down control beside an edit: only its arrows show. A click steps from the
// edit's number (else from its position) within its bounds, writes it into the associated edit
// (whose change handler then runs as for typing) and emits Clicked. Setting the position from the
// program does neither.
class TUpDown : public QSpinBox {
  Q_OBJECT
public:
  explicit TUpDown(QWidget* parent = nullptr);

  void Associate(QLineEdit* edit) { associate_ = edit; }
  int Position() const { return value(); }
  void SetPosition(int position);
  void stepBy(int steps) override;

Q_SIGNALS:
  void Clicked();

private:
  QLineEdit* associate_ = nullptr;
};

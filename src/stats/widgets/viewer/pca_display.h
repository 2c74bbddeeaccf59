#pragma once
// The paint box of the PCA viewer's 2D shape drawing (Display): shows the viewer's
// off-screen bitmap and keeps it the box's size; a right click opens the shape options.

#include <QWidget>

class TPCAViewForm;

class TPCADisplay : public QWidget {
  Q_OBJECT
public:
  TPCADisplay(TPCAViewForm& viewer, QWidget* parent);

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

private:
  TPCAViewForm& viewer_;
};

#include "app/display3d/zoom_field.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "app/display3d/view3d_globals.h"
#include "framework/text/format_settings.h"
#include "framework/widgets/dpi_scale.h"

namespace {

// The zoom step that takes Zoom3D to the factor v.
double StepTo(double v)
{
  const double factor = v == 0.0 ? Zoom3DReference / 5000.0 : v;
  return (Zoom3DReference / factor - Zoom3D) / Zoom3D;
}

}  // namespace

TZoom3DField::TZoom3DField(std::function<void(double)> zoom, QWidget* parent)
    : QWidget(parent), zoom_(std::move(zoom))
{
  setObjectName(QStringLiteral("Panel3DNavigate"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 2, 4, 2);
  layout->addStretch();
  Zoom3DPanel = new QLabel(this);
  Zoom3DPanel->setObjectName(QStringLiteral("Zoom3DPanel"));
  Zoom3DPanel->setAlignment(Qt::AlignCenter);
  Zoom3DPanel->installEventFilter(this);
  Zoom3DEd = new QLineEdit(this);
  Zoom3DEd->setObjectName(QStringLiteral("Zoom3DEd"));
  Zoom3DEd->hide();
  Zoom3DEd->installEventFilter(this);
  layout->addWidget(Zoom3DPanel);
  layout->addWidget(Zoom3DEd);
  connect(Zoom3DEd, &QLineEdit::textEdited, this, &TZoom3DField::Zoom3DEdChange);
  ShowZoom();
  resizeEvent(nullptr);
}

void TZoom3DField::resizeEvent(QResizeEvent*)
{
  const int width =
      fontMetrics().horizontalAdvance(QStringLiteral("88888.888")) + ScaledToScreen(8);
  Zoom3DPanel->setMinimumWidth(width);
  Zoom3DEd->setMinimumWidth(width);
}

void TZoom3DField::ShowZoom()
{
  Zoom3DPanel->setText(QString::fromStdString(Format("%.2f×", {Zoom3DReference / Zoom3D})));
}

bool TZoom3DField::eventFilter(QObject* watched, QEvent* event)
{
  if (watched == Zoom3DPanel && event->type() == QEvent::MouseButtonPress) {
    Zoom3DEd->setText(QString::fromStdString(Format("%.2f", {Zoom3DReference / Zoom3D})));
    Zoom3DPanel->hide();
    Zoom3DEd->show();
    Zoom3DEd->setFocus();
    Zoom3DEd->selectAll();
    return true;
  }
  if (watched == Zoom3DEd && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      Zoom3DEdChange();
      CloseEdit();
      return true;
    }
  }
  if (watched == Zoom3DEd && event->type() == QEvent::FocusOut) CloseEdit();
  return QWidget::eventFilter(watched, event);
}

void TZoom3DField::Zoom3DEdChange()
{
  double v = 0.0;
  if (!TryStrToFloat(Zoom3DEd->text().toStdString(), v)) {
    Zoom3DEd->setStyleSheet(QStringLiteral("QLineEdit { background: red; color: white; }"));
    return;
  }
  Zoom3DEd->setStyleSheet(QString());
  zoom_(StepTo(v));
  ShowZoom();
}

void TZoom3DField::CloseEdit()
{
  if (Zoom3DEd->isHidden()) return;
  Zoom3DEd->hide();
  Zoom3DPanel->show();
}

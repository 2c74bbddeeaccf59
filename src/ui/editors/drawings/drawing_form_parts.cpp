/*
 * Builds controls for the drawings editor: a boxed column of radio buttons, a colour swatch and a
 * bare pair of arrows. The caller supplies the behaviour: it gets the button group back through a
 * reference, and arrow steps go to its callback.
 */
#include "ui/editors/drawings/drawing_form_parts.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "framework/widgets/control_helpers.h"

namespace {

// Up-down arrows that change nothing themselves and report each step.
class TStepArrows : public QSpinBox {
public:
  TStepArrows(QWidget* parent, std::function<void(int)> stepped)
      : QSpinBox(parent), stepped_(std::move(stepped))
  {
    setRange(-1, 1);
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setFixedWidth(18);
  }
  // Skips the base class, so a step leaves the spin box's own value alone; steps is negative for
  // down. An empty callback would throw here.
  void stepBy(int steps) override { stepped_(steps); }

protected:
  // Keeps both arrows enabled, where the base class would compare the value with the range.
  StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }

private:
  std::function<void(int)> stepped_;
};

}  // namespace

QGroupBox* RadioGroup(QWidget* parent, const char* name, const char* caption,
                      std::initializer_list<const char*> items, QButtonGroup*& group)
{
  auto* box = Named(new QGroupBox(QString::fromUtf8(caption), parent), name);
  auto* column = new QVBoxLayout(box);
  // The box owns the group. No button is checked yet, so checkedId() gives -1 until one is.
  group = new QButtonGroup(box);
  int id = 0;
  for (const char* item : items) {
    auto* radio = new QRadioButton(QString::fromUtf8(item), box);
    radio->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(name)).arg(id));
    group->addButton(radio, id++);
    column->addWidget(radio);
  }
  return box;
}

// Red is the low byte: 0x00FF8000 becomes red 0, green 128, blue 255.
void SetPanelColor(QFrame* panel, uint32_t bgr, bool linked)
{
  // The application's button face: the panel's own palette takes its last colour from
  // the style sheet.
  const QColor c = linked ? QApplication::palette(panel).color(QPalette::Button)
                          : QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
  panel->setStyleSheet(QStringLiteral("background-color: %1;").arg(c.name()));
  if (auto* label = panel->findChild<QLabel*>())
    label->setText(linked ? QStringLiteral("XXXX") : QString());
}

QSpinBox* MakeStepArrows(QWidget* parent, std::function<void(int)> stepped)
{
  return new TStepArrows(parent, std::move(stepped));
}

#include "ui/script/syntax_combo.h"

#include <QGridLayout>
#include <QScrollBar>
#include <cmath>

#include "ui/script/syntax_edit.h"
#include "ui/script/syntax_scheme.h"

namespace {

constexpr int kBarLimit = 32767;

}  // namespace

TSyntaxCombo::TSyntaxCombo(QWidget* parent) : QWidget(parent)
{
  editor_ = new TSyntaxEdit(this);
  vScroll_ = new QScrollBar(Qt::Vertical, this);
  hScroll_ = new QScrollBar(Qt::Horizontal, this);
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(editor_, 0, 0);
  layout->addWidget(vScroll_, 0, 1);
  layout->addWidget(hScroll_, 1, 0);
  setFocusProxy(editor_);
  connect(vScroll_, &QScrollBar::actionTriggered, this, &TSyntaxCombo::VerticalAction);
  connect(hScroll_, &QScrollBar::actionTriggered, this, &TSyntaxCombo::HorizontalAction);
  UpdateScrollBars();
}

void TSyntaxCombo::SetDarkMode(bool flag) { SetSyntaxScheme(flag); }

void TSyntaxCombo::focusInEvent(QFocusEvent*) { editor_->setFocus(); }

void TSyntaxCombo::UpdateScrollBars()
{
  if (updating_) return;
  updating_ = true;
  const TSyntaxEdit& e = *editor_;
  const int rows = e.height() / e.TextHeight();
  const int columns = (e.width() - e.GutterWidth()) / e.AveCharWidth();
  const auto lines = static_cast<int>(e.Lines().size());
  // A range 0..last with a page p lets the thumb reach last - p + 1.
  if (lines + rows <= kBarLimit) {
    vScroll_->setRange(0, std::max(lines + rows - 2 - (rows + 1) + 1, 0));
    vScroll_->setPageStep(rows + 1);
    vScroll_->setValue(e.TopLine());
  } else {
    const auto page = static_cast<int>(std::lround(double(kBarLimit) * rows / lines));
    vScroll_->setRange(0, std::max(kBarLimit - page + 1, 0));
    vScroll_->setPageStep(page);
    vScroll_->setValue(static_cast<int>(std::lround(double(kBarLimit) * e.TopLine() / lines)));
  }
  hScroll_->setRange(0, std::max(kColumns - columns + 1, 0));
  hScroll_->setPageStep(std::max(columns, 1));
  hScroll_->setValue(e.LeftPosition());
  vScroll_->setEnabled(vScroll_->maximum() > vScroll_->minimum());
  hScroll_->setEnabled(hScroll_->maximum() > hScroll_->minimum());
  updating_ = false;
}

void TSyntaxCombo::VerticalAction(int action)
{
  TSyntaxEdit& e = *editor_;
  const int rows = e.height() / e.TextHeight();
  const auto lines = static_cast<int>(e.Lines().size());
  int top = e.TopLine();
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: top = std::max(top - 1, 0); break;
    case QAbstractSlider::SliderSingleStepAdd: top = std::min(top + 1, lines - 2); break;
    case QAbstractSlider::SliderPageStepSub: top = std::max(top - rows, 0); break;
    case QAbstractSlider::SliderPageStepAdd: top = std::min(top + rows, lines - 2); break;
    case QAbstractSlider::SliderMove: {
      const int p = vScroll_->sliderPosition();
      top = lines + rows <= kBarLimit ? p : static_cast<int>(std::lround(double(lines + rows - 1) * p / kBarLimit));
      break;
    }
    default: return;
  }
  e.SetTopLine(std::max(top, 0));
  AfterScroll();
}

void TSyntaxCombo::HorizontalAction(int action)
{
  TSyntaxEdit& e = *editor_;
  const int columns = (e.width() - e.GutterWidth()) / e.AveCharWidth();
  int left = e.LeftPosition();
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: left = std::max(left - 1, 0); break;
    case QAbstractSlider::SliderSingleStepAdd: left = std::min(left + 1, kColumns); break;
    case QAbstractSlider::SliderPageStepSub: left = std::max(left - columns, 0); break;
    case QAbstractSlider::SliderPageStepAdd: left = std::min(left + columns, kColumns); break;
    case QAbstractSlider::SliderMove: left = hScroll_->sliderPosition(); break;
    default: return;
  }
  e.SetLeftPosition(left);
  AfterScroll();
}

void TSyntaxCombo::AfterScroll()
{
  // The bar moves itself after its action; the editor's position is set again then.
  QMetaObject::invokeMethod(this, [this] { UpdateScrollBars(); }, Qt::QueuedConnection);
  editor_->setFocus();
  editor_->update();
}

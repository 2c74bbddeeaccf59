/*
 * Offers three exclusive radio buttons and translates the checked one into a step factor by its
 * index.
 */
#include "ui/mesh/smoothing_effect_group.h"

#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// In the order of the captions in the constructor; the two lists must be changed together.
constexpr std::array<float, 3> Effects{0.05f, 0.2f, 0.5f};

}  // namespace

TSmoothingEffectGroup::TSmoothingEffectGroup(QWidget* owner)
    : QGroupBox(QStringLiteral("&Effect at each iteration:"), owner)
{
  setObjectName(QStringLiteral("SmoothingEffectRG"));
  auto* layout = new QVBoxLayout(this);
  const char* captions[] = {"Small", "Medium", "Large"};
  for (size_t i = 0; i < items_.size(); ++i) {
    items_[i] = new QRadioButton(QString::fromLatin1(captions[i]), this);
    layout->addWidget(items_[i]);
  }
  items_[0]->setChecked(true);
}

int TSmoothingEffectGroup::ItemIndex() const
{
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i]->isChecked()) return int(i);
  return 0;
}

void TSmoothingEffectGroup::SetItemIndex(int index)
{
  // The index must be 0 to 2. Checking one button unchecks its siblings.
  items_[size_t(index)]->setChecked(true);
}

float TSmoothingEffectGroup::Effect() const
{
  return Effects[size_t(ItemIndex())];
}

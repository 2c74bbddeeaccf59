#include "app/panels/slice_page.h"

#include <QCheckBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "volume/slices/vol_slice.h"

namespace {

QToolButton* MenuButton(QWidget* parent, const char* name, const QString& caption)
{
  auto* button = new QToolButton(parent);
  button->setObjectName(QLatin1String(name));
  button->setText(caption + QStringLiteral(" \u25BE"));
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  return button;
}

}  // namespace

TSlicePage::TSlicePage(TOpenPatients& state, const TPropertyPageLinks& links,
                       const bool& pageUpdating, QWidget* parent)
    : TPropertyPage(state, links, pageUpdating, parent)
{
  setObjectName(QStringLiteral("TabSlice"));
  auto* column = new QVBoxLayout(this);
  SliceShowWindowBut = new QToolButton(this);
  SliceShowWindowBut->setObjectName(QStringLiteral("SliceShowWindowBut"));
  SliceShowWindowBut->setText(QStringLiteral("Slice Viewer"));
  SliceShowWindowBut->setCheckable(true);
  SliceShowWindowBut->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  SliceShowWindowBut->setToolTip(QStringLiteral("Slice Viewer Window"));
  SliceShowWindowBut->setStatusTip(QStringLiteral("Show the Slice in a pop-up window."));
  column->addWidget(SliceShowWindowBut);
  SliceAttachedBut = MenuButton(this, "SliceAttachedBut", QStringLiteral("Attached Objects"));
  column->addWidget(SliceAttachedBut);
  SliceSectionMenuBut = MenuButton(this, "SliceSectionMenuBut", QStringLiteral("Sections"));
  column->addWidget(SliceSectionMenuBut);
  SliceShowPathCB = new QCheckBox(QStringLiteral("Show Path"), this);
  SliceShowPathCB->setObjectName(QStringLiteral("SliceShowPathCB"));
  column->addWidget(SliceShowPathCB);
  column->addStretch(1);

  connect(SliceShowWindowBut, &QToolButton::clicked, this, &TSlicePage::SliceShowWindowSBClick);
  connect(SliceShowPathCB, &QCheckBox::clicked, this, &TSlicePage::SliceShowPathCBClick);
  const std::pair<QToolButton*, const char*> menus[] = {
      {SliceAttachedBut, "PopupMenuSliceAttach"}, {SliceSectionMenuBut, "PopupMenuSliceSections"}};
  for (const auto& [button, menu] : menus)
    connect(button, &QToolButton::clicked, this, [this, button, menu] {
      if (this->links.popupMenu) this->links.popupMenu(*button, menu);
    });
}

QString TSlicePage::Caption() const
{
  return QStringLiteral("Slice");
}

bool TSlicePage::Shows(const TRadChild& record) const
{
  return dynamic_cast<const TVolSlice*>(&record) != nullptr;
}

void TSlicePage::Fill(TRadChild& record)
{
  auto& slice = static_cast<TVolSlice&>(record);
  SliceShowWindowBut->setChecked(links.sliceWindowShown && links.sliceWindowShown(slice));
  SliceShowPathCB->setChecked(slice.showPath);
}

TVolSlice* TSlicePage::EditedSlice() const
{
  return static_cast<TVolSlice*>(EditedRecord());
}

void TSlicePage::SliceShowWindowSBClick()
{
  TVolSlice* slice = EditedSlice();
  if (!slice) return;
  if (links.toggleSliceWindow) links.toggleSliceWindow(*slice);
  Call(links.updateActionsAndMenus);
}

void TSlicePage::SliceShowPathCBClick()
{
  TVolSlice* slice = EditedSlice();
  if (!slice) return;
  slice->showPath = SliceShowPathCB->isChecked();
  if (slice->visible()) Call(links.drawDisplay);
}

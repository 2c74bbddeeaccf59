/*
 * Builds the side panel page of a volume slice, fills it from the record and writes clicks back.
 * Each click handler fetches the slice again through EditedSlice and leaves when there is none.
 * The handlers listen to clicked, which setChecked does not emit, so filling the check boxes does
 * not run them. Changes then reach the window through links. The four planes share one index, 0 to
 * 3 for X, Y, Z and P, in the controls and in the slice's arrays.
 */
#include "app/panels/slice_page.h"

#include <QCheckBox>
#include <QColor>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/widgets/color_choice.h"
#include "framework/widgets/control_helpers.h"
#include "volume/slices/vol_slice.h"

namespace {

// The button opens nothing by itself; the constructor connects its click to links.PopupMenu.
QToolButton* MenuButton(QWidget* parent, const char* name, const QString& caption)
{
  auto* button = Named(new QToolButton(parent), name);
  button->setText(caption + QStringLiteral(" \u25BE"));
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  return button;
}

}  // namespace

TSlicePage::TSlicePage(TOpenPatients& state, TPropertyPageLinks& links, const bool& pageUpdating,
                       QWidget* parent)
    : TPropertyPage(state, links, pageUpdating, parent)
{
  setObjectName(QStringLiteral("TabSlice"));
  auto* layout = new QVBoxLayout(this);
  RadAuxSliceNameEd = NameEdit("RadAuxSliceNameEd");
  RadAuxSliceColorP = ColourPanel("RadAuxSliceColorP");
  QHBoxLayout* nameRow = NameAndColourRow(RadAuxSliceNameEd, RadAuxSliceColorP);
  // The shared row holds only the name edit and the colour panel, so the label goes in at position
  // 0.
  nameRow->insertWidget(0, new QLabel(QStringLiteral("Name:"), this));
  layout->addLayout(nameRow);
  SliceShowWindowBut = Named(new QToolButton(this), "SliceShowWindowBut");
  SliceShowWindowBut->setText(QStringLiteral("Slice Viewer"));
  SliceShowWindowBut->setCheckable(true);
  SliceShowWindowBut->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  SliceShowWindowBut->setToolTip(QStringLiteral("Slice Viewer Window"));
  SliceShowWindowBut->setStatusTip(QStringLiteral("Show the Slice in a pop-up window."));
  layout->addWidget(SliceShowWindowBut);
  SliceAttachedBut = MenuButton(this, "SliceAttachedBut", QStringLiteral("Attached Objects"));
  layout->addWidget(SliceAttachedBut);
  SliceSectionMenuBut = MenuButton(this, "SliceSectionMenuBut", QStringLiteral("Sections"));
  layout->addWidget(SliceSectionMenuBut);
  SliceShowPathCB = Named(new QCheckBox(QStringLiteral("Show Path"), this), "SliceShowPathCB");
  layout->addWidget(SliceShowPathCB);

  auto* planes = new QGridLayout;
  const char* const axes[4] = {"X", "Y", "Z", "P"};
  const char* const visibleNames[4] = {"RadAuxSlicePX", "RadAuxSlicePY", "RadAuxSlicePZ",
                                       "RadAuxSlicePP"};
  const char* const activeNames[4] = {"RadAuxSliceActX", "RadAuxSliceActY", "RadAuxSliceActZ",
                                      "RadAuxSliceActP"};
  // tag picks the grid row, the two boxes and the element their handlers write, so both name lists
  // must keep the order of axes. Capturing it by value gives each box its own number: the Z boxes
  // call with 2.
  for (int tag = 0; tag < 4; ++tag) {
    planes->addWidget(new QLabel(QString::fromLatin1(axes[tag]), this), tag, 0);
    RadAuxSliceP[tag] = Named(new QCheckBox(QStringLiteral("Visible"), this), visibleNames[tag]);
    RadAuxSliceAct[tag] = Named(new QCheckBox(QStringLiteral("Active"), this), activeNames[tag]);
    planes->addWidget(RadAuxSliceP[tag], tag, 1);
    planes->addWidget(RadAuxSliceAct[tag], tag, 2);
    connect(RadAuxSliceP[tag], &QCheckBox::clicked, this, [this, tag] { RadAuxSlicePClick(tag); });
    connect(RadAuxSliceAct[tag], &QCheckBox::clicked, this,
            [this, tag] { RadAuxSliceActClick(tag); });
  }
  layout->addLayout(planes);
  auto* back = new QHBoxLayout;
  back->addWidget(new QLabel(QStringLiteral("Background:"), this));
  RadAuxSliceColorBack = Named(new QPushButton(this), "RadAuxSliceColorBack");
  back->addWidget(RadAuxSliceColorBack);
  layout->addLayout(back);
  BuildPathControls(layout);
  BuildRenderControls(layout);
  // The stretch comes last, so spare height gathers below the controls.
  layout->addStretch();

  connect(SliceShowWindowBut, &QToolButton::clicked, this, &TSlicePage::SliceShowWindowSBClick);
  connect(SliceShowPathCB, &QCheckBox::clicked, this, &TSlicePage::SliceShowPathCBClick);
  const std::pair<QToolButton*, const char*> menus[] = {
      {SliceAttachedBut, "PopupMenuSliceAttach"}, {SliceSectionMenuBut, "PopupMenuSliceSections"}};
  // this->links names the member, because the constructor parameter links hides it and is not
  // captured. button and menu are copied, so the lambdas do not depend on the local array.
  for (const auto& [button, menu] : menus)
    connect(button, &QToolButton::clicked, this,
            [this, button, menu] { this->links.PopupMenu(*button, menu); });
  connect(RadAuxSliceColorBack, &QPushButton::clicked, this,
          &TSlicePage::RadAuxSliceColorBackClick);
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
  // The cast is unchecked: Fill may be called only with a record that Shows accepted, as
  // UpdateRadAuxPages does.
  auto& slice = static_cast<TVolSlice&>(record);
  RadAuxSliceNameEd->setText(QString::fromStdString(slice.name));
  ShowPanelColour(RadAuxSliceColorP, slice.color());
  // A slice can be without an imageForm; the button is then unchecked.
  SliceShowWindowBut->setChecked(slice.imageForm && slice.imageForm->Shown());
  SliceShowPathCB->setChecked(slice.showPath);
  for (size_t i = 0; i < 4; ++i) {
    RadAuxSliceP[i]->setChecked(slice.sliceVisibility[i]);
    RadAuxSliceAct[i]->setChecked(slice.activeSlice[i]);
  }
  const tagRGBTRIPLE c = slice.backColor;
  ShowBackColour(QColor(c.rgbtRed, c.rgbtGreen, c.rgbtBlue));
  FillPath(slice);
}

TVolSlice* TSlicePage::EditedSlice() const
{
  // dynamic_cast passes a null record on as null, so callers need one test for both no record and
  // another kind.
  return dynamic_cast<TVolSlice*>(EditedRecord());
}

void TSlicePage::ShowBackColour(const QColor& colour)
{
  RadAuxSliceColorBack->setStyleSheet(QStringLiteral("background-color: %1").arg(colour.name()));
}

void TSlicePage::SliceShowWindowSBClick()
{
  TVolSlice* slice = EditedSlice();
  if (!slice || !slice->imageForm) return;
  // The new state comes from the window itself rather than from the button.
  slice->imageForm->SetShown(!slice->imageForm->Shown());
  links.UpdateActionsAndMenus();
}

void TSlicePage::SliceShowPathCBClick()
{
  TVolSlice* slice = EditedSlice();
  if (!slice) return;
  slice->showPath = SliceShowPathCB->isChecked();
  // The flag is stored either way; only the redraw depends on the slice being visible.
  if (slice->visible()) links.DrawDisplay();
}

void TSlicePage::RadAuxSlicePClick(int tag)
{
  TVolSlice* slice = EditedSlice();
  if (!slice) return;
  slice->sliceVisibility[size_t(tag)] = RadAuxSliceP[tag]->isChecked();
  slice->SetLinkDirty(true, d_ObjectModified, "");
  // Showing or hiding a plane can change what the ruler crosses, so this is reported before the
  // redraw; the Active boxes do not report it.
  links.RulerCrossingsChanged();
  links.UpdateActionsAndMenus();
  links.DrawDisplay();
}

void TSlicePage::RadAuxSliceActClick(int tag)
{
  TVolSlice* slice = EditedSlice();
  if (!slice) return;
  slice->activeSlice[size_t(tag)] = RadAuxSliceAct[tag]->isChecked();
  slice->SetLinkDirty(true, d_ObjectModified, "");
  links.DrawDisplay();
}

void TSlicePage::RadAuxSliceColorBackClick()
{
  if (Updating()) return;
  TVolSlice* slice = EditedSlice();
  if (!slice) return;
  const tagRGBTRIPLE c = slice->backColor;
  const QColor chosen =
      ChooseSharedColor(RadAuxSliceColorBack, QColor(c.rgbtRed, c.rgbtGreen, c.rgbtBlue));
  if (!chosen.isValid()) return;
  ShowBackColour(chosen);
  // tagRGBTRIPLE stores blue first, so the order here is reversed: choosing red 255, green 128,
  // blue 0 stores {0, 128, 255}. Fill reads the fields by name.
  slice->backColor = {uint8_t(chosen.blue()), uint8_t(chosen.green()), uint8_t(chosen.red())};
  slice->SetLinkDirty(true, d_ObjectModified, "");
  links.DrawDisplay();
}

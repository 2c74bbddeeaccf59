/*
 * Builds the subdivision options window and turns two kinds of choice into numbers: the checked
 * button of a radio group into its index, and the percentile entry into a percentage. Both
 * conversions rest on the order in which the constructor adds the items, so reordering them
 * changes what the results mean.
 */
#include "ui/mesh/mesh_subdivide_opt_frm.h"

#include <QGroupBox>
#include <QRadioButton>

#include "ui/mesh/smoothing_dialog_layout.h"

namespace {

// A titled group of radio buttons, one under the other, item checked.
QGroupBox* SubdivideRadioGroup(QWidget* owner, const char* name, const QString& title,
                      const QStringList& items, int checked)
{
  auto* group = Named(new QGroupBox(title, owner), name);
  auto* column = new QVBoxLayout(group);
  for (int i = 0; i < items.size(); ++i) {
    auto* item = new QRadioButton(items[i], group);
    // Buttons with the same parent exclude one another, so at most one item per group stays
    // checked. An index outside the list leaves them all unchecked.
    item->setChecked(i == checked);
    column->addWidget(item);
  }
  return group;
}

}  // namespace

TMeshSubdivideOptFrm::TMeshSubdivideOptFrm(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("MeshSubdivideOptFrm"));
  setWindowTitle(QStringLiteral("Mesh Subdivision"));
  auto* layout = new QVBoxLayout(this);
  GB1 = Named(new QGroupBox(QStringLiteral("Subdivision:"), this), "GB1");
  auto* inner = new QVBoxLayout(GB1);
  SubTypeRBUniform = Named(new QRadioButton(QStringLiteral("Uniform: divide all triangles"), GB1),
                           "SubTypeRBUniform");
  SubTypeRBAdaptive = Named(
      new QRadioButton(QStringLiteral("Adaptive: only if triangle edges are longer than..."), GB1),
      "SubTypeRBAdaptive");
  // Both buttons are children of GB1, so checking this one clears "Uniform". The "Computed over:"
  // buttons have their own group box as parent and keep a separate choice.
  SubTypeRBAdaptive->setChecked(true);
  PercentCB = Named(new QComboBox(GB1), "PercentCB");
  // Entry i stands for 10 * (i + 1) percent, the rule Percentile() relies on; change the start or
  // step in both places.
  for (int p = 10; p <= 100; p += 10)
    PercentCB->addItem(QString::asprintf("%dth percentile of edge lengths", p));
  // Index 4 is the fifth entry, the 50th percentile.
  PercentCB->setCurrentIndex(4);
  SelectAreaRG = SubdivideRadioGroup(GB1, "SelectAreaRG", QStringLiteral("Computed over:"),
                            {QStringLiteral("Whole mesh"), QStringLiteral("Current selection"),
                             QStringLiteral("Except current selection")},
                            2);
  RepeatAdaptiveCB = HintedCheckBox(GB1, "RepeatAdaptiveCB",
                                    QStringLiteral("Repeat until all below the threshold"), false,
                                    QStringLiteral("Will stop after a maximum of 10 iterations."));
  // The element type is spelled out because the pointers are of different classes, from which a
  // plain braced list could not deduce one.
  for (QWidget* w : std::initializer_list<QWidget*>{SubTypeRBUniform, SubTypeRBAdaptive, PercentCB,
                                                    SelectAreaRG, RepeatAdaptiveCB})
    inner->addWidget(w);
  layout->addWidget(GB1);
  SubdivideBoundaryCB =
      HintedCheckBox(this, "SubdivideBoundaryCB", QStringLiteral("Subdivide open edges"), true,
                     QStringLiteral("Subdivide boundary edges also."));
  SwapEdgesCB = HintedCheckBox(
      this, "SwapEdgesCB", QStringLiteral("Swap triangle edges after each subdivision"), true, {});
  layout->addWidget(SubdivideBoundaryCB);
  layout->addWidget(SwapEdgesCB);
  SelectionOptRG = SubdivideRadioGroup(this, "SelectionOptRG", QStringLiteral("Apply to:"),
                              {QStringLiteral("Whole mesh"),
                               QStringLiteral("Selected part only (current selection colour)")},
                              1);
  layout->addWidget(SelectionOptRG);
  // "Apply to:" chooses the part; this box stays hidden and nothing reads it.
  SelectionOnlyCB =
      HintedCheckBox(this, "SelectionOnlyCB",
                     QStringLiteral("&Selected part only (if something is selected)"), true, {});
  SelectionOnlyCB->hide();
  ApplyCancelRow(*this, *layout, OKBut, CancelBut, HelpContext);
}

int TMeshSubdivideOptFrm::ItemIndex(const QGroupBox* group)
{
  // The search also goes into nested widgets and lists siblings in creation order, so the index
  // matches the item list only for a group whose radio buttons are all its own. Given GB1, it
  // would count the "Computed over:" buttons too.
  const auto items = group->findChildren<QRadioButton*>();
  for (int i = 0; i < items.size(); ++i)
    if (items[i]->isChecked()) return i;
  // No button is checked, or the group has none.
  return -1;
}

int32_t TMeshSubdivideOptFrm::Percentile() const
{
  // Index 4 gives 10 * (4 + 1) = 50; with no current entry the index is -1 and the result 0.
  return 10 * (PercentCB->currentIndex() + 1);
}

/*
 * Holds what the property pages of the side panel have in common: finding the record to edit, the
 * name edit, the colour panel and the size text. Handlers look the record up when they run rather
 * than storing it, since the selection can change in between. An edit updates the record, marks
 * its link modified and then asks the window through links to refresh.
 */
#include "app/panels/property_page.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <array>
#include <cmath>

#include "app/commands/exchange/export_options.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "document/patient/rad_child.h"
#include "framework/text/format_settings.h"
#include "framework/widgets/color_choice.h"
#include "framework/widgets/color_dialog.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/qcolor_conversions.h"
#include "math/geometry/matrix_decompose.h"
#include "render/shapes2d/shape_canvas.h"

TPropertyPage::TPropertyPage(TOpenPatients& state, TPropertyPageLinks& links,
                             const bool& pageUpdating, QWidget* parent)
    : QWidget(parent), state(state), links(links), pageUpdating_(pageUpdating)
{}

TRadChild* TPropertyPage::EditedRecord() const
{
  if (pageUpdating_ || !state.CurrentPatient) return nullptr;
  TRadChild* record = state.CurrentPatient->SelectedChild;
  // The Shows test keeps a late signal of this page, such as a name edit losing focus, from
  // writing to a newly selected record of another kind.
  return record && Shows(*record) ? record : nullptr;
}

QString TPropertyPage::SizeText(const TRadChild& record)
{
  const TMatrixComponents pose = MatrixDecompose4x4D(record.theMatrix);
  const TClipAr& b = record.boundingCoords;
  std::array<double, 3> mm{};
  // A box from -5 to 5 with a scale of -2 spans 20 units; fabs keeps a mirrored side positive. The
  // result is then divided by UnitsPerMillimetre.
  for (size_t k = 0; k < 3; ++k)
    mm[k] = std::fabs((b[1][k] - b[0][k]) * pose.scale[k]) / UnitsPerMillimetre;
  return QString::fromStdString(Format("mm: %.1f x %.1f x %.1f", {mm[0], mm[1], mm[2]}));
}

QLineEdit* TPropertyPage::NameEdit(const char* objectName)
{
  auto* edit = Named(new QLineEdit(this), objectName);
  connect(edit, &QLineEdit::editingFinished, this, [this, edit] { RadAuxChildNameEdExit(edit); });
  return edit;
}

void TPropertyPage::RadAuxChildNameEdExit(QLineEdit* edit)
{
  TRadChild* record = EditedRecord();
  if (!record) return;
  const std::string name = edit->text().toStdString();
  // editingFinished also comes when the edit is merely left, so an unchanged name must not mark
  // the record modified.
  if (name == record->name) return;
  record->name = name;
  record->SetLinkDirty(true, d_ObjectModified, "");
  links.UpdateIconArea();
}

QToolButton* TPropertyPage::ColourPanel(const char* objectName)
{
  auto* panel = Named(new QToolButton(this), objectName);
  panel->setAutoRaise(false);
  panel->setMinimumSize(40, 20);
  panel->setToolTip(QStringLiteral("Colour"));
  ShowPanelColour(panel, tagRGBTRIPLE{});
  connect(panel, &QToolButton::clicked, this, [this, panel] { RadAuxChildColorPClick(panel); });
  return panel;
}

QHBoxLayout* TPropertyPage::NameAndColourRow(QLineEdit* nameEdit, QToolButton* colourPanel)
{
  auto* row = new QHBoxLayout;
  row->addWidget(nameEdit, 1);
  row->addWidget(colourPanel);
  return row;
}

void TPropertyPage::ShowPanelColour(QToolButton* panel, const tagRGBTRIPLE& colour)
{
  const QColor shown = ToQColor(colour);
  // The property is the value that PanelColour returns; the style sheet only paints it. Setting
  // both here keeps them in agreement.
  panel->setProperty("PanelColour", shown);
  panel->setStyleSheet(
      QStringLiteral("QToolButton { background-color: %1; border: 1px solid gray; }")
          .arg(shown.name()));
}

tagRGBTRIPLE TPropertyPage::PanelColour(const QToolButton* panel)
{
  return ToRgbTriple(panel->property("PanelColour").value<QColor>());
}

// The shared colour dialog carries transparency in its alpha; the record keeps the colour
// only, and a fully transparent choice is warned of at the panel.
void TPropertyPage::RadAuxChildColorPClick(QToolButton* panel)
{
  if (!SharedColorDialog || !state.CurrentPatient) return;
  const QColor chosen = ChooseSharedColor(panel, ToQColor(PanelColour(panel)));
  // An invalid colour means that none was chosen, so panel and record stay as they are.
  if (!chosen.isValid()) return;
  const tagRGBTRIPLE colour = ToRgbTriple(chosen);
  ShowPanelColour(panel, colour);
  TRadChild* record = state.CurrentPatient->SelectedChild;
  if (!record) return;
  record->SetColor(colour);
  record->SetLinkDirty(true, d_ObjectModified, "");
  links.UpdateIconArea();
  links.DrawDisplay();
}

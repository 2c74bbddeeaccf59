/*
 * Builds a modal dialog of three radio groups and turns the checked buttons into a source flag and
 * a bit mask. Each button's id in its group is the code it stands for, so Ask() reads the result
 * straight from checkedId(). The buttons live as long as the form, so a later Ask() opens with
 * them as they were last left.
 */
#include "ui/digitize/get_coords_tps_form.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "framework/program/services.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/help_key.h"

namespace {

constexpr int kGetCoordsTpsFormHelpContext = 145;

// The lists items and codes run in parallel, so codes needs an entry for each item. Codes must not
// be negative, because checkedId() reports -1 for a group with nothing checked.
QButtonGroup* RadioGroup(QWidget* form, QVBoxLayout* layout, const char* name,
                         const QString& caption, const QStringList& items, const QList<int>& codes,
                         int checkedCode)
{
  auto* box = Named(new QGroupBox(caption, form), name);
  auto* boxLayout = new QVBoxLayout(box);
  auto* group = new QButtonGroup(box);
  for (qsizetype i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(items[i], box);
    boxLayout->addWidget(button);
    group->addButton(button, codes[i]);
    button->setChecked(codes[i] == checkedCode);
  }
  layout->addWidget(box);
  return group;
}

}  // namespace

TGetCoordsTPSForm::TGetCoordsTPSForm(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("GetCoordsTPSForm"));
  setWindowTitle(QStringLiteral("Get Coordinates via Thin Plate Spline warping"));
  AddHelpKey(this, kGetCoordsTpsFormHelpContext);
  auto* layout = new QVBoxLayout(this);
  SourceRG = RadioGroup(this, layout, "SourceRG", QStringLiteral("Get coordinates from:"),
                        {QStringLiteral("Template"), QStringLiteral("Reference")}, {0, 1}, 0);
  const QStringList kinds{QStringLiteral("Points"), QStringLiteral("Curves"),
                          QStringLiteral("All")};
  FixedRG = RadioGroup(this, layout, "FixedRG", QStringLiteral("Base TPS on available:"), kinds,
                       {1, 2, 3}, 3);
  AffectRG = RadioGroup(this, layout, "AffectRG",
                        QStringLiteral("Compute coordinates for missing:"), kinds, {4, 8, 12}, 12);
  auto* buttons = new QDialogButtonBox(
      QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  buttons->button(QDialogButtonBox::Help)->setText(QStringLiteral("&Help"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(buttons, &QDialogButtonBox::helpRequested, this,
          [] { MainServices().ShowHelpTopic(kGetCoordsTpsFormHelpContext); });
  layout->addWidget(buttons);
}

bool TGetCoordsTPSForm::Ask(bool referenceOffered, bool& fromReference, uint8_t& mode)
{
  SourceRG->button(1)->parentWidget()->setEnabled(referenceOffered);
  // A Reference choice left from an earlier use would otherwise stay checked inside the disabled
  // box.
  if (!referenceOffered) SourceRG->button(0)->setChecked(true);
  if (exec() != QDialog::Accepted) return false;
  fromReference = referenceOffered && SourceRG->checkedId() == 1;
  // Anchor codes use bits 0 and 1, computed codes bits 2 and 3, so the sum cannot collide: Points
  // with Curves gives 1 + 8 = 9, All with All 3 + 12 = 15. max() turns the -1 of an empty group
  // into 0.
  mode =
      static_cast<uint8_t>(std::max(FixedRG->checkedId(), 0) + std::max(AffectRG->checkedId(), 0));
  return true;
}

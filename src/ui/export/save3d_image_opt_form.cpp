/*
 * Keeps two size edits in the proportions of defX by defY and hands the result back in userX and
 * userY. Showing the dialog refills both edits, leaving one edit recomputes the other, and done()
 * reads the final texts. The caller therefore sets defX and defY before showing the dialog and
 * reads the result after it closes.
 */
#include "ui/export/save3d_image_opt_form.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <optional>

#include "framework/program/services.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/help_key.h"

namespace {

// Gives nullopt for empty text or text that is no integer. Zero and negative numbers come through,
// so the callers test the sign themselves.
std::optional<int> Read(const QLineEdit* edit)
{
  bool ok = false;
  const int v = edit->text().toInt(&ok);
  return ok ? std::optional<int>(v) : std::nullopt;
}

// The product is formed in double, so large sizes do not overflow an int. For an 800 x 600 view
// and a typed width of 400, the height is 600 * 400 / 800 = 300.
QString Scaled(int32_t numerator, int v, int32_t denominator)
{
  return QString::number(std::nearbyint(double(numerator) * v / denominator), 'f', 0);
}

}  // namespace

TSave3DImageOptForm::TSave3DImageOptForm(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("Save3DImageOptForm"));
  setWindowTitle(QStringLiteral("Save Image Options"));
  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  auto* form = new QFormLayout;
  SizeXEd = new QLineEdit(this);
  SizeXEd->setObjectName(QStringLiteral("SizeXEd"));
  SizeYEd = new QLineEdit(this);
  SizeYEd->setObjectName(QStringLiteral("SizeYEd"));
  SetTag(SizeXEd, 1);
  SetTag(SizeYEd, 2);
  auto* label1 = Named(new QLabel(QStringLiteral("Width (pixels):"), this), "Label1");
  auto* label2 = Named(new QLabel(QStringLiteral("Height (pixels):"), this), "Label2");
  label1->setBuddy(SizeXEd);
  label2->setBuddy(SizeYEd);
  form->setLabelAlignment(Qt::AlignRight);
  form->addRow(label1, SizeXEd);
  form->addRow(label2, SizeYEd);
  layout->addLayout(form);
  TransparencyCB = new QCheckBox(QStringLiteral("Include transparency"), this);
  TransparencyCB->setObjectName(QStringLiteral("TransparencyCB"));
  layout->addWidget(TransparencyCB);
  AddOkCancelRow(this, layout, OKBut, CancelBut);
  HelpBut = Named(new QPushButton(QStringLiteral("&Help"), this), "HelpBut");
  layout->itemAt(layout->count() - 1)->layout()->addWidget(HelpBut);
  connect(HelpBut, &QPushButton::clicked, this, [] { MainServices().ShowHelpTopic(HelpContext); });
  AddHelpKey(this, HelpContext);
  connect(OKBut, &QPushButton::clicked, this, &QDialog::accept);
  connect(SizeXEd, &QLineEdit::editingFinished, this, [this] { SizeXEdExit(); });
  connect(SizeYEd, &QLineEdit::editingFinished, this, [this] { SizeYEdExit(); });
  // textEdited reports typing but not setText, so the proportional update of one edit does not
  // mark the other as typed in.
  connect(SizeXEd, &QLineEdit::textEdited, this, [this] { typing_ = SizeXEd; });
  connect(SizeYEd, &QLineEdit::textEdited, this, [this] { typing_ = SizeYEd; });
}

void TSave3DImageOptForm::showEvent(QShowEvent* event)
{
  SizeXEd->setText(QString::number(defX));
  SizeYEd->setText(QString::number(defY));
  TBaseForm::showEvent(event);
}

void TSave3DImageOptForm::SizeXEdExit()
{
  typing_ = nullptr;
  const auto x = Read(SizeXEd), y = Read(SizeYEd);
  // A positive width decides the height. Failing that, the width is worked out from the height,
  // and if neither edit holds a number both return to the view's size.
  if (x && *x > 0) {
    SizeYEd->setText(Scaled(defY, *x, defX));
  } else if (y) {
    SizeXEd->setText(Scaled(defX, *y, defY));
  } else {
    SizeXEd->setText(QString::number(defX));
    SizeYEd->setText(QString::number(defY));
  }
}

void TSave3DImageOptForm::SizeYEdExit()
{
  typing_ = nullptr;
  const auto x = Read(SizeXEd), y = Read(SizeYEd);
  if (y && *y > 0) {
    SizeXEd->setText(Scaled(defX, *y, defY));
  } else if (x) {
    SizeYEd->setText(Scaled(defY, *x, defX));
  } else {
    SizeXEd->setText(QString::number(defX));
    SizeYEd->setText(QString::number(defY));
  }
}

void TSave3DImageOptForm::done(int result)
{
  // The edit still being typed in is left first, so its proportional update runs.
  if (typing_ == SizeXEd) SizeXEdExit();
  if (typing_ == SizeYEd) SizeYEdExit();
  typing_ = nullptr;
  // Runs for OK and Cancel alike, so the caller has to look at the dialog's result before using
  // the sizes.
  userX = Read(SizeXEd).value_or(defX);
  userY = Read(SizeYEd).value_or(defY);
  TBaseForm::done(result);
}

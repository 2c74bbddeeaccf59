/*
 * Collects the frame count, pixel size and looping choice for a movie. The caller sets defX and
 * defY before showing the dialog; showEvent copies them into the edits and into userX and userY.
 * Those two then hold the last accepted size, which SizeEdExit updates when an edit is finished
 * and once more as the dialog closes.
 */
#include "stats/widgets/viewer/pca_movie_options.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "document/elements/value_text.h"
#include "framework/program/services.h"
#include "framework/text/format_settings.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/help_key.h"

namespace {

// value raised to the next multiple of m.
int32_t RaiseToMultiple(int32_t value, int32_t m)
{
  // 1366 with m = 4 leaves 2, so it becomes 1366 + 4 - 2 = 1368; 1368 stays as it is.
  return value % m == 0 ? value : value + m - value % m;
}

}  // namespace

TPCAMovieOptions::TPCAMovieOptions(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("PCAMovieOptions"));
  setWindowTitle(QStringLiteral("PCA Movie Options"));
  auto* top = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  NumFramesEdit = Named(new QLineEdit(this), "NumFramesEdit");
  DurationLbl = Named(new QLabel(this), "DurationLbl");
  SizeXEd = Named(new QLineEdit(this), "SizeXEd");
  SizeYEd = Named(new QLineEdit(this), "SizeYEd");
  AdjustMovieSize = Named(new QComboBox(this), "AdjustMovieSize");
  AdjustMovieSize->addItems({QStringLiteral("No adjustment"), QStringLiteral("Multiple of 2"),
                             QStringLiteral("Multiple of 4"), QStringLiteral("Multiple of 8"),
                             QStringLiteral("Multiple of 16")});
  // Index 2 is "Multiple of 4"; SizeEdExit uses the index as a power of two, so the entries must
  // keep their order.
  AdjustMovieSize->setCurrentIndex(2);
  grid->addWidget(new QLabel(QStringLiteral("Number of &Frames:"), this), 0, 0);
  grid->addWidget(NumFramesEdit, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Duration (25 frames / sec):"), this), 1, 0);
  grid->addWidget(DurationLbl, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("Width (pixels):"), this), 2, 0);
  grid->addWidget(SizeXEd, 2, 1);
  grid->addWidget(new QLabel(QStringLiteral("Height (pixels):"), this), 3, 0);
  grid->addWidget(SizeYEd, 3, 1);
  grid->addWidget(new QLabel(QStringLiteral("Adjust &size"), this), 4, 0);
  grid->addWidget(AdjustMovieSize, 4, 1);
  top->addLayout(grid);
  SkipLastFrame =
      Named(new QCheckBox(QStringLiteral("&Skip last frame (for looping)"), this), "SkipLastFrame");
  LoopCB = Named(new QCheckBox(QStringLiteral("Loop to first keyframe"), this), "LoopCB");
  LoopCB->hide();
  top->addWidget(SkipLastFrame);
  top->addWidget(LoopCB);
  AddOkCancelRow(this, top, OKBut, CancelBut);
  HelpBut = Named(new QPushButton(QStringLiteral("Help"), this), "HelpBut");
  // Relies on AddOkCancelRow having just added its button row as the last item of top, so nothing
  // may be added in between.
  static_cast<QBoxLayout*>(top->itemAt(top->count() - 1)->layout())->addWidget(HelpBut);

  connect(OKBut, &QPushButton::clicked, this, &QDialog::accept);
  connect(HelpBut, &QPushButton::clicked, this, [] { MainServices().ShowHelpTopic(HelpContext); });
  AddHelpKey(this, HelpContext);
  connect(NumFramesEdit, &QLineEdit::textChanged, this, [this] { NumFramesEditChange(); });
  connect(SizeXEd, &QLineEdit::editingFinished, this, [this] { SizeEdExit(); });
  connect(SizeYEd, &QLineEdit::editingFinished, this, [this] { SizeEdExit(); });
}

void TPCAMovieOptions::showEvent(QShowEvent* event)
{
  // Each show starts again from defX and defY, dropping sizes typed earlier.
  TBaseForm::showEvent(event);
  SizeXEd->setText(QString::number(defX));
  SizeYEd->setText(QString::number(defY));
  userX = defX;
  userY = defY;
  NumFramesEditChange();
}

void TPCAMovieOptions::NumFramesEditChange()
{
  int32_t frames = 0;
  if (!TryStrToInt(NumFramesEdit->text().toStdString(), frames)) {
    DurationLbl->clear();
    return;
  }
  // 110 frames at 25 per second show as 4.4; text that isn't a whole number leaves the label
  // blank.
  DurationLbl->setText(Q(FormatFloat("0.0", frames / 25.0, ValueFormatSettings)));
}

void TPCAMovieOptions::SizeEdExit()
{
  // Index 0 gives 1, which changes nothing, and index 4 gives 16. max() keeps an index of -1, no
  // choice, out of the shift.
  const int32_t m = 1 << std::max(0, AdjustMovieSize->currentIndex());
  int32_t v = 0;
  // Unreadable, zero or negative text leaves the last accepted width, which is written back into
  // the edit below.
  if (TryStrToInt(SizeXEd->text().toStdString(), v) && v > 0) userX = RaiseToMultiple(v, m);
  // Matters when the text was refused: the kept width may come from defX or from an earlier
  // adjustment and must still fit the present multiple.
  if (userX % m != 0) userX = RaiseToMultiple(userX, m);
  SizeXEd->setText(QString::number(userX));
  if (TryStrToInt(SizeYEd->text().toStdString(), v) && v > 0) userY = RaiseToMultiple(v, m);
  if (userY % m != 0) userY = RaiseToMultiple(userY, m);
  SizeYEd->setText(QString::number(userY));
}

// Runs for OK and Cancel alike. It also applies an adjustment chosen after the last size edit,
// since the combo box has no handler of its own.
void TPCAMovieOptions::done(int result)
{
  // The size an edit still holds is taken before the caller reads the results.
  SizeEdExit();
  TBaseForm::done(result);
}

/*
 * Asks for an element name and, optionally, a number of copies. The count can be typed or stepped
 * with CopiesUD; an event filter limits the typing and corrects the text when the focus leaves.
 * Each showing resets the copy settings but not the name, which the caller sets before opening the
 * dialog. The dialog creates nothing itself: after it closes, the caller reads the controls.
 */
#include "ui/editors/base/new_copy_dlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "framework/widgets/control_helpers.h"
#include "framework/widgets/help_key.h"
#include "ui/editors/base/copy_names.h"
#include "ui/editors/widgets/up_down.h"

namespace {

// The spinner's range and the correction on leaving the edit share these limits.
constexpr int kMinCopies = 1;
constexpr int kMaxCopies = 500;
constexpr int kNewCopyDlgHelpContext = 126;

}  // namespace

TNewCopyDlg::TNewCopyDlg(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("NewCopyDlg"));
  setWindowTitle(QStringLiteral("Input"));
  AddHelpKey(this, kNewCopyDlgHelpContext);

  Label1 = Named(new QLabel(QStringLiteral("Type a new &name:"), this), "Label1");
  InputEdit = Named(new QLineEdit(this), "InputEdit");
  // The pattern also accepts an empty text, so whoever opens the dialog has to refuse an empty
  // name.
  InputEdit->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^\"]*")), InputEdit));
  Label1->setBuddy(InputEdit);
  CopyCB =
      Named(new QCheckBox(QStringLiteral("Create a &copy of the current object:"), this), "CopyCB");
  Label2 = Named(new QLabel(QStringLiteral("Number of Copies:"), this), "Label2");
  NumOfCopiesEd = Named(new QLineEdit(QStringLiteral("1"), this), "NumOfCopiesEd");
  // The filter sees the edit's keys before the edit does and also learns when the focus leaves it.
  NumOfCopiesEd->installEventFilter(this);
  CopiesUD = Named(new TUpDown(this), "CopiesUD");
  CopiesUD->setRange(kMinCopies, kMaxCopies);
  CopiesUD->SetPosition(1);
  CopiesUD->Associate(NumOfCopiesEd);
  OKBtn = Named(new QPushButton(QStringLiteral("OK"), this), "OKBtn");
  OKBtn->setDefault(true);
  CancelBtn = Named(new QPushButton(QStringLiteral("Cancel"), this), "CancelBtn");
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

  auto* grid = new QGridLayout(this);
  grid->addWidget(Label1, 0, 0, 1, 3);
  grid->addWidget(InputEdit, 1, 0, 1, 3);
  grid->addWidget(CopyCB, 2, 0, 1, 3);
  grid->addWidget(Label2, 3, 0);
  auto* copies = new QHBoxLayout;
  copies->setSpacing(0);
  copies->addWidget(NumOfCopiesEd);
  copies->addWidget(CopiesUD);
  grid->addLayout(copies, 3, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  grid->addLayout(buttons, 4, 0, 1, 3);
}

// Runs on opening, before the user can type, and clears what the last use left in this shared
// dialog. The spinner and the edit are both set, so that they agree on 1.
void TNewCopyDlg::showEvent(QShowEvent* event)
{
  TBaseForm::showEvent(event);
  CopyCB->setChecked(false);
  CopiesUD->SetPosition(1);
  NumOfCopiesEd->setText(QStringLiteral("1"));
  InputEdit->setFocus();
}

bool TNewCopyDlg::eventFilter(QObject* watched, QEvent* event)
{
  if (watched == NumOfCopiesEd) {
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      const QString text = key->text();
      // Tab, Enter and similar keys carry no printable text, so they pass through and still move
      // the focus or close the dialog.
      const bool typed = !text.isEmpty() && text.at(0).isPrint();
      if (key->key() == Qt::Key_Backspace) return true;
      if (typed && (text.size() != 1 || text.at(0) < '0' || text.at(0) > '9')) return true;
    }
    // The event is corrected for but not swallowed; the edit still needs it to finish losing the
    // focus.
    if (event->type() == QEvent::FocusOut) NumOfCopiesEdExit();
  }
  return TBaseForm::eventFilter(watched, event);
}

// Brings the text and the spinner back into agreement. A number outside the range becomes 1 and
// not the nearest limit: 501 gives 1, as do 0 and an empty text.
void TNewCopyDlg::NumOfCopiesEdExit()
{
  int n = ParseCopiesCount(NumOfCopiesEd->text().toStdString()).value_or(kMinCopies);
  if (n < kMinCopies || n > kMaxCopies) n = kMinCopies;
  CopiesUD->SetPosition(n);
  NumOfCopiesEd->setText(QString::number(n));
}

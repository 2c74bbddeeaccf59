/*
 * Builds a modal message dialog from an icon, texts and buttons, and returns the modal result of
 * the button that ended it. The two public functions differ in where the buttons come from: a set
 * of flags looked up in a table, or a list from the caller. Both first check that widgets can be
 * shown, then construct the dialog, add the buttons, choose the default and run it. The dialog
 * lives on the stack, so it and its child widgets are gone when the function returns.
 */
#include "framework/widgets/task_message.h"

#include <QApplication>
#include <QCommandLinkButton>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "framework/translation/resource_string.h"
#include "framework/widgets/arrow_over_wait.h"

namespace {

const ResourceString SProductCaption{"task_message.SProductCaption", "Morvane 4"};

// Ties one flag to the button's object name, its caption with the access key, and the modal result
// it gives.
struct TCommonButton {
  TTaskDialogCommonButton bit;
  const char* name;
  const char* caption;
  int result;
};
// The table's order is the order of the buttons in the row, whatever order the caller combined the
// flags in.
const TCommonButton CommonButtons[] = {
    {tcbOk, "OK", "OK", mrOk},
    {tcbYes, "Yes", "&Yes", mrYes},
    {tcbNo, "No", "&No", mrNo},
    {tcbCancel, "Cancel", "Cancel", mrCancel},
    {tcbRetry, "Retry", "&Retry", mrRetry},
    {tcbClose, "Close", "&Close", mrClose},
};

// The shield of a command that needs raised rights, for styles that have none.
QIcon DrawnShield()
{
  QPixmap picture(32, 32);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath shield;
  shield.moveTo(16, 2);
  shield.lineTo(29, 6);
  shield.cubicTo(29, 19, 24, 26, 16, 30);
  shield.cubicTo(8, 26, 3, 19, 3, 6);
  shield.closeSubpath();
  painter.setPen(QPen(QColor(40, 40, 40), 1.5));
  painter.setBrush(QColor(70, 110, 160));
  painter.drawPath(shield);
  return QIcon(picture);
}

// Gives a null icon for tdiNone, which callers test to leave out the icon label altogether.
QIcon IconOf(TTaskDialogIcon icon, const QStyle* style)
{
  switch (icon) {
    case tdiWarning: return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case tdiError: return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case tdiInformation: return style->standardIcon(QStyle::SP_MessageBoxInformation);
    case tdiShield: {
      const QIcon own = style->standardIcon(QStyle::SP_VistaShield);
      // Not every style has a shield, so a null standard icon is replaced by the drawn one.
      return own.isNull() ? DrawnShield() : own;
    }
    case tdiNone: break;
  }
  return {};
}

// The dialog: icon and main instruction, the text, command links or a row of buttons,
// and a footer. Each button ends the dialog with its modal result.
class TTaskDialog : public QDialog {
public:
  TTaskDialog(QWidget* owner, const QString& title, const QString& text, TTaskDialogIcon icon)
      : QDialog(owner)
  {
    setObjectName(QStringLiteral("TaskDialog"));
    setWindowTitle(QString::fromStdString(SProductCaption.str()));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    const QIcon mainIcon = IconOf(icon, style());
    if (!mainIcon.isNull()) {
      auto* iconLabel = new QLabel(this);
      iconLabel->setObjectName(QStringLiteral("MainIcon"));
      iconLabel->setPixmap(mainIcon.pixmap(32, 32));
      top->addWidget(iconLabel, 0, Qt::AlignTop);
    }
    auto* texts = new QVBoxLayout;
    auto* instruction = new QLabel(title, this);
    instruction->setObjectName(QStringLiteral("MainInstruction"));
    QFont big = instruction->font();
    big.setPointSizeF(big.pointSizeF() * 1.25);
    instruction->setFont(big);
    // Plain text keeps Qt from reading a message as rich text, so a file name or error with angle
    // brackets appears as written.
    instruction->setTextFormat(Qt::PlainText);
    instruction->setWordWrap(true);
    texts->addWidget(instruction);
    if (!text.isEmpty()) {
      auto* content = new QLabel(text, this);
      content->setObjectName(QStringLiteral("Content"));
      content->setTextFormat(Qt::PlainText);
      content->setWordWrap(true);
      texts->addWidget(content);
    }
    top->addLayout(texts, 1);
    layout->addLayout(top);
    // Both button areas are placed now, still empty, so command links come above the button row
    // whatever AddButton is called with later.
    links_ = new QVBoxLayout;
    layout->addLayout(links_);
    row_ = new QHBoxLayout;
    // The stretch takes up the spare width and pushes the buttons added after it to the right.
    row_->addStretch(1);
    layout->addLayout(row_);
  }

  // Adds one button to the links or to the row and connects it to end the dialog. The hint becomes
  // the description of a command link, but a tool tip on an ordinary button.
  QAbstractButton* AddButton(const QString& name, const QString& caption, const QString& hint,
                             int result, bool commandLink)
  {
    QAbstractButton* button;
    if (commandLink) {
      button = new QCommandLinkButton(caption, hint, this);
      links_->addWidget(button);
    } else {
      button = new QPushButton(caption, this);
      if (!hint.isEmpty()) button->setToolTip(hint);
      row_->addWidget(button);
    }
    button->setObjectName(name);
    // The result is captured by value because the click comes long after this call has returned;
    // done() then makes exec() return it.
    connect(button, &QAbstractButton::clicked, this, [this, result] { done(result); });
    // Remembered for reject(): a button with this result is what allows the dialog to be dismissed
    // without a click.
    if (result == mrCancel) cancellable_ = true;
    return button;
  }

  void SetFooter(const QString& footer, TTaskDialogIcon icon)
  {
    auto* row = new QHBoxLayout;
    const QIcon footerIcon = IconOf(icon, style());
    if (!footerIcon.isNull()) {
      auto* iconLabel = new QLabel(this);
      iconLabel->setPixmap(footerIcon.pixmap(16, 16));
      row->addWidget(iconLabel, 0, Qt::AlignTop);
    }
    auto* label = new QLabel(footer, this);
    label->setObjectName(QStringLiteral("Footer"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    row->addWidget(label, 1);
    // Appended to the outer layout, which puts the footer below both button areas.
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
  }

  // Qt calls this for Escape and for closing the window. Without a cancel button it does nothing
  // and the dialog stays open, so the caller gets mrCancel only if it offered that choice.
  void reject() override
  {
    if (cancellable_) done(mrCancel);
  }

  // Runs the box modally; a wait cursor of the work that shows it is not left over the box.
  int Run()
  {
    // Has to live until exec() returns, so it is a named local and not a temporary.
    const TArrowOverWait arrow;
    return exec();
  }

private:
  QVBoxLayout* links_;
  QHBoxLayout* row_;
  bool cancellable_ = false;
};

// False when there is no application object, or one that is not a QApplication, as in a console
// program; widgets cannot be created then.
bool CanShowDialogs()
{
  return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

void MakeDefault(QAbstractButton* button)
{
  // QCommandLinkButton derives from QPushButton, so the cast succeeds for both kinds of button
  // that AddButton makes.
  if (auto* push = qobject_cast<QPushButton*>(button)) {
    push->setDefault(true);
    push->setAutoDefault(true);
  }
  button->setFocus();
}

}  // namespace

int ShowTaskMessage(QWidget* owner, const QString& title, const QString& text, TTaskDialogIcon icon,
                    TTaskDialogCommonButtons buttons, TTaskDialogCommonButton defaultButton)
{
  // Without widgets the message is not shown, and the caller gets the same answer as from a Close
  // button.
  if (!CanShowDialogs()) return mrClose;
  TTaskDialog dialog(owner, title, text, icon);
  // An empty set would leave a dialog with no button to end it, so it gets OK.
  if (buttons == 0) buttons = tcbOk;
  for (const TCommonButton& common : CommonButtons) {
    // With tcbYes and tcbNo set, only those two rows of the table pass, and Yes is added first.
    if (!(buttons & common.bit)) continue;
    QAbstractButton* button = dialog.AddButton(
        QLatin1String(common.name), QLatin1String(common.caption), QString(), common.result, false);
    // A default that is not among the requested buttons matches nothing here, and no button is
    // singled out.
    if (common.bit == defaultButton) MakeDefault(button);
  }
  return dialog.Run();
}

int ShowTaskMessageButtons(QWidget* owner, const QString& title, const QString& text,
                           TTaskDialogIcon icon, const std::vector<TTaskButton>& buttons,
                           const QString& footer, TTaskDialogIcon footerIcon, bool useCommandLinks,
                           int defaultButton)
{
  if (!CanShowDialogs()) return mrClose;
  TTaskDialog dialog(owner, title, text, icon);
  for (size_t k = 0; k < buttons.size(); ++k) {
    const TTaskButton& b = buttons[k];
    // Object names follow the position in the list: the first button is Button0, the second
    // Button1.
    QAbstractButton* button = dialog.AddButton(QStringLiteral("Button%1").arg(k), b.caption, b.hint,
                                               b.modalResult, useCommandLinks);
    // The default is matched by modal result, not by position; if several buttons share it, the
    // last one ends up with the focus.
    if (b.modalResult == defaultButton) MakeDefault(button);
  }
  if (!footer.isEmpty()) dialog.SetFooter(footer, footerIcon);
  return dialog.Run();
}

/*
 * Gives the line edits of the property dialogs their shared input rules and runs the preview of
 * default values. A refused character is met twice: an event filter swallows the typed key and can
 * show a tip, and a validator covers pasted text. LimitTyping stores its limit on the edit as a
 * dynamic property, which SetLimitedText reads back, so the limit has to be set first to count.
 * The preview steps through Enter, Leave and Click on one flag, previewing_.
 */
#include "app/panels/prop_edits.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVariant>
#include <algorithm>
#include <cmath>

#include "framework/text/date_text.h"
#include "framework/text/date_time.h"
#include "framework/translation/resource_string.h"
#include "framework/widgets/balloon_tip.h"

namespace {

const ResourceString SCharNotValid{"prop_edits.SCharNotValid", "Character not valid"};
const ResourceString SCharsNotAllowed{"prop_edits.SCharsNotAllowed",
                                      "These characters are not allowed here:\r\n    %s"};
const ResourceString SIncorrectDate{"prop_edits.SIncorrectDate", "Incorrect date format"};
const ResourceString STodayShouldBe{"prop_edits.STodayShouldBe",
                                    "For example: today should be: %s"};
const ResourceString SEntryNotValid{"prop_edits.SEntryNotValid", "Entry is not valid"};
const ResourceString SMagnRange{"prop_edits.SMagnRange", "Magnification must range from %d to %d"};

// The design length limit of an edit, kept while a longer text widens it.
constexpr const char* kTypingLimit = "typingLimit";

QString TipText(const std::string& text)
{
  return QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Drops typed keys holding one of the characters; shows the tip when one is given.
class TCharFilter : public QObject {
public:
  TCharFilter(QLineEdit* edit, QString refused, QString tipTitle, QString tipText)
      : QObject(edit),
        edit_(edit),
        refused_(std::move(refused)),
        tipTitle_(std::move(tipTitle)),
        tipText_(std::move(tipText))
  {}

protected:
  bool eventFilter(QObject*, QEvent* event) override
  {
    if (event->type() != QEvent::KeyPress) return false;
    const QString text = static_cast<QKeyEvent*>(event)->text();
    // Keys without text, such as the arrows, skip the loop and reach the edit. One refused
    // character drops the whole key press.
    for (const QChar c : text)
      if (refused_.contains(c)) {
        if (!tipTitle_.isEmpty() && BalloonTip) BalloonTip->Show(edit_, 0, tipTitle_, tipText_);
        return true;
      }
    return false;
  }

private:
  QLineEdit* edit_;
  QString refused_;
  QString tipTitle_;
  QString tipText_;
};

void Filter(QLineEdit* edit, const QString& refused, const QString& tipTitle,
            const QString& tipText)
{
  edit->installEventFilter(new TCharFilter(edit, refused, tipTitle, tipText));
  // Escaping keeps a refused character such as ] or ^ from changing the character class. The
  // validator matches the whole text, and the star lets an empty edit pass.
  const QString pattern = QStringLiteral("[^%1]*").arg(QRegularExpression::escape(refused));
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
}

}  // namespace

TPropertyDialog::TPropertyDialog(QWidget* owner) : TBaseForm(owner)
{
  CloseBalloonTipWithWindow(this);
}

void RefuseQuoteAndComma(QLineEdit* edit, const QString& tipTitle, const QString& tipText)
{
  Filter(edit, QStringLiteral("\","), tipTitle, tipText);
}

void RefuseQuoteAndComma(QLineEdit* edit)
{
  RefuseQuoteAndComma(edit, QString::fromStdString(SCharNotValid.str()),
                      TipText(Format(SCharsNotAllowed.str(), {", \""})));
}

void LimitTyping(QLineEdit* edit, int length)
{
  edit->setProperty(kTypingLimit, length);
  edit->setMaxLength(length);
}

void SetLimitedText(QLineEdit* edit, const QString& text)
{
  const QVariant limit = edit->property(kTypingLimit);
  // The maximum is worked out afresh from the stored limit: with a limit of 20, a text of 30
  // raises it to 30 and a following text of 5 brings it back to 20. This must precede setText,
  // which would cut the text at the old maximum.
  if (limit.isValid()) edit->setMaxLength(std::max(limit.toInt(), static_cast<int>(text.size())));
  edit->setText(text);
}

void DropQuote(QLineEdit* edit)
{
  Filter(edit, QStringLiteral("\""), QString(), QString());
}

QString UserShortDate(TDateTime date)
{
  return QString::fromStdString(UserShortDateText(date));
}

void ShowDateFormatTip(QLineEdit* edit)
{
  if (!BalloonTip) return;
  BalloonTip->Show(edit, 0, QString::fromStdString(SIncorrectDate.str()),
                   TipText(Format(STodayShouldBe.str(), {UserShortDate(Date()).toStdString()})));
}

bool ReadMagnification(QLineEdit* edit, double& magnification)
{
  double value = 0;
  // Both ends of the range are accepted, and isfinite turns away infinities and NaN. The output is
  // written only on success, so the caller's value survives a refusal.
  if (TryStrToFloat(edit->text().toStdString(), value, DefaultLocaleFormatSettings()) &&
      std::isfinite(value) && value >= -kMagnificationLimit && value <= kMagnificationLimit) {
    magnification = value;
    return true;
  }
  const int limit = static_cast<int>(kMagnificationLimit);
  if (BalloonTip)
    BalloonTip->Show(edit, 0, QString::fromStdString(SEntryNotValid.str()),
                     TipText(Format(SMagnRange.str(), {-limit, limit})));
  return false;
}

QString MagnificationText(double magnification)
{
  return QString::fromStdString(FormatFloat("0.##", magnification, DefaultLocaleFormatSettings()));
}

// The button owns this object as its QObject parent. When female is given, male and defaultFemale
// must be given too, since Enter and Leave use them without a test.
TDefaultsPreview::TDefaultsPreview(QWidget* button, std::vector<TField> fields,
                                   QRadioButton* female, QRadioButton* male,
                                   std::function<bool()> defaultFemale)
    : QObject(button),
      button_(button),
      fields_(std::move(fields)),
      female_(female),
      male_(male),
      defaultFemale_(std::move(defaultFemale))
{
  button->installEventFilter(this);
  if (auto* push = qobject_cast<QPushButton*>(button))
    connect(push, &QPushButton::clicked, this, &TDefaultsPreview::Click);
}

bool TDefaultsPreview::eventFilter(QObject*, QEvent* event)
{
  if (event->type() == QEvent::Enter) Enter();
  if (event->type() == QEvent::Leave) Leave();
  // False lets the button handle the event as well.
  return false;
}

void TDefaultsPreview::Enter()
{
  // A second Enter during a preview would save the defaults as if they were the user's texts, so
  // it is ignored.
  if (previewing_ || !button_->isEnabled()) return;
  previewing_ = true;
  saved_.clear();
  for (const TField& field : fields_) {
    saved_.push_back(field.edit->text());
    SetLimitedText(field.edit, field.defaultText());
  }
  if (female_) {
    savedFemale_ = female_->isChecked();
    (defaultFemale_() ? female_ : male_)->setChecked(true);
  }
  SetBold(true);
}

void TDefaultsPreview::Leave()
{
  if (!previewing_) return;
  previewing_ = false;
  // saved_ runs parallel to fields_, in the order Enter filled it.
  for (size_t i = 0; i < fields_.size(); ++i) SetLimitedText(fields_[i].edit, saved_[i]);
  if (female_) (savedFemale_ ? female_ : male_)->setChecked(true);
  SetBold(false);
}

void TDefaultsPreview::Click()
{
  // A click from the keyboard can come without the pointer on the button, so the defaults are put
  // in first. Clearing previewing_ then makes the next Leave do nothing: with "5" typed and a
  // default of "100", the edit keeps "100".
  if (!previewing_) Enter();
  previewing_ = false;
  SetBold(false);
  if (onDefaultsKept) onDefaultsKept();
}

void TDefaultsPreview::SetBold(bool bold)
{
  for (const TField& field : fields_) {
    QFont font = field.edit->font();
    font.setBold(bold);
    field.edit->setFont(font);
  }
}

#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

#include "framework/text/format_settings.h"
#include "framework/widgets/base_form.h"
#include "framework/widgets/control_helpers.h"

class QLineEdit;
class QRadioButton;
class QWidget;

// Field behaviour the patient, dataset and template property dialogs share.

// A property dialog: the balloon tip of a refused entry closes when the application is
// activated or deactivated and when the window moves or changes size.
class TPropertyDialog : public TBaseForm {
public:
  explicit TPropertyDialog(QWidget* owner);
};

// A typed double quote or comma is dropped and a balloon tip at the edit says why
// (title and text given); pasted text holding either is refused as well.
void RefuseQuoteAndComma(QLineEdit* edit, const QString& tipTitle, const QString& tipText);
// The balloon texts of the property dialogs for a refused character.
void RefuseQuoteAndComma(QLineEdit* edit);
// A typed or pasted double quote is dropped silently (magnification fields).
void DropQuote(QLineEdit* edit);

// Limits what can be typed into the edit to length characters.
void LimitTyping(QLineEdit* edit, int length);
// Puts text into an edit limited by LimitTyping: a longer text (read from a file or the
// settings) is shown whole rather than cut at the limit, and typing cannot lengthen it.
void SetLimitedText(QLineEdit* edit, const QString& text);

// A date as the user's short date.
QString UserShortDate(TDateTime date);
// "Incorrect date format" at the edit, with today's date as the example.
void ShowDateFormatTip(QLineEdit* edit);
// Magnification in percent typed in the user's locale, accepted from -1000 to 1000;
// otherwise the balloon "Entry is not valid" at the edit and false.
bool ReadMagnification(QLineEdit* edit, double& magnification);
// The magnification limits of every property field.
constexpr double kMagnificationLimit = 1000;
// A magnification as shown: at most two decimals, no trailing zeros, user's locale.
QString MagnificationText(double magnification);

// The defaults preview of a "Defaults" button: moving the pointer onto it saves the
// edits' texts (and the sex) and shows the defaults in bold; moving off restores them;
// a click keeps the defaults. A disabled button previews nothing.
class TDefaultsPreview : public QObject {
public:
  struct TField {
    QLineEdit* edit;
    std::function<QString()> defaultText;
  };
  TDefaultsPreview(QWidget* button, std::vector<TField> fields, QRadioButton* female = nullptr,
                   QRadioButton* male = nullptr, std::function<bool()> defaultFemale = {});
  void Enter();
  void Leave();
  void Click();
  // Called after a click made the defaults stay.
  std::function<void()> onDefaultsKept;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void SetBold(bool bold);
  QWidget* button_;
  std::vector<TField> fields_;
  std::vector<QString> saved_;
  QRadioButton* female_;
  QRadioButton* male_;
  std::function<bool()> defaultFemale_;
  bool savedFemale_ = true;
  bool previewing_ = false;
};

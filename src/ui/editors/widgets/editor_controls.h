#pragma once

#include <QString>
#include <optional>
#include <string>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class TXRayElement;

// Small pieces the element editors share: number edits that turn red on bad input,
// numbers in the user's regional format, the edge-transition combo and the one-line memo.

// The window colours for a valid entry; red (with white text when asked) otherwise.
void MarkEditValid(QLineEdit* edit, bool valid, bool whiteTextWhenInvalid = false);

// A real or an integer in the user's regional format (blanks around allowed); none when
// the text is no number.
std::optional<double> ParseLocalReal(const QString& text);
std::optional<int> ParseLocalInt(const QString& text);
// A number with at most `decimals` decimals in the user's format, trailing zeros dropped,
// no thousands separator and no "-0" ("0.##" for two).
QString FormatTrimmed(double value, int decimals);
QString FormatHundredths(double value);

// Fills the combo with "White to Black", "Any" and "Black to White", each drawn after a
// swatch of its transition.
void MakeTransitionCombo(QComboBox* combo);

// A description memo: Enter types no line break; the text joined without separators.
void MakeSingleParagraphMemo(QPlainTextEdit* memo);
std::string MemoText(const QPlainTextEdit* memo);

// Puts `first` ("<none>", "<Digitizer>") before the combo's names and selects the name of
// `selected`, or `first` when there is none or its name is not listed.
void InsertFirstAndSelect(QComboBox* combo, const QString& first, const TXRayElement* selected);

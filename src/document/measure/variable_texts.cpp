/*
 * Turns a measurement's value into the texts and the colour the user sees, and compares it with
 * the norm for the patient's sex and age. The value texts, the deviation and the colour run
 * calcValue and then read Fvalid and FStrValue. The norm lookup, the expansion of the surrounding
 * texts and the hint do not calculate; they use what the last calculation left, so the value has
 * to be calculated for the same aXR before them.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "document/elements/value_text.h"
#include "document/measure/variable.h"
#include "document/measure/variable_kinds.h"
#include "document/patient/display_defaults.h"
#include "document/patient/patient.h"
#include "document/patient/rad_child.h"
#include "framework/translation/resource_string.h"

namespace {

const ResourceString SHintZ{"variable_texts.SHintZ", "   z: %s"};
const ResourceString SHintNorm{"variable_texts.SHintNorm", "   (Mean: %s \xC2\xB1 %s)"};
const ResourceString SHintName{"variable_texts.SHintName", "Name: %s"};
const ResourceString SHintType{"variable_texts.SHintType", "Type: %s"};
const ResourceString SHintReference{"variable_texts.SHintReference", "[R]"};

constexpr const char* kCrLf = "\r\n";
// Has 31 characters, with the mean's '|' at position 16 and a mark every five, so the ends stand
// for three standard deviations. The 5, 16 and 31 in DeviationBar depend on this layout.
constexpr const char* kBar = ".    :    :    |    :    :    .";

TQXPatient* PatientOf(TElementHost* aXR, TRadChild*& rec)
{
  rec = dynamic_cast<TRadChild*>(aXR);
  return rec ? rec->parent : nullptr;
}

// The first norm of the patient's sex whose age range holds the record's age.
const TNormalValue* MatchingNorm(const TXRVariable& v, TElementHost* aXR)
{
  TRadChild* rec;
  const TQXPatient* patient = PatientOf(aXR, rec);
  if (!patient) return nullptr;
  const double age = (rec->DateTaken - patient->DateOfBirth) / 365.2425;
  // The end age is excluded: with ranges 12 to 14 and 14 to 16, age 14 takes the second. Where
  // ranges overlap, list order decides.
  for (const auto& n : patient->Sex ? v.femaleNormals : v.maleNormals)
    if (n->StartAge <= age && age < n->EndAge) return n.get();
  return nullptr;
}

// The deviation bar with "X" at the value's place: the mean at position 16, one
// standard deviation every five characters, clamped to the ends. Empty for a value
// that is not a number.
std::string DeviationBar(double value, const TNormalValue& nv)
{
  // Mean 80, deviation 4 and value 88 give 2 * 5 + 16 = 26, so index 25 gets the X; value 100
  // gives 41 and is clamped to 31. NaN has to leave before the cast to an index.
  const double at = (value - nv.Mean) / nv.StDev * 5 + 16;
  if (std::isnan(at)) return "";
  const double pos = std::nearbyint(std::clamp(at, 1.0, 31.0));
  std::string bar = kBar;
  bar[static_cast<size_t>(pos) - 1] = 'X';
  return bar;
}

// Replaces the first occurrence of key, keeping at most 255 characters after it.
void ReplaceFirst(std::string& t, const std::string& key, const std::string& replacement)
{
  const size_t at = t.find(key);
  if (at == std::string::npos) return;
  t = t.substr(0, at) + replacement + t.substr(at + key.size(), 255);
}

std::string Format1(const ResourceString& format, const std::string& arg)
{
  return Format(format.str(), {arg}, ValueFormatSettings);
}

}  // namespace

// These values stay texts even when they look like numbers; formatting an ID such as 0012 as a
// number would lose its zeros.
bool IsTextKind(TVarKind kind)
{
  switch (kind) {
    case vk_Patient_ID:
    case vk_Patient_Name:
    case vk_Patient_Age_text:
    case vk_Comments:
    case vk_R_Patient_ID:
    case vk_R_Patient_Name:
    case vk_R_Patient_Age_text:
    case vk_R_Comments: return true;
    default: return false;
  }
}

const TNormalValue* TXRVariable::normalValue(TElementHost* aXR)
{
  return Fvalid ? MatchingNorm(*this, aXR) : nullptr;
}

// Gives whole deviations from -3 to 3, or 4 when there is no usable value or norm.
int TXRVariable::zDeviate(TElementHost* aXR)
{
  calcValue(aXR);
  double value;
  if (!Fvalid || !TryTextToValue(FStrValue, value)) return 4;
  const TNormalValue* nv = MatchingNorm(*this, aXR);
  if (!nv || nv->StDev == 0) return 4;
  // Truncates toward zero: with mean 80 and deviation 4, 86 gives 1.5 and so 1, and 60 gives -5,
  // held to -3. The negated test below also catches NaN.
  const double z = std::trunc((value - nv->Mean) / nv->StDev);
  if (!(std::fabs(z) <= std::numeric_limits<int32_t>::max())) return 4;
  return static_cast<int>(std::clamp(z, -3.0, 3.0));
}

std::string TXRVariable::zDeviateFloatStr(TElementHost* aXR)
{
  calcValue(aXR);
  double value;
  if (!Fvalid || !TryTextToValue(FStrValue, value)) return "";
  const TNormalValue* nv = MatchingNorm(*this, aXR);
  return nv ? ValueToText((value - nv->Mean) / nv->StDev) : "";
}

// The flag picks the text before or after the value. The first @m, @g, @s and @z become mean, bar,
// standard deviation and deviation score; without a norm they are removed.
std::string TXRVariable::expandText(bool flag, TElementHost* aXR)
{
  std::string t = flag ? textBefore : textAfter;
  if (t.find('@') == std::string::npos) return t;
  const TNormalValue* nv = normalValue(aXR);
  double value = 0;
  const bool numeric = Fvalid && TryTextToValue(FStrValue, value);
  auto fmt = [&](const std::string& picture, double x) {
    return FormatFloat(picture, x, ValueFormatSettings);
  };
  ReplaceFirst(t, "@m", nv ? fmt(numFormat, nv->Mean) : "");
  ReplaceFirst(t, "@g", nv && nv->StDev != 0 && numeric ? DeviationBar(value, *nv) : "");
  ReplaceFirst(t, "@s", nv ? fmt(numFormat + "#", nv->StDev) : "");
  ReplaceFirst(t, "@z", nv && numeric ? fmt("0.##", (value - nv->Mean) / nv->StDev) : "");
  return t;
}

std::string TXRVariable::TextPlain(TElementHost* aXR, int aformat)
{
  calcValue(aXR);
  if (!Fvalid) return InvalidValueText;
  double x;
  if (IsTextKind(GetVarKind()) || !TryTextToValue(FStrValue, x)) return FStrValue;
  if (aformat == -2) return ValueToText(x);
  if (aformat == -1) return FormatFloat(numFormat, x, ValueFormatSettings);
  return FStrValue;
}

// Empty unless bit 4 of displayMode is set. A negative aformat returns the bare value; otherwise
// its bits choose the columns of a tabbed line: 2 adds the bar, 1 adds mean and standard
// deviation, 3 both.
std::string TXRVariable::Text(TElementHost* aXR, int aformat)
{
  if ((displayMode & 4) == 0) return "";
  calcValue(aXR);
  std::string v = Fvalid ? FStrValue : InvalidValueText;
  double x;
  if (Fvalid && !IsTextKind(GetVarKind()) && TryTextToValue(FStrValue, x)) {
    if (aformat == -2)
      v = ValueToText(x);
    else if (aformat == -1)
      v = FormatFloat(numFormat, x, ValueFormatSettings);
    else
      v = expandText(true, aXR) + FormatFloat(numFormat, x, ValueFormatSettings) +
          expandText(false, aXR);
  }
  if (aformat < 0) return v;
  if (GetVarKind() == vk_Label) return v;

  const TNormalValue* nv = normalValue(aXR);
  std::string line = name + ":";
  if (aformat & 2) {
    // The tab goes in even when there is no bar, so the value stays in the same column.
    line += '\t';
    double value;
    if (nv && nv->StDev != 0 && TryTextToValue(FStrValue, value)) line += DeviationBar(value, *nv);
  }
  line += '\t' + v;
  if ((aformat & 1) && nv)
    line += '\t' + FormatFloat(numFormat, nv->Mean, ValueFormatSettings) + '\t' +
            FormatFloat(numFormat, nv->StDev, ValueFormatSettings);
  // One asterisk per whole deviation: -2 gives "-**". The 4 for no result counts as 0, or it would
  // print four asterisks.
  int z = zDeviate(aXR);
  if (z == 4) z = 0;
  if (z != 0)
    line +=
        '\t' + std::string(z < 0 ? "-" : "") + std::string(static_cast<size_t>(std::abs(z)), '*');
  return line;
}

uint32_t TXRVariable::TextDrawColor(TElementHost* aXR)
{
  // Adding 3 turns -3..3 into 0..6 and the 4 for no result into 7, so a scheme needs eight
  // colours; at() throws if one is missing.
  return DeviationColors.at(static_cast<size_t>(DeviationColorScheme))
      .at(static_cast<size_t>(zDeviate(aXR) + 3));
}

std::string TXRVariable::HintText(TElementHost* aXR)
{
  std::string refs;
  for (int i = 0; i < NumberOfPoints(); ++i) {
    const TXRayElement* e = points.at(static_cast<size_t>(i));
    if (!e) continue;
    if (!refs.empty()) refs += kCrLf;
    refs += "   " + ElementListName(e->ElementType()) + ": ";
    if (pointFlags.at(static_cast<size_t>(i)) != 0) refs += SHintReference.str() + " ";
    refs += e->name;
  }
  if (!refs.empty()) refs = kCrLf + refs;

  std::string norm;
  if (const TNormalValue* nv = normalValue(aXR)) {
    norm = kCrLf;
    double value;
    if (Fvalid && nv->StDev != 0 && TryTextToValue(FStrValue, value))
      norm += Format1(SHintZ,
                      FormatFloat("0.##", (value - nv->Mean) / nv->StDev, ValueFormatSettings)) +
              kCrLf;
    norm += Format(SHintNorm.str(),
                   {FormatFloat(numFormat, nv->Mean, ValueFormatSettings),
                    FormatFloat(numFormat, nv->StDev, ValueFormatSettings)},
                   ValueFormatSettings);
  }

  std::string parameter;
  std::string caption = GetLabel();
  // Drops the '&' markers, so a caption "&PC:" reads "PC:".
  std::erase(caption, '&');
  if (!caption.empty()) parameter = std::string(kCrLf) + "   " + caption + " " + ValueToText(aux1);

  std::string hint = Format1(SHintName, name) + norm + kCrLf +
                     Format1(SHintType, GetUserKindStr()) + parameter + refs;
  // The closing '|' has to be the sole one, so those inside the assembled text are replaced first.
  std::replace(hint.begin(), hint.end(), '|', '\\');
  return hint + "|";
}

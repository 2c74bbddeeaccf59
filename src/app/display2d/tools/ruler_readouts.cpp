/*
 * Turns lengths, angles and positions measured on the display into the texts shown beside them,
 * and works out where a ruler label goes and which life size a measurement suggests. The functions
 * keep no state: lengths in data units are divided by DataUnitsPerMM on the way into a text, and
 * the caller supplies the number format. The translatable words are looked up through str() each
 * time a text is built.
 */
#include "app/display2d/tools/ruler_readouts.h"

#include <cmath>

#include "document/elements/value_text.h"
#include "framework/translation/resource_string.h"
#include "math/geometry/angles.h"

namespace {

const ResourceString SMM{"ruler_readouts.SMM", "mm"};
const ResourceString SAngle{"ruler_readouts.SAngle", "angle"};
const ResourceString SSupplemental{"ruler_readouts.SSupplemental", "supplemental"};
const ResourceString SDegree{"ruler_readouts.SDegree", "\u00b0"};
// The three numbers are filled in by position, so a translation has to keep three placeholders in
// the order dx, dy, distance.
const ResourceString SDistance{"ruler_readouts.SDistance", "dx: %.3f dy: %.3f dist: %.3f (mm)"};
const ResourceString SX{"ruler_readouts.SX", "x"};
const ResourceString SY{"ruler_readouts.SY", "y"};

}  // namespace

const TFormatSettings& UserFormat()
{
  return ValueFormatSettings;
}

std::string RulerLabel(double length, bool magnify, double offsetMM, const TFormatSettings& fs)
{
  std::string text = FormatFloat("0.00", length / DataUnitsPerMM, fs) + " " + SMM.str();
  if (!magnify) return text;
  // A length of 523 with no offset gives 10 * (5 * trunc(10.46)) = 500, so the label reads "52.30
  // mm (/50.0 = 4.6%)". A length of 40 is cut to 0 and keeps the plain text, which also avoids
  // dividing by 0. The offset enters unrounded here, whereas ProposedLifeSize rounds its sum.
  const double nominal = DataUnitsPerMM * (5 * std::trunc(length / DataUnitsPerMM / 5) + offsetMM);
  if (nominal > 0)
    text += Format(" (/%.1f = %.1f%%)",
                   {nominal / DataUnitsPerMM, (length - nominal) / nominal * 100}, fs);
  return text;
}

std::string DistanceReadout(double dx, double dy, const TFormatSettings& fs)
{
  return Format(SDistance.str(),
                {dx / DataUnitsPerMM, dy / DataUnitsPerMM, std::hypot(dx, dy) / DataUnitsPerMM},
                fs);
}

// The offset is laid along the line's direction. With a = (0,0), b = (30,40) and offset30 =
// (10,10) the length is 50 and the step (6,8), so sides 1 to 4 give (36,48), (24,32), (6,8) and
// (-6,-8). Any other side acts as 1.
TFloatPoint LabelAnchor(TFloatPoint a, TFloatPoint b, TFloatPoint offset30, int32_t side)
{
  double length = std::hypot(b.x - a.x, b.y - a.y);
  // When both ends coincide the step is 0 either way; the 1 just avoids 0 / 0, and the label sits
  // on the point.
  if (length == 0) length = 1;
  const double ox = (b.x - a.x) * offset30.x / length;
  const double oy = (b.y - a.y) * offset30.y / length;
  double x = b.x + ox, y = b.y + oy;
  if (side == 2) x = b.x - ox, y = b.y - oy;
  if (side == 3) x = a.x + ox, y = a.y + oy;
  if (side == 4) x = a.x - ox, y = a.y - oy;
  return {std::nearbyint(x), std::nearbyint(y)};
}

int32_t NextRulerSide(int32_t side)
{
  return side >= 4 ? 1 : side + 1;
}

double ProtractorAngle(TFloatPoint a1, TFloatPoint a2, TFloatPoint b1, TFloatPoint b2)
{
  // The sign of the angle depends on the order of the arms, which the read-outs do not show.
  return std::fabs(RadiansToDegrees(AngleBetweenLinesFP(a1, a2, b1, b2)));
}

std::string ProtractorLabel(double degrees, const TFormatSettings& fs)
{
  return FormatFloat("0.0", degrees, fs) + SDegree.str() + " (" +
         FormatFloat("0.0", 180 - degrees, fs) + SDegree.str() + ")";
}

std::string ProtractorReadout(double degrees, const TFormatSettings& fs)
{
  return " " + SAngle.str() + ": " + FormatFloat("0.0", degrees, fs) + SDegree.str() + " " +
         SSupplemental.str() + ": " + FormatFloat("0.0", 180 - degrees, fs) + SDegree.str();
}

std::string RotateReadout(double radians, const TFormatSettings& fs)
{
  return " " + SAngle.str() + ": " + FormatFloat("0.##", RadiansToDegrees(radians), fs) +
         SDegree.str();
}

std::string PositionReadout(double x, double y, const TFormatSettings& fs)
{
  return " " + SX.str() + ": " + FormatFloat("0.##", x / DataUnitsPerMM, fs) + " " + SY.str() +
         ": " + FormatFloat("0.##", y / DataUnitsPerMM, fs);
}

std::string CursorReadout(double x, double y, const TFormatSettings& fs)
{
  return " " + SX.str() + ": " + FormatFloat("0.0", x / DataUnitsPerMM, fs) + "  " + SY.str() +
         ": " + FormatFloat("0.0", y / DataUnitsPerMM, fs);
}

// Cuts toward zero before the offset is added: 52.3 with an offset of 2.5 gives 50 + 2.5 = 52.5,
// which rounds to the even 52.
int32_t ProposedLifeSize(double measuredMM, double offsetMM)
{
  return static_cast<int32_t>(std::nearbyint(std::trunc(measuredMM / 5) * 5 + offsetMM));
}

std::string MagnificationText(double measuredMM, double lifeSizeMM, const TFormatSettings& fs)
{
  if (lifeSizeMM == 0) return {};
  // The result is negative when the measured length is the shorter one: 48 over 50 gives -4.
  return FormatFloat("0.##", (measuredMM - lifeSizeMM) / lifeSizeMM * 100, fs);
}

/*
 * Applies the user's edits to a curve and tells the template about them. Edits that move vertices
 * or change the closing go through Moved, which resets the template's computed values before
 * marking it; edits of settings call SnakeChanged alone. The curve's name travels with the mark,
 * and the mark comes after the fields are written.
 */
#include "document/traced/dig_snake_edits.h"

#include "document/elements/edited_template.h"

namespace {

void SnakeChanged(TEditedTemplate& t, const TDigSnake& c, TRadDirty reason = d_ChangedSnake)
{
  t.MarkEdited(reason, c.name);
}

// The points moved: what is computed from them is computed afresh.
void Moved(TEditedTemplate& t, const TDigSnake& c)
{
  t.ResetComputedValues();
  SnakeChanged(t, c);
}

}  // namespace

void TakeCurveForEditing(TDigSnake& c)
{
  c.isDirty = true;
}

void AppendCurvePoint(TEditedTemplate& t, TDigSnake& c, double x, double y, double z)
{
  c.AddPoint(x, y, z, -1);
  Moved(t, c);
}

void DeleteLastCurvePoint(TEditedTemplate& t, TDigSnake& c)
{
  // Without this test an empty curve would be asked for -1 points.
  if (c.activePoints.empty()) return;
  c.SetNumberOfPoints(int(c.activePoints.size()) - 1);
  Moved(t, c);
}

void ClearCurvePoints(TEditedTemplate& t, TDigSnake& c)
{
  c.SetNumberOfPoints(0);
  Moved(t, c);
}

bool SetCurvePointCount(TEditedTemplate& t, TDigSnake& c, int n)
{
  const bool valid = n >= 2 && n <= MaxCurvePoints;
  if (valid) {
    c.DistributePoints(n);
    SnakeChanged(t, c);
  }
  // The reset stands outside the test, so a refused n, such as 1 or 1001, still renews the
  // computed values while the vertices and the template's mark stay as they were.
  t.ResetComputedValues();
  return valid;
}

void RedistributeCurve(TEditedTemplate& t, TDigSnake& c)
{
  // DistributePoints(0) keeps the present number of vertices; spreading needs at least two of them
  // to define a length.
  if (c.activePoints.size() >= 2) c.DistributePoints(0);
  Moved(t, c);
}

void SetCurveClosed(TEditedTemplate& t, TDigSnake& c, bool closed)
{
  c.isClosed = closed;
  Moved(t, c);
}

void ProjectCurve(TEditedTemplate& t, TDigSnake& c, TRadChild* target)
{
  c.ProjectPoints(target);
  Moved(t, c);
}

void RelocateCurve(TEditedTemplate& t, TElementHost& host, TDigSnake& c, TRadChild* target)
{
  c.RelocatePoints(host, target);
  SnakeChanged(t, c);
}

void RestoreCurve(TEditedTemplate& t, TDigSnake& c, TDigSnake& saved)
{
  if (saved.name == c.name) c.CopyFrom(&saved);
  Moved(t, c);
}

void SetCurveRelocation(TEditedTemplate& t, TDigSnake& c, int kind)
{
  c.relocateKind = kind;
  SnakeChanged(t, c);
}

void SetCurveHotZone(TEditedTemplate& t, TDigSnake& c, int units)
{
  c.hotZone = units;
  SnakeChanged(t, c);
}

void SetCurveTransition(TEditedTemplate& t, TDigSnake& c, int transition)
{
  c.edgeTrans = transition;
  SnakeChanged(t, c);
}

void SetCurveLockBias(TEditedTemplate& t, TDigSnake& c, int bias)
{
  c.lockBias = bias;
  SnakeChanged(t, c, d_ChangedPoint);
}

void SetCurveSymmetryPair(TEditedTemplate& t, TDigSnake& c, TDigSnake* partner)
{
  // The old partner is unlinked only if it points back at c, so a link it has since made to
  // another curve survives. With A-B and C-D paired, pairing A with C clears B and D and leaves
  // A-C.
  if (c.symmetryPair && c.symmetryPair->symmetryPair == &c) c.symmetryPair->symmetryPair = nullptr;
  c.symmetryPair = nullptr;
  if (partner) {
    // The same back-link test for the new partner; it must run before the partner's own link is
    // overwritten below, or its former mate could no longer be reached.
    if (partner->symmetryPair && partner->symmetryPair->symmetryPair == partner)
      partner->symmetryPair->symmetryPair = nullptr;
    c.symmetryPair = partner;
    partner->symmetryPair = &c;
  }
  SnakeChanged(t, c, d_ChangedPoint);
}

bool SetCurveDescription(TEditedTemplate& t, TDigSnake& c, const std::string& text)
{
  if (c.description == text) return false;
  c.description = text;
  SnakeChanged(t, c);
  return true;
}

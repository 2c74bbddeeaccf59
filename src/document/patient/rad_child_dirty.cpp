/*
 * Tracks unsaved changes: both setters pass a reason to the same DirtyArray, which DirtyStrings
 * renders line by line.
 */
#include "document/patient/rad_child.h"

void TRadChild::SetDirty(bool flagDirty, TRadDirty aDirtyToken, const std::string& extraStr)
{
  if (!DirtyEnabled) return;
  Dirty = flagDirty;
  // Clearing the flag still offers its reason to the log; nothing here empties DirtyArray.
  AppendDirtyIfNew(DirtyArray, aDirtyToken, extraStr);
}

void TRadChild::SetLinkDirty(bool flagDirtyLink, TRadDirty aDirtyToken, const std::string& extraStr)
{
  if (!DirtyEnabled) return;
  DirtyLink = flagDirtyLink;
  AppendDirtyIfNew(DirtyArray, aDirtyToken, extraStr);
}

std::vector<std::string> TRadChild::DirtyStrings() const
{
  std::vector<std::string> lines;
  lines.reserve(DirtyArray.size());
  for (const TDirtyRec& rec : DirtyArray) lines.push_back(DirtyLine(rec));
  return lines;
}

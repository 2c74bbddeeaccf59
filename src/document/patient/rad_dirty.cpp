#include "document/patient/rad_dirty.h"

#include "framework/text/format_settings.h"

std::array<std::string, RadDirtyCount> DirtyText = {
  "Size/Position changed", "Resized", "Saved patient to file", "Changed Properties",
  "Changed Curve: %s", "Changed properties", "Changed Point: %s", "Recalculated All Points",
  "Deleted/Edited a Point.", "Edited a Curve.", "Changed Protocol: %s",
  "Changed Template: %s", "Changed Analysis: %s", "Changed Variable: %s",
  "Changed Graphic: %s", "Changed Area: %s", "Changed Superimposition: %s",
  "Changed Orientation: %s", "Changed VTO Rels: %s", "Changed View: %s",
  "Changed Shape: %s", "Changed Sliding Group: %s", "Points transformed", "Scaled by: %s",
  "Saved Template to file", "Added: %s", "Renamed \"%s\"", "Deleted: %s",
  "Flipped Vertical", "Template Flipped Horizontal", "Changed Properties",
  "Digitized Point", "Digitized Fixed Point", "New", "Loaded from File",
  "Transferred coordinates", "Loaded from File", "Saved to File", "Image equalized",
  "Image adaptively equalized", "Image contrast limited adaptively equalized",
  "Image levels adjusted", "Image levels adaptively adjusted", "Image inverted",
  "Image Red-Blue channels swapped", "Image edge-preserving smoothed",
  "Image de-noised by non-local means", "Image downsampled", "Image cropped",
  "Image scanned", "Image morphed", "Image rotated %s degrees", "Image thresholded",
  "Image colourized", "Pasted from Clipboard", "Object \"%s\" closed", "Object created",
  "Object cropped", "Link to Object modified", "Voxels changed", "Slice path modified",
  "Slice thickness modified", "Points imported", "Mesh Union", "Object modified",
  "Object downsampled", "Mesh decimated", "Normals recalculated", "Normals flipped",
  "Mesh smoothened", "Deleted Point", "Mesh repaired", "Flipped", "Mesh triangles deleted",
  "Mesh hole filled", "Mesh subdivided", "Visible/hidden", "Changed rendering"};

std::string LinkModifiedText = "Link to Object \"%s\" modified";

std::string DirtyLine(const TDirtyRec& rec)
{
  const std::string& text = DirtyText[rec.token];
  if (rec.extraInfo.empty()) return text;
  try {
    return Format(text, {rec.extraInfo});
  } catch (const EConvertError&) {
    // A translated text with a broken directive still shows something useful.
    return text;
  }
}

void AppendDirtyIfNew(TDirtyArray& list, TRadDirty token, const std::string& extra)
{
  if (!list.empty() && list.back().token == token && list.back().extraInfo == extra) return;
  list.push_back({token, extra});
}

/*
 * Turns the reasons why a patient or record was modified into lines for the user, and keeps
 * immediate repeats out of a list of such reasons. AppendDirtyIfNew adds a token with its extra
 * text to a list the caller owns. DirtyLine later uses the token as an index into DirtyText,
 * fetches the text found there and has Format put the extra text into it. The table and the enum
 * TRadDirty are tied only by position, so they have to change together. LinkModifiedText has no
 * token and is used apart from the table.
 */
#include "document/patient/rad_dirty.h"

#include "framework/text/format_settings.h"

namespace {

// The keys differ from each other even where two English texts are alike, so each reason can be
// worded separately in a language file.
const ResourceString SObjectRepositioned{"rad_dirty.SObjectRepositioned", "Size/Position changed"};
const ResourceString SObjectResized{"rad_dirty.SObjectResized", "Resized"};
const ResourceString SPatientSaved{"rad_dirty.SPatientSaved", "Saved patient to file"};
const ResourceString SPatientChangedProp{"rad_dirty.SPatientChangedProp", "Changed Properties"};
// DirtyLine gives Format one argument, so a text has room for one %s only. With the extra text
// "Nose" this one reads "Changed Curve: Nose".
const ResourceString SChangedSnake{"rad_dirty.SChangedSnake", "Changed Curve: %s"};
const ResourceString SChangedProperties{"rad_dirty.SChangedProperties", "Changed properties"};
const ResourceString SChangedPoint{"rad_dirty.SChangedPoint", "Changed Point: %s"};
const ResourceString SChangedAllPoints{"rad_dirty.SChangedAllPoints", "Recalculated All Points"};
const ResourceString SDigitizeDirtyPoint{"rad_dirty.SDigitizeDirtyPoint",
                                         "Deleted/Edited a Point."};
const ResourceString SDigitizeDirtySnake{"rad_dirty.SDigitizeDirtySnake", "Edited a Curve."};
const ResourceString SChangedProtocol{"rad_dirty.SChangedProtocol", "Changed Protocol: %s"};
// The words shown can differ from the identifier: Type reads as Template here, Snake as Curve and
// PCA as Shape. To trace a line on screen back to its token, search for the text and follow its
// position in DirtyText.
const ResourceString SChangedType{"rad_dirty.SChangedType", "Changed Template: %s"};
const ResourceString SChangedAnalysis{"rad_dirty.SChangedAnalysis", "Changed Analysis: %s"};
const ResourceString SChangedVar{"rad_dirty.SChangedVar", "Changed Variable: %s"};
const ResourceString SChangedGraphic{"rad_dirty.SChangedGraphic", "Changed Graphic: %s"};
const ResourceString SChangedArea{"rad_dirty.SChangedArea", "Changed Area: %s"};
const ResourceString SChangedSupImp{"rad_dirty.SChangedSupImp", "Changed Superimposition: %s"};
const ResourceString SChangedOrient{"rad_dirty.SChangedOrient", "Changed Orientation: %s"};
const ResourceString SChangedVTO{"rad_dirty.SChangedVTO", "Changed VTO Rels: %s"};
const ResourceString SChangedView{"rad_dirty.SChangedView", "Changed View: %s"};
const ResourceString SChangedPCA{"rad_dirty.SChangedPCA", "Changed Shape: %s"};
const ResourceString SChangedSliding{"rad_dirty.SChangedSliding", "Changed Sliding Group: %s"};
const ResourceString SRadiographPointTransform{"rad_dirty.SRadiographPointTransform",
                                               "Points transformed"};
// The extra text is a string, so the factor has to be formatted before the entry is added: "1.5"
// gives "Scaled by: 1.5".
const ResourceString SXRayScaled{"rad_dirty.SXRayScaled", "Scaled by: %s"};
const ResourceString SXRayTypeSaved{"rad_dirty.SXRayTypeSaved", "Saved Template to file"};
const ResourceString SXRayTypeAddedStr{"rad_dirty.SXRayTypeAddedStr", "Added: %s"};
// There is one marker, so the line can name one template text, not an old and a new name side by
// side.
const ResourceString SXRayTypeRenamedStr{"rad_dirty.SXRayTypeRenamedStr", "Renamed \"%s\""};
const ResourceString SXRayTypeDeletedStr{"rad_dirty.SXRayTypeDeletedStr", "Deleted: %s"};
const ResourceString SXRayTypeFlippedV{"rad_dirty.SXRayTypeFlippedV", "Flipped Vertical"};
const ResourceString SXRayTypeFlippedH{"rad_dirty.SXRayTypeFlippedH",
                                       "Template Flipped Horizontal"};
const ResourceString SXRayTypeChangedProp{"rad_dirty.SXRayTypeChangedProp", "Changed Properties"};
const ResourceString SXRayTypeDigitizedPt{"rad_dirty.SXRayTypeDigitizedPt", "Digitized Point"};
const ResourceString SXRayTypeDigitizedFixedPt{"rad_dirty.SXRayTypeDigitizedFixedPt",
                                               "Digitized Fixed Point"};
const ResourceString SXRayXrayNew{"rad_dirty.SXRayXrayNew", "New"};
const ResourceString SXRayXrayLoaded{"rad_dirty.SXRayXrayLoaded", "Loaded from File"};
const ResourceString SXRayXrayTransferCoords{"rad_dirty.SXRayXrayTransferCoords",
                                             "Transferred coordinates"};
// Reads the same as SXRayXrayLoaded but belongs to another token. AppendDirtyIfNew compares
// tokens, not texts, so one reason after the other gives two entries that look alike.
const ResourceString SObjectLoaded{"rad_dirty.SObjectLoaded", "Loaded from File"};
const ResourceString SObjectSaved{"rad_dirty.SObjectSaved", "Saved to File"};
const ResourceString SImageEqualized{"rad_dirty.SImageEqualized", "Image equalized"};
const ResourceString SImageAdaptEqualized{"rad_dirty.SImageAdaptEqualized",
                                          "Image adaptively equalized"};
const ResourceString SImageContrastLimitAdaptEqualized{
    "rad_dirty.SImageContrastLimitAdaptEqualized", "Image contrast limited adaptively equalized"};
const ResourceString SImageLevels{"rad_dirty.SImageLevels", "Image levels adjusted"};
const ResourceString SImageAdaptLevels{"rad_dirty.SImageAdaptLevels",
                                       "Image levels adaptively adjusted"};
const ResourceString SImageInverted{"rad_dirty.SImageInverted", "Image inverted"};
const ResourceString SImageSwapRB{"rad_dirty.SImageSwapRB", "Image Red-Blue channels swapped"};
const ResourceString SImageSmoothEdgePres{"rad_dirty.SImageSmoothEdgePres",
                                          "Image edge-preserving smoothed"};
const ResourceString SImageNLMDenoise{"rad_dirty.SImageNLMDenoise",
                                      "Image de-noised by non-local means"};
const ResourceString SImageDownsampled{"rad_dirty.SImageDownsampled", "Image downsampled"};
const ResourceString SImageCropped{"rad_dirty.SImageCropped", "Image cropped"};
const ResourceString SImageScanned{"rad_dirty.SImageScanned", "Image scanned"};
const ResourceString SImageMorphed{"rad_dirty.SImageMorphed", "Image morphed"};
// The unit is part of the text, so the extra text is the bare number: "90" gives "Image rotated 90
// degrees".
const ResourceString SImageRotatedDegrees{"rad_dirty.SImageRotatedDegrees",
                                          "Image rotated %s degrees"};
const ResourceString SImageThreshold{"rad_dirty.SImageThreshold", "Image thresholded"};
const ResourceString SImageColorized{"rad_dirty.SImageColorized", "Image colourized"};
const ResourceString SImageFromClipboard{"rad_dirty.SImageFromClipboard", "Pasted from Clipboard"};
// The quotation marks are in the text already; the extra text is the name without them.
const ResourceString SObjectClosed{"rad_dirty.SObjectClosed", "Object \"%s\" closed"};
const ResourceString SObjectCreated{"rad_dirty.SObjectCreated", "Object created"};
const ResourceString SObjectCropped{"rad_dirty.SObjectCropped", "Object cropped"};
const ResourceString SLinkedObjectMod{"rad_dirty.SLinkedObjectMod", "Link to Object modified"};
const ResourceString SVoxelsChanged{"rad_dirty.SVoxelsChanged", "Voxels changed"};
const ResourceString SSlicePathMod{"rad_dirty.SSlicePathMod", "Slice path modified"};
const ResourceString SSliceThickMod{"rad_dirty.SSliceThickMod", "Slice thickness modified"};
const ResourceString SPointsImported{"rad_dirty.SPointsImported", "Points imported"};
const ResourceString SMeshUnion{"rad_dirty.SMeshUnion", "Mesh Union"};
const ResourceString SObjectModified{"rad_dirty.SObjectModified", "Object modified"};
const ResourceString SObjectDownsampled{"rad_dirty.SObjectDownsampled", "Object downsampled"};
const ResourceString SMeshDecimated{"rad_dirty.SMeshDecimated", "Mesh decimated"};
const ResourceString SMeshNormalsCalc{"rad_dirty.SMeshNormalsCalc", "Normals recalculated"};
const ResourceString SMeshFlipped{"rad_dirty.SMeshFlipped", "Normals flipped"};
const ResourceString SMeshSmoothed{"rad_dirty.SMeshSmoothed", "Mesh smoothened"};
// Stands among the mesh texts because its token does in TRadDirty. The order of these definitions
// has no effect on lookup; only the order in DirtyText has.
const ResourceString SRadiographPointDeleted{"rad_dirty.SRadiographPointDeleted", "Deleted Point"};
const ResourceString SMeshRepaired{"rad_dirty.SMeshRepaired", "Mesh repaired"};
const ResourceString SObjectFlipped{"rad_dirty.SObjectFlipped", "Flipped"};
const ResourceString SMeshTrisDeleted{"rad_dirty.SMeshTrisDeleted", "Mesh triangles deleted"};
const ResourceString SMeshHoleFilled{"rad_dirty.SMeshHoleFilled", "Mesh hole filled"};
const ResourceString SMeshSubdivided{"rad_dirty.SMeshSubdivided", "Mesh subdivided"};
const ResourceString SObjectVisibility{"rad_dirty.SObjectVisibility", "Visible/hidden"};
// Belongs to the last token, from which RadDirtyCount is computed. A reason added after it needs
// that constant changed too, or the table stays one element short.
const ResourceString SObjectRendering{"rad_dirty.SObjectRendering", "Changed rendering"};

}  // namespace

// Element n must be the text of the enumerator with value n: d_PatientSaved is 2, and element 2 is
// SPatientSaved. The compiler rejects too many entries, but it accepts too few and fills the rest
// with null pointers, which DirtyLine would dereference. Two swapped entries compile as well and
// show the wrong reason, so insert a new reason at the same place in both lists.
const std::array<const ResourceString*, RadDirtyCount> DirtyText = {
    &SObjectRepositioned,
    &SObjectResized,
    &SPatientSaved,
    &SPatientChangedProp,
    &SChangedSnake,
    &SChangedProperties,
    &SChangedPoint,
    &SChangedAllPoints,
    &SDigitizeDirtyPoint,
    &SDigitizeDirtySnake,
    &SChangedProtocol,
    &SChangedType,
    &SChangedAnalysis,
    &SChangedVar,
    &SChangedGraphic,
    &SChangedArea,
    &SChangedSupImp,
    &SChangedOrient,
    &SChangedVTO,
    &SChangedView,
    &SChangedPCA,
    &SChangedSliding,
    &SRadiographPointTransform,
    &SXRayScaled,
    &SXRayTypeSaved,
    &SXRayTypeAddedStr,
    &SXRayTypeRenamedStr,
    &SXRayTypeDeletedStr,
    &SXRayTypeFlippedV,
    &SXRayTypeFlippedH,
    &SXRayTypeChangedProp,
    &SXRayTypeDigitizedPt,
    &SXRayTypeDigitizedFixedPt,
    &SXRayXrayNew,
    &SXRayXrayLoaded,
    &SXRayXrayTransferCoords,
    &SObjectLoaded,
    &SObjectSaved,
    &SImageEqualized,
    &SImageAdaptEqualized,
    &SImageContrastLimitAdaptEqualized,
    &SImageLevels,
    &SImageAdaptLevels,
    &SImageInverted,
    &SImageSwapRB,
    &SImageSmoothEdgePres,
    &SImageNLMDenoise,
    &SImageDownsampled,
    &SImageCropped,
    &SImageScanned,
    &SImageMorphed,
    &SImageRotatedDegrees,
    &SImageThreshold,
    &SImageColorized,
    &SImageFromClipboard,
    &SObjectClosed,
    &SObjectCreated,
    &SObjectCropped,
    &SLinkedObjectMod,
    &SVoxelsChanged,
    &SSlicePathMod,
    &SSliceThickMod,
    &SPointsImported,
    &SMeshUnion,
    &SObjectModified,
    &SObjectDownsampled,
    &SMeshDecimated,
    &SMeshNormalsCalc,
    &SMeshFlipped,
    &SMeshSmoothed,
    &SRadiographPointDeleted,
    &SMeshRepaired,
    &SObjectFlipped,
    &SMeshTrisDeleted,
    &SMeshHoleFilled,
    &SMeshSubdivided,
    &SObjectVisibility,
    &SObjectRendering};

// The extern declaration in the header gives this constant external linkage; a const object at
// namespace scope would otherwise be local to its source file. DirtyLine does not handle it, so
// whoever shows it fills in the name.
const ResourceString LinkModifiedText{"rad_dirty.SLinkModified", "Link to Object \"%s\" modified"};

std::string DirtyLine(const TDirtyRec& rec)
{
  // The index is not checked, so the token must be one of the enumerators.
  const std::string& text = DirtyText[rec.token]->str();
  // Without extra text Format is skipped and the text is returned as it stands, including a %s if
  // it holds one. Reasons whose text has a marker therefore need extra text.
  if (rec.extraInfo.empty()) return text;
  try {
    // Format reports a directive it cannot satisfy by throwing, for example when a translation
    // asks for a number where a string is passed.
    return Format(text, {rec.extraInfo});
  } catch (const EConvertError&) {
    // A translated text with a broken directive still shows something useful.
    return text;
  }
}

void AppendDirtyIfNew(TDirtyArray& list, TRadDirty token, const std::string& extra)
{
  // Only the last entry is compared, so the list stays in time order: A, A is stored once, while
  // A, B, A keeps all three. The extra text must match exactly, so changes to two different curves
  // in a row give two entries. The empty test has to come first because back() on an empty vector
  // is undefined.
  if (!list.empty() && list.back().token == token && list.back().extraInfo == extra) return;
  list.push_back({token, extra});
}

#pragma once

#include <array>
#include <string>
#include <vector>

#include "framework/translation/resource_string.h"

// Reasons for which a patient or a record is marked modified, in their fixed order.
enum TRadDirty : unsigned char {
  d_ObjectRepositioned,
  d_ObjectResized,
  d_PatientSaved,
  d_PatientChangedProp,
  d_ChangedSnake,
  d_ChangedProperties,
  d_ChangedPoint,
  d_ChangedAllPoints,
  d_DigitizeDirtyPoint,
  d_DigitizeDirtySnake,
  d_ChangedProtocol,
  d_ChangedType,
  d_ChangedAnalysis,
  d_ChangedVar,
  d_ChangedGraphic,
  d_ChangedArea,
  d_ChangedSupImp,
  d_ChangedOrient,
  d_ChangedVTO,
  d_ChangedView,
  d_ChangedPCA,
  d_ChangedSliding,
  d_Radiograph_PointTransform,
  d_XRay_Scaled,
  d_XRay_TypeSaved,
  d_XRay_TypeAddedStr,
  d_XRay_TypeRenamedStr,
  d_XRay_TypeDeletedStr,
  d_XRay_TypeFlippedV,
  d_XRay_TypeFlippedH,
  d_XRay_TypeChangedProp,
  d_XRay_TypeDigitizedPt,
  d_XRay_TypeDigitizedFixedPt,
  d_XRay_XrayNew,
  d_XRay_XrayLoaded,
  d_XRay_XrayTransferCoords,
  d_ObjectLoaded,
  d_ObjectSaved,
  d_ImageEqualized,
  d_ImageAdaptEqualized,
  d_ImageContrastLimitAdaptEqualized,
  d_ImageLevels,
  d_ImageAdaptLevels,
  d_ImageInverted,
  d_ImageSwapRB,
  d_ImageSmoothEdgePres,
  d_ImageNLMDenoise,
  d_ImageDownsampled,
  d_ImageCropped,
  d_ImageScanned,
  d_ImageMorphed,
  d_ImageRotatedDegrees,
  d_ImageThreshold,
  d_ImageColorized,
  d_ImageFromClipboard,
  d_ObjectClosed,
  d_ObjectCreated,
  d_ObjectCropped,
  d_LinkedObjectMod,
  d_VoxelsChanged,
  d_SlicePathMod,
  d_SliceThickMod,
  d_PointsImported,
  d_MeshUnion,
  d_ObjectModified,
  d_ObjectDownsampled,
  d_MeshDecimated,
  d_MeshNormalsCalc,
  d_MeshFlipped,
  d_MeshSmoothed,
  d_Radiograph_PointDeleted,
  d_MeshRepaired,
  d_ObjectFlipped,
  d_MeshTrisDeleted,
  d_MeshHoleFilled,
  d_MeshSubdivided,
  d_ObjectVisibility,
  d_ObjectRendering
};

constexpr int RadDirtyCount = d_ObjectRendering + 1;

// The user text of each reason; a "%s" stands for the entry's extra text. A language
// file may replace them.
extern const std::array<const ResourceString*, RadDirtyCount> DirtyText;
// Line of the patient's list for a record whose linked file is out of date; "%s" is the
// record's name.
extern const ResourceString LinkModifiedText;

// One reason of modification.
struct TDirtyRec {
  TRadDirty token = d_ObjectRepositioned;
  std::string extraInfo;
};

using TDirtyArray = std::vector<TDirtyRec>;

// The user line of one entry: DirtyText[token], with extraInfo put in place of "%s"
// when extraInfo is not empty.
std::string DirtyLine(const TDirtyRec& rec);

// Appends {token, extra} unless the last entry holds the same token and extra text.
void AppendDirtyIfNew(TDirtyArray& list, TRadDirty token, const std::string& extra);

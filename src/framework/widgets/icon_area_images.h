#pragma once

#include <cstdint>

class QPainter;
class QPixmap;
class QPoint;

// The image-list indexes of the object tree's images (the icon-area image list, 32 x 32).
namespace TreeImage {
constexpr int32_t LineFromAbove = 0, LineToBelow = 1, ReferenceDatasetSet = 2, TemplateOverlay = 3,
                  EyeOpen = 4, EyeClosed = 5, Picture = 6, Volume = 7, Mesh = 8, MeshWarping = 9,
                  PointCloudWarping = 10, ImageNoData = 11, VolumeNoData = 12, MeshNoData = 13,
                  PatientMale = 14, PointCloud = 15, PointCloudNoData = 16, PatientFemale = 17,
                  VolumeSlice = 18, VolumeSliceNoData = 19, VolumeLabels = 20, LinkClip = 21,
                  LinkedAbove = 22, LinkedBelow = 23, ReferenceUnset = 24, ReferenceObjectSet = 25,
                  Caution = 26, HiddenPatient = 27, HiddenRecord = 28, GroupEnd = 29,
                  GroupStart = 30, GroupMiddle = 31, Pinned = 32, NotPinned = 33;
constexpr int32_t Count = 36;
constexpr int32_t Side = 32;
}  // namespace TreeImage

// The icon-area image list, drawn (the project keeps no bitmaps of it): image `image`
// (TreeImage, 0..35) of a 32 x 32 cell whose top-left corner is `at`, in design pixels of
// the painter. Each image draws its glyph where it belongs in the cell, so that images drawn
// at nearby places of a row combine (the lock-group lines, the link clips, the overlays over
// the main icon). Indexes 34 and 35 and those outside draw nothing.
void PaintIconAreaImage(QPainter& painter, int32_t image, const QPoint& at);
// One image on a transparent 32 x 32 pixmap.
QPixmap IconAreaPixmap(int32_t image);

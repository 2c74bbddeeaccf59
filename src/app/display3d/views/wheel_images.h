#pragma once
// The pictures of the 3D tool bar: the wheel image lists, whose frames turn one step per
// orbit, pan or zoom step, the rotation lock's two icons and the volume renderer's
// progress pictures.

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <cstdint>

// The horizontal list holds the orbit wheel in frames 0..5 and the pan wheel in frames
// 6..11; the zoom list holds the zoom wheel in frames 0..5.
enum class TWheelList { Horz, Zoom };

inline constexpr int32_t WheelImageLength = 126;
inline constexpr int32_t WheelImageThickness = 13;

// Frame `frame` of a list (wrapped into the list's range), 126 × 13 pixels.
QImage WheelListFrame(TWheelList list, int32_t frame);

// The picture turned by 90 degrees clockwise (a horizontal wheel stood upright).
QImage TurnedRight(const QImage& picture);

// The lock image's icon: a closed padlock while the rotation is locked, an open one else.
QIcon RotationLockIcon(bool locked);

// Progress picture 0..15 of a progressive series: a ring filled by (picture + 1) sixteenths.
QPixmap VolumeProgressPicture(int32_t picture);

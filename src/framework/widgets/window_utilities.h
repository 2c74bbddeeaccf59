#pragma once

#include <QColor>
#include <QPoint>
#include <QStringList>
#include <cstdint>
#include <string>

class QPainter;
class QWidget;

// Lays out the separator bevels of a dialog: every frame named "Sep…" that has a label
// "LabelSep…" becomes a 1-pixel raised line from 7 pixels right of the label to 14 pixels
// before its parent's right edge, at the label's vertical centre. Others are left alone.
void ArrangeSeparatorBevels(QWidget* form);

// Moves a top-level window into the work area of its nearest monitor (left edge, then
// right edge, then top, then bottom).
void KeepFormInWorkArea(QWidget* form);

// The distinct names of the graphics adapters (not of the monitors: two screens on one
// adapter give one name), in card order: the names the PCI id list gives the adapter's
// vendor and device, else "PCI vendor:device", else the kernel driver's name. Read from
// /sys/class/drm and /usr/share/misc/pci.ids; empty when the system shows no adapter.
QStringList GetDisplayAdapterNames();
// The same from a drm class folder (its "card<N>" entries) and a PCI id list.
QStringList DisplayAdapterNamesFrom(const std::string& drmFolder, const std::string& pciIdsFile);

// Draws the small filled triangle of tool-bar buttons: corners origin + scale·p for the
// points of `direction` (0: (0,1) (1,0) (1,1); 1: (0,0) (1,1) (0,2); 2: (0,1) (1,0) (2,1);
// 3: (0,0) (1,1) (2,0)), pen and brush in `color`. The painter's pen and brush are
// restored. Nothing for a null painter or another direction.
void DrawToolBarTriangle(QPainter* canvas, const QColor& color, int direction, const QPoint& origin,
                         int scale);

// Enables or disables the window's own parts, leaving the tool windows it owns usable (a
// long run of one of them keeps its Stop button while the main window is locked).
void EnableOwnParts(QWidget& window, bool enable);

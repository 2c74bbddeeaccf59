#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>

class QButtonGroup;
class QFrame;
class QGroupBox;
class QSpinBox;
class QWidget;

// Pieces the drawings editor's two files share.

inline constexpr double kDrawingUnitsPerMM = 10.0;

// A group box of radio buttons (ids 0, 1, ...) named name0, name1, ...
QGroupBox* RadioGroup(QWidget* parent, const char* name, const char* caption,
                      std::initializer_list<const char*> items, QButtonGroup*& group);
// A colour panel: the colour (0x00BBGGRR), or the button face with "XXXX" when linked.
void SetPanelColor(QFrame* panel, uint32_t bgr, bool linked);
// Up-down arrows that change nothing themselves and report each step.
QSpinBox* MakeStepArrows(QWidget* parent, std::function<void(int)> stepped);

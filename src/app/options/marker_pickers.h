#pragma once

#include <QIcon>
#include <cstdint>

class QVBoxLayout;
class QWidget;
class TQXOptions;

// The marker groups and the deviation colour schemes of the page View.

// A marker shape (0 cross ... 6 dot) drawn in a square of `size` pixels.
QIcon MarkerShapeIcon(int shape, uint32_t line, uint32_t fill, int size);
// One size step of a marker up-down: size + direction mm, kept within 0.01 .. 10.
double StepMarkerSize(double size, int direction);

void BuildMarkerGroups(TQXOptions& dialog, QWidget* parent, QVBoxLayout* layout);
void BuildColourSchemes(TQXOptions& dialog, QWidget* parent, QVBoxLayout* layout);

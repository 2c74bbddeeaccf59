#pragma once

class QLabel;
class QSlider;

// While the bar's thumb is dragged, a tool tip just above the thumb shows its position;
// it follows the thumb and hides when the thumb is let go.
void ShowPositionTipWhileDragged(QSlider* bar);
// The bar's position tip, made at the first drag; null before.
QLabel* TrackBarPositionTip(const QSlider* bar);

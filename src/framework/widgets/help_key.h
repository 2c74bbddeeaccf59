#pragma once

#include <cstdint>

class QWidget;

// F1 anywhere in the window opens its help topic.
void AddHelpKey(QWidget* window, int32_t helpContext);

#pragma once

#include <cstdint>
#include <functional>

class QWidget;

// F1 anywhere in the window opens its help topic.
void AddHelpKey(QWidget* window, int32_t helpContext);
// The same for a window whose topic changes: helpContext gives it at the key press.
void AddHelpKey(QWidget* window, std::function<int32_t()> helpContext);

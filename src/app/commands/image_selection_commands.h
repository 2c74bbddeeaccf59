#pragma once

class TCommandContext;

// The changes the "Image Selection" menu makes to the selected image's pixel selection.
enum class TImageSelectionChange { SelectAll, Deselect, Invert };

// Changes the pixel selection of the current patient's selected image, then its page and
// the display follow; nothing without a selected image.
void ChangeImageSelection(TCommandContext& window, TImageSelectionChange change);

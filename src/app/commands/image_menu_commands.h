#pragma once

class QWidget;
class TCommandContext;
class TCommandRegistry;
class TRawImage;

// The Image menu's commands on the image selected in the current patient: the filters, the
// adjustment dialogs (levels, brightness, threshold, colour map, fuzzy hyperbolization),
// reset, rotations, downsampling, cropping to the clip box, the selection from the reference
// image, the selection made a new image and the copy to the clipboard; each refreshes the window after it ran.
void RegisterImageMenuCommands(TCommandRegistry& commands, TCommandContext& window);

// The current patient's selected image; null when none is selected.
TRawImage* SelectedImage(TCommandContext& window);
// Warns when the screen has too few colours for the image filters.
void WarnAboutColorDepth(QWidget* parent);

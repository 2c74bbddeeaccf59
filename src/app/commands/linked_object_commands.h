#pragma once

class TCommandContext;
class TCommandRegistry;
class TRadChild;
class TRawImage;

// The window's saving of linked objects, whose writers (images, meshes, point clouds,
// volumes) and their dialogs live above the commands.
class TLinkedObjectSaving {
public:
  virtual ~TLinkedObjectSaving() = default;
  // Saves the record to a file the user chooses; kinds without a writer are ignored.
  virtual void SaveLinkedObject(TRadChild& record) = 0;
};

// "Save As..." of the Object menu: the current patient's selected record saved to a file
// the user chooses; nothing without a selected record.
void RegisterLinkedObjectCommands(TCommandRegistry& commands, TCommandContext& window,
                                  TLinkedObjectSaving& saving);

// Saves the image to a picture file the user chooses (.jpg with the quality asked, .bmp,
// .png or .pgm), then the window follows; a failure is shown and posted. True when saved.
bool SaveImageToChosenFile(TCommandContext& window, TRawImage& image);

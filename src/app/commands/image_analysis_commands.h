#pragma once

class TCommandContext;
class TCommandRegistry;
class TImageAlignDlg;
class TMorphInteractive;

// The image analysis windows, each made as a child of the main window at its command's
// first use and kept; null before. The window's redraw runs the interactive morph again.
struct TImageAnalysisWindows {
  TMorphInteractive* MorphInteractive = nullptr;
  TImageAlignDlg* ImageAlignDlg = nullptr;
};

// "Fractal Box Counting..." of the selected image: its box counts and dimension and its
// noise estimate on the console.
void ImageBoxCount(TCommandContext& window);

// "Morph Quality" (the quality of the morphs made from now on), "Non-local Means
// Denoising" (cancellable) and "Experimental" (the SUSAN filter) of the selected image,
// "Create Morph" (a morphed copy of the Morph Source Image from the reference dataset's
// landmarks to the current dataset's), "Interactive Morph" (shows or hides its window) and
// "Align to Reference Image..." (the alignment window for the selected image and the
// reference image).
void RegisterImageAnalysisCommands(TCommandRegistry& commands, TCommandContext& window,
                                   TImageAnalysisWindows& windows);

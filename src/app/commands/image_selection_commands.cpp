/*
 * Turns a menu choice into one call on the selected image, then refreshes the auxiliary pages
 * before redrawing; without a selected image it returns early and refreshes nothing.
 */
#include "app/commands/image_selection_commands.h"

#include "app/commands/command_host.h"
#include "app/commands/image_menu_commands.h"
#include "image/record/raw_image.h"

void ChangeImageSelection(TCommandContext& window, TImageSelectionChange change)
{
  TRawImage* image = SelectedImage(window);
  if (!image) return;
  switch (change) {
    case TImageSelectionChange::SelectAll: image->AllSelection(); break;
    case TImageSelectionChange::Deselect: image->ClearSelection(); break;
    case TImageSelectionChange::Invert: image->InvertSelection(); break;
  }
  window.UpdateRadAuxPages();
  window.DrawDisplay();
}

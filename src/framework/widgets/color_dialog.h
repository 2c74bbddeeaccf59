#pragma once

#include <array>
#include <cstdint>

class QColorDialog;

// The one colour dialog of the program, shared by every colour picker so that the custom
// colours the user adds stay until the program ends.
extern QColorDialog* SharedColorDialog;

// The sixteen custom colours it starts with ("ColorA" to "ColorP"), as 0xBBGGRR values.
extern const std::array<uint32_t, 16> SharedColorDialogPresets;

// Creates the dialog (without owner) and sets the preset custom colours / frees it.
void CreateSharedColorDialog();
void FreeSharedColorDialog();

// Start-up and shut-down of the window kit, after the application object exists:
// the shared balloon tip, the popup-menu notifications, the shared colour dialog, the
// JPEG options dialog, the menu colours and the owner-drawn menu style; FinalizeWindowKit frees
// what it created.
void InitializeWindowKit();
void FinalizeWindowKit();

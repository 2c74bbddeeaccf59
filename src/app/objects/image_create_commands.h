#pragma once

class TCommandContext;
class TCommandRegistry;
class TObjectRendering;

// The Create page's images of the current patient, named on the page: "Image from 3D"
// (the 3D view drawn off screen at the page's size, with its alpha when asked), "Image
// Composite" (of the patient's images, their average or minimum) and "Image from Slice"
// (the selected volume's plane chosen on the page, at its present position).
void RegisterImageCreateCommands(TCommandRegistry& commands, TCommandContext& window,
                                 TObjectRendering& rendering);

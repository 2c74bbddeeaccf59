#pragma once

class TCommandContext;
class TCommandRegistry;

// "Resize..." of the selected record, one undo step: a dataset by the factor of "Scale
// by..." (asked to confirm when the tracing would exceed the display), an image by its scale
// dialog, any other record by "Object Resize" (uniform, per axis, or as large as the
// reference mesh by centroid size, volume or area). The dialogs are made at their first use
// and kept.
void RegisterObjectResizeCommand(TCommandRegistry& commands, TCommandContext& window);

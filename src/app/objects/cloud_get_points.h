#pragma once

class TCommandContext;
class TObjectTree;

// "Get Points" of the Point Cloud page: a click starts picking, the next mouse press over
// the object tree names the cloud or mesh whose points the selected cloud takes.
void RegisterCloudGetPoints(TCommandContext& window, TObjectTree& tree);

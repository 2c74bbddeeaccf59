#pragma once

class TPointCloud;
class TRadChild;

// "Get Points": the points of another cloud, or the vertices of a mesh, added to aCloud
// where they lie in the world. Nothing for the cloud itself or another kind of record;
// true when points were added (an append that stopped short is told on the console).
bool CloudGetPoints(TPointCloud& aCloud, const TRadChild& source);

#pragma once

class TRadChild;
class TRadObjPropDlg;

// "Object Properties..." of an image, volume, mesh, point cloud or slice: the dialog
// filled from the record (name, date taken; a volume's voxels, voxel size and clipping; a
// mesh's counts, colour, measures, warping, scanner direction and clipping; a cloud's
// colour and warping; a slice's pixel size and counts, path points, section measure and
// the selected area on each plane of its volume), shown modally and, on OK, read back:
// the name and date, a volume resized to the typed voxel size, a mesh's colour, warping
// and each scanner direction component that reads as a number, a cloud's colour and
// warping, a slice's pixel size, counts (stopping at the first unreadable number) and
// each path coordinate that reads. redraw says whether the display needs it (a visible
// record changed). False when cancelled.
bool ObjectProperties(TRadObjPropDlg& dialog, TRadChild& record, bool& redraw);

// The dialog's fields from the record, and the record from the fields after OK.
void FillObjectProperties(TRadObjPropDlg& dialog, TRadChild& record);
void ApplyObjectProperties(const TRadObjPropDlg& dialog, TRadChild& record, bool& redraw);

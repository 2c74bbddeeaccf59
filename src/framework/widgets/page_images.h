#pragma once

#include <QPixmap>

class QLabel;

// The program's pictures of a sheet of paper for the orientation groups of the page
// dialogs: image 0 a portrait sheet, image 1 a landscape sheet, both with a few lines of
// text and a folded corner.
QPixmap PageOrientationImage(bool landscape);

// The picture label of an orientation group showing the image of the orientation.
void ShowPageOrientation(QLabel* picture, bool landscape);

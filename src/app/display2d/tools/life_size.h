#pragma once

class TOpenPatients;

// Switches all datasets of the open patients between life size (reduced by their
// magnification) and image size, and stores the choice in ShowLifeSize. A dataset being
// digitized stays in image size; only datasets whose state differs are scaled. Nothing
// when flag equals ShowLifeSize.
void SetAutoLifeSize(TOpenPatients& patients, bool flag);

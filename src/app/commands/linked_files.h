#pragma once

#include <string>

class TFileQuestions;
class TRadChild;

// Finding the file of a linked record that has moved. The stored name may come from
// another machine: both "\" and "/" separate folders.

// The path under which the record's file exists, or empty; asks nothing. The stored path
// first, then defaultPath joined with ever shorter tails of the stored folder: for a
// stored C:\A\B\a.png the candidates are defaultPath/A/B/a.png, defaultPath/B/a.png and
// defaultPath/a.png. Folders do not count as files.
std::string CheckLinkedFileName(const TRadChild& aChild, const std::string& defaultPath);

// CheckLinkedFileName with "BMP Path"; when the file is not found, asks whether to search
// for it and lets the user pick it, then offers the picked file's folder as the new "BMP
// Path". Stores the path found or picked in the record's fileName and returns true; false
// (fileName unchanged) when the record names no file or the user gave up.
// dialogFolder: the folder the file dialog opens in ("BMP Path" while empty); it becomes
// the folder of the file the user picks.
bool CheckGetLinkedFileName(TRadChild& aChild, TFileQuestions& ask, std::string& dialogFolder);

// The filter of the file dialog for the record's kind.
std::string LinkedFileFilter(const TRadChild& aChild);

#pragma once

#include <cstdint>
#include <string>

// What the header and footer codes stand for, taken from the current patient and dataset
// when a page is printed. Dates are already in the user's short date form; every field is
// empty when its patient or dataset is missing.
struct THeadFootData {
  std::string id;
  std::string name;
  std::string comments;
  std::string dateTaken;
  std::string birthDate;
  std::string age;
  std::string sex;  // "Female", "Male", or empty without a patient
  int32_t page = 1;
};

// aStr with every code expanded: "@i" identifier, "@n" name, "@c" comments, "@d" date
// taken, "@b" date of birth, "@a" age, "@s" sex, "@p" page number. A backslash before "@"
// gives a plain "@" and leaves the letter after it as typed; any other "@" (an unknown or
// upper-case letter, or one at the end) stays as typed.
std::string ParseHeadFoot(const std::string& aStr, const THeadFootData& data);

// Where a picture of w x h pixels goes in an area of aw x ah (any one unit) to fill it as
// far as its proportions allow, centred: the offsets from the area's left and top edges.
// The picture spans the area less twice the offsets.
struct TPictureFit {
  double offsetX = 0;
  double offsetY = 0;
};
TPictureFit FitPicture(double aw, double ah, int32_t w, int32_t h);

#pragma once
// The average of many datasets of one template: each is superimposed on one reference
// (the main window's reference dataset or the first dataset) by a superimposition of
// the template, then every point is averaged over the datasets in which it is valid.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TQXPatient;
class TXRay;

// The running sums of one point over the datasets added.
struct TmultiPt {
  double x = 0;
  double y = 0;
  double z = 0;
  bool valid = false;   // at least one dataset gave this point valid
  int32_t count = 0;    // datasets that gave it valid
};
using TMultiPtAr = std::vector<TmultiPt>;

// Adds the valid points of d (after transferring it into its template); entry i is
// point i of d's Points.
void AddToPointSums(TXRay& d, TMultiPtAr& sums);

// Turns the sums into means and writes them into a (a point no dataset had valid
// becomes invalid at the origin), then transfers a into its template. Returns the
// largest count of any point: the datasets behind the most often valid point.
int32_t AverageFromPointSums(TXRay& a, TMultiPtAr& sums);

// Moves d onto target by the superimposition named supimpName of d's template (nothing
// when it is empty or names none). False, d unmoved, when its reference points are not
// all valid in d or the superimposition cannot be computed.
bool SuperimposeOnto(TXRay& target, TXRay& d, const std::string& supimpName);

// Builds one average. The first dataset that can be superimposed (or the reference, when
// given) is copied into the average; every dataset is moved onto that copy by the
// superimposition named supimpName (none when empty) and then summed. The datasets added
// are moved.
class TAverageBuilder {
public:
  // With meanDate false the average keeps the date taken of the dataset it was copied from.
  TAverageBuilder(std::string supimpName, TXRay* reference, bool meanDate = true);
  ~TAverageBuilder();

  // False when d cannot be used: the superimposition's reference points are not all
  // valid in d, or it cannot be computed. Nothing is summed then.
  bool Add(TXRay& d);
  bool Started() const { return average_ != nullptr; }
  // The average named "Average Dataset" with the comment "Average of %d datasets" and,
  // when dates were added, the mean date taken; count receives N. Null when nothing was
  // started. The builder is empty afterwards.
  std::unique_ptr<TXRay> Finish(int32_t& count);

private:
  std::string supimpName_;
  TXRay* reference_;
  bool meanDate_;
  std::unique_ptr<TXRay> average_;
  TMultiPtAr sums_;
};

// Adds value to a date sum that holds -0.5 while empty.
void AddToDateSum(double& sum, double value);

// Appends x to p keeping x's name (with " 2", " 3", ... when another record of p has it);
// returns x.
TXRay* AppendNamed(TQXPatient& p, std::unique_ptr<TXRay> x);

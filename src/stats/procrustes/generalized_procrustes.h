#pragma once
// Generalized Procrustes superimposition of the rows of a dataset table: every
// configuration centred, scaled to unit centroid size and rotated onto an iteratively
// refined consensus (row 0), then projected into the tangent space at the consensus.

#include <cstdint>
#include <stdexcept>

#include "stats/batch/dataset_table.h"

enum class TProcrustesKind { Partial, Full };  // Full scales each fit by cos(rho)
enum class TTangentProjection { Orthogonal, Stereographic, None };

struct TProcrustesResult {
  int32_t iterations = 0;
  double change = 0;  // squared change of the consensus in the last iteration
  bool stopped = false;  // a stop request ended the iteration early
};

// Raised for a table the superimposition cannot work on.
class EProcrustesInput : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The iteration ends when the consensus moves by less than this (sum of squared
// coordinate changes at unit size: about 1e-12 per coordinate, near the rounding of
// the fits), or after at most kProcrustesMaxIterations.
constexpr double kProcrustesTolerance = 1e-24;
constexpr int32_t kProcrustesMaxIterations = 100;

// Superimposes the table in place (see TDatasetTable). Each dataset row keeps
// ln(centroid size) and centroid size as read in its size columns; row 0 gets their
// means. Throws EProcrustesInput, naming the dataset, for fewer than two datasets, a
// coordinate that is NaN or infinite (with its point) or a configuration whose points all
// coincide. Small batches run on the calling thread, larger ones on all cores. Asks
// LongProcessGoOn once per iteration; a stop leaves the consensus of the last finished
// iteration and skips the projection.
TProcrustesResult GeneralizedProcrustes(TDatasetTable& table, TProcrustesKind kind,
                                        TTangentProjection projection);

// The steps of the iteration on rows of the table, for the ones who need one.
// Centres row r, stores ln(S) and S in its size columns while the last one is 0,
// scales it to unit centroid size S and answers 1/S. S is found without overflow or
// underflow for any finite coordinates.
double CenterAndScaleTableRow(TDatasetTable& table, size_t r);
// Rotates row r (centred, unit size) onto row ref by the best proper rotation.
void FitTableRowToRow(TDatasetTable& table, size_t r, size_t ref);
// Multiplies row r by cos(rho), or 1/cos(rho) with inverse, where rho = 2 asin(D/2) and
// D is the distance between rows r and ref.
void ScaleTableRowByCosRho(TDatasetTable& table, size_t r, size_t ref, bool inverse);

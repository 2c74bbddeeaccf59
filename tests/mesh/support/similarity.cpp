/*
 * Builds a fixed matrix taking row vector (1, 0, 0) to about (6.73, -2, 7).
 */
#include "mesh/support/similarity.h"

#include <cmath>

TMatrix4d SimilarityMatrix()
{
  const double c = SimilarityScale * std::cos(M_PI / 6), s = SimilarityScale * std::sin(M_PI / 6);
  return TMatrix4d{c, s, 0, 0, -s, c, 0, 0, 0, 0, SimilarityScale, 0, 5, -3, 7, 1};
}

#pragma once
// Recomputes the frames between the keys of movie channels. Smooth Motion runs a natural
// cubic spline through the keys of integer, real, colour and camera channels that have
// at least three keys; otherwise (Jagged Motion, or fewer keys) consecutive keys are
// joined linearly, rotations by spherical interpolation. Placement (matrix) channels are
// always joined piecewise; switches and modes are never interpolated. Frames before the
// first and after the last key are empty.

#include <memory>
#include <vector>

#include "document/patient/movie_frames.h"

// Smooth Motion chosen in the timeline; false (Jagged Motion) at start.
extern bool SmoothMotion;

// Natural cubic spline through (x, y): fills y2 with the second derivatives.
void CubicSpline(const std::vector<double>& x, const std::vector<double>& y,
                 std::vector<double>& y2);
double SplineInterpolation(const std::vector<double>& x, const std::vector<double>& y,
                           const std::vector<double>& y2, double xv);

void RecalcFramesInteger(std::vector<TMovieFrameInteger>& theFrames);
void RecalcFramesSingle(std::vector<TMovieFrameSingle>& theFrames);
void RecalcFramesRGB(std::vector<TMovieFrameRGB>& theFrames);
void RecalcFramesMatrix(std::vector<TMovieFrameMatrix>& theFrames);
void RecalcFramesCamera(std::vector<TMovieFrameCamera>& theFrames);

// Every channel of one owner: each row's array at framesIdx goes to the routine of the
// row's kind; other kinds are skipped.
void RecalcOwnerFrames(const TMovieAttributeArray& structure,
                       std::vector<std::unique_ptr<TMovieFrameArray>>& arrays);

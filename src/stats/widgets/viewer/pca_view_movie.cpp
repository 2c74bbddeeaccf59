/*
 * Turns the keyframes of form.movie into component values in the form and shows or renders the
 * result. CalcMovieFrames rebuilds the frames and ends in MovieTrackBarChange, which applies one
 * through SetMovieFrame and redraws, while SetToMovieFrames borrows the form's state for one
 * off-screen picture.
 */
#include "stats/widgets/viewer/pca_view_movie.h"

#include <QComboBox>
#include <QSlider>
#include <algorithm>

#include "platform/bitmap.h"
#include "stats/widgets/viewer/pca_view_3d.h"
#include "stats/widgets/viewer/pca_view_form.h"

void SetMovieFrame(TPCAViewForm& form, int32_t f)
{
  const TMovie& movie = form.movie;
  if (f < 0 || size_t(f) >= movie.MovieFrames.size() || movie.Keyframes.empty()) return;
  const TMovieFrame& frame = movie.MovieFrames[size_t(f)];
  // On the last keyframe k1 equals k, so the frame stands still there instead of reading past the
  // end.
  const size_t k = size_t(std::clamp<int32_t>(frame.key, 0, int32_t(movie.Keyframes.size()) - 1));
  const size_t k1 = std::min(k + 1, movie.Keyframes.size() - 1);
  const T1DSingleVector &a = movie.Keyframes[k], &b = movie.Keyframes[k1];
  if (form.pcaFramePosition.size() < a.size()) form.pcaFramePosition.resize(a.size(), 0.0f);
  for (size_t i = 0; i + 1 < form.pcaPCValues.size(); ++i) {
    if (i >= a.size() || i >= b.size()) continue;
    // From -2 to 4 at t 0.25 this gives -0.5. Entry 0 of pcaPCValues is skipped, so component i
    // lands at i + 1.
    const double v = double(a[i]) + (double(b[i]) - double(a[i])) * double(frame.t);
    form.pcaPCValues[i + 1] = v;
    form.pcaFramePosition[i] = float(v);
  }
  const int j = form.PCNumCB->currentIndex();
  form.pcaPCValue = j >= 1 && size_t(j) < form.pcaPCValues.size() ? form.pcaPCValues[size_t(j)] : 0;
}

bool SetToMovieFrames(TPCAViewForm& form, Bitmap& picture, int32_t f, int32_t w, int32_t h)
{
  if (f < 0 || size_t(f) >= form.movie.MovieFrames.size()) return false;
  // Saved before SetMovieFrame overwrites them and put back only after rendering, which reads them
  // from the form.
  const T1DRealVector values = form.pcaPCValues;
  const double value = form.pcaPCValue;
  SetMovieFrame(form, f);
  const bool plot = PlotShown(form);
  if (plot) form.plotDirty = true;
  const bool drawn = GetOpenGL3D_OffScreen(form, picture, w, h, plot);
  form.pcaPCValues = values;
  form.pcaPCValue = value;
  return drawn;
}

void MovieTrackBarChange(TPCAViewForm& form, int position)
{
  const int32_t f = position - 1;
  if (f < 0 || size_t(f) >= form.movie.MovieFrames.size()) return;
  SetMovieFrame(form, f);
  form.PCNumCBChange();
  form.DrawDisplay();
}

bool CalcMovieFrames(TPCAViewForm& form, bool toLast)
{
  form.movie.CalcMovieFrames();
  QSlider& bar = *form.MovieTrackBar;
  const int frames = static_cast<int>(form.movie.MovieFrames.size());
  bar.setEnabled(frames > 0);
  if (frames == 0) return false;
  {
    // Blocked so that the new range and value don't show frames themselves; the call below shows
    // the chosen one once.
    const QSignalBlocker block(&bar);
    bar.setRange(1, frames);
    bar.setValue(toLast ? frames : 1);
  }
  MovieTrackBarChange(form, bar.value());
  return true;
}

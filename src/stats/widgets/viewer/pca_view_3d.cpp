#include "stats/widgets/viewer/pca_view_3d.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

#include "framework/program/services.h"
#include "framework/widgets/base_form.h"
#include "framework/widgets/control_helpers.h"
#include "platform/bitmap.h"
#include "stats/widgets/batch_run.h"
#include "stats/widgets/plot/plot_view.h"
#include "stats/widgets/viewer/pca_shape_view.h"
#include "stats/widgets/viewer/pca_view_form.h"
#include "stats/widgets/viewer/pca_view_movie.h"

namespace {

Bitmap FromImage(const QImage& image)
{
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  Bitmap picture(argb.width(), argb.height());
  for (int y = 0; y < argb.height(); ++y)
    std::copy_n(reinterpret_cast<const uint32_t*>(argb.constScanLine(y)), argb.width(),
                picture.ScanLine(y));
  return picture;
}

QImage ToImage(const Bitmap& picture)
{
  return QImage(reinterpret_cast<const uchar*>(picture.Bits()), picture.Width(), picture.Height(),
                picture.Width() * 4, QImage::Format_ARGB32)
      .copy();
}

QWidget* ShownPanel(const TPCAViewForm& form)
{
  return PlotShown(form) ? form.PlotPanel : form.OpenGLPanel3D;
}

}  // namespace

std::string ChooseSaveFile(TPCAViewForm& form, const char* filter, const char* defaultExt,
                           const std::string& folder)
{
  if (form.chooseSaveFile) return form.chooseSaveFile(filter, defaultExt);
  return ChooseSaveFile(&form, QString::fromStdString(folder), QString::fromUtf8(filter),
                        QString::fromUtf8(defaultExt), true);
}

bool PlotShown(const TPCAViewForm& form)
{
  return form.PgCtrl->currentWidget() == form.TabPlot;
}

bool Is3DExport(const TPCAViewForm& form)
{
  return PlotShown(form) || (form.PgCtrl->currentWidget() == form.TabGraph &&
                             form.GraphicsPage->currentWidget() == form.Graphics3D);
}

bool GetOpenGL3D_OffScreen(TPCAViewForm& form, Bitmap& picture, int w, int h, bool plot)
{
  if (w <= 0 || h <= 0) return false;
  if (!plot) {
    Bitmap made;
    try {
      if (!form.ShapeView3D->RenderShape(w, h, made)) return false;
    } catch (const std::exception& e) {
      MainServices().PostToConsole(e.what(), 2, -1);
      return false;
    }
    picture = std::move(made);
    return true;
  }
  // The plot with its labels, rendered at the asked size.
  TPlotView* view = form.PlotPaintBox;
  QImage image;
  if (!view || !view->RenderPicture(w, h, image)) return false;
  picture = FromImage(image);
  return true;
}

void ActionCopy3DImageExecute(TPCAViewForm& form)
{
  if (!Is3DExport(form)) return;
  const TWaitCursor wait;
  const QWidget* panel = ShownPanel(form);
  Bitmap picture;
  if (!GetOpenGL3D_OffScreen(form, picture, panel->width(), panel->height(), PlotShown(form)))
    return;
  QApplication::clipboard()->setImage(ToImage(picture).convertToFormat(QImage::Format_RGB888));
}

void InstallShapeView3D(TPCAViewForm& form)
{
  auto* layout = new QVBoxLayout(form.OpenGLPaintBox);
  layout->setContentsMargins(0, 0, 0, 0);
  form.ShapeView3D = new TPCAShapeView(form, form.OpenGLPaintBox);
  layout->addWidget(form.ShapeView3D);
  QObject::connect(form.ActionCopy3DImage, &QAction::triggered, &form,
                   [&form] { ActionCopy3DImageExecute(form); });
  QObject::connect(form.MovieTrackBar, &QSlider::valueChanged, &form,
                   [&form](int position) { MovieTrackBarChange(form, position); });
}

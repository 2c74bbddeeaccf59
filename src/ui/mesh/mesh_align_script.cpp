// The callable rigid alignment: the automatic page's rigid steps over the alignment
// workers, with the settings given in place of the page's, run under the long-operation
// runner so that Stop ends it after the step under way.

#include <QThread>
#include <algorithm>

#include "framework/program/long_run.h"
#include "mesh/compare/align_thread.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"
#include "ui/mesh/mesh_align_frm.h"

void TMeshAlignFrm::AlignMeshToMesh(TMeshSurface* target, TMeshSurface* source, bool sourceSelection,
                                    bool excludeOverhang, int32_t overlap, double hardThreshold,
                                    int32_t matchingOpt, int32_t pointSampling, int32_t searchExact,
                                    int32_t iterations)
{
  if (!source || jobRunning_) return;
  if (!target) target = dynamic_cast<TMeshSurface*>(host_.referenceObject());
  if (!target || target == source) return;
  const bool locked = source->lockGroup != 0 && source->lockGroup == target->lockGroup &&
                      source->parent == target->parent;
  if (locked || hardThreshold < 0 || pointSampling <= 0 || overlap <= 0 || matchingOpt < 0 || matchingOpt > 3 ||
      searchExact < 0 || searchExact > 3 || (excludeOverhang && !target->HasConnectivity()))
    return;
  TAlignStepSettings settings;
  settings.alignMode = mamRigid;
  settings.overlap = float(std::clamp(overlap, 0, 100) / 100.0);
  settings.hardThreshold = hardThreshold * LengthUnitFactor;
  settings.ptCountS = std::min(pointSampling, int32_t(source->vertices.size()));
  settings.matchingOpt = matchingOpt;
  settings.searchExact = searchExact;
  settings.selectedOnly = sourceSelection;
  settings.excludeOverhang = excludeOverhang;
  TRecordLink<TMeshSurface> src(source), tgt(target);
  const auto targetCopy = MeshWorkCopy(*target, AlignTargetTree(settings));
  const auto sourceCopy = MeshWorkCopy(*source, TWorkTree::None);
  // The steps share their matching buffers and start each search from the last match.
  const auto memory = std::make_shared<TAlignRunMemory>();
  jobRunning_ = true;
  RunLongProcess(
      [&](TLongProcessStruct& run) {
        for (int32_t i = 0; i < iterations && src && tgt; ++i) {
          TMyAlignThread thread(*src, *tgt, settings, targetCopy, sourceCopy, memory);
          // The Results menu copies the distances of the last step, as after a window run.
          PairDistances.clear();
          alignThread_ = &thread;
          thread.Start();
          bool goOn = true;
          while (!thread.Finished()) {
            if (goOn && !LongProcessStep(run.gauge, int32_t(100.0 * i / iterations))) {
              goOn = false;
              thread.Terminate();
            }
            QThread::msleep(5);
          }
          thread.WaitFor();
          alignThread_ = nullptr;
          const TAlignStepResult& r = thread.Result();
          if (r.terminatedFlag || !goOn || !src || !tgt) break;
          PairDistances = r.theDistances;
          if (!r.Usable()) continue;
          ApplyStep(*src, r.theMatrix);
          PostStepLine(settings.ptCountS, r);
        }
      },
      {}, {.message = " Aligning meshes... ", .butCaption = "Stop"});
  jobRunning_ = false;
}

/*
 * Steps a soft body through time and maintains its rest shape. Both steppers fetch the pull force
 * once, then alternate between gathering forces on all particles and moving them. The rest shape
 * lives in two places, the particles' saved state and the elements' rest values, and
 * FreezeTransform renews both together. Clearing isReadyForFEM marks the implicit system as out of
 * date.
 */
#include "softbody/soft_body.h"

#include <algorithm>
#include <chrono>

#include "document/patient/record_types.h"
#include "framework/text/format_settings.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/model/mesh_settings.h"
#include "softbody/soft_body_host.h"

TInstalledLink<TSoftBodyHost> SoftBodyHost("soft-body host");

vectord3 SoftBodyPullForce()
{
  // With no host installed the pull is zero, so a body can still be stepped.
  TSoftBodyHost* host = SoftBodyHost.Installed();
  return host ? host->PullForce() : vectord3{0, 0, 0};
}

void SoftBodyReadout(const std::string& text)
{
  if (TSoftBodyHost* host = SoftBodyHost.Installed()) host->ShowReadout(text);
}

TSoftBody::TSoftBody()
{
  isExternal = true;
  SetColor(DefaultObjectColors[static_cast<size_t>(std::clamp(DefaultObjectColorIndex, 0, 5))]);
  name = Format(NameTemplate(), {1});
}

TSoftBody::~TSoftBody() = default;

void TSoftBody::GatherForces(bool damped, const vectord3& pull)
{
  // Elements sharing a particle add to the same accumulator, so it is cleared once before the
  // first of them.
  for (TSBParticle& p : vertices) p.ClearForce();
  for (THexaSoft& h : hexas) {
    if (damped) {
      h.ComputeForces();
    } else {
      h.ComputeStaticForces();
    }
    h.TransferForcesToParticles();
  }
  for (TTetraSoft& t : tetras) {
    t.ComputeForcesStiffness();
    t.TransferForcesToParticles();
  }
  // A body of 8 particles is pulled at index 7. The test for empty comes first because size() - 1
  // would wrap around at zero.
  if (!vertices.empty()) vertices[std::min<size_t>(20, vertices.size() - 1)].AddForce(pull);
}

void TSoftBody::ApplyTimeStep(float aStep)
{
  // Here loops counts calls, whereas ApplyTimeStepStatic restarts it and counts sub-steps.
  ++loops;
  SoftBodyReadout(IntToStr(loops));
  const vectord3 pull = SoftBodyPullForce();
  for (int subStep = 0; subStep <= 100; ++subStep) {
    // Forces are complete before any particle moves, so all elements see the same positions within
    // a sub-step.
    GatherForces(true, pull);
    for (TSBParticle& p : vertices) p.Euler(aStep, false);
  }
}

void TSoftBody::ApplyTimeStepStatic(float)
{
  using Clock = std::chrono::steady_clock;
  loops = 0;
  const Clock::time_point start = Clock::now();
  const vectord3 pull = SoftBodyPullForce();
  // The time is tested after the work, so at least one sub-step runs however slow it is.
  do {
    ++loops;
    GatherForces(false, pull);
    for (TSBParticle& p : vertices) p.QuasiStatic(0.001, false);
  } while (Clock::now() - start <= std::chrono::milliseconds(30));
  SoftBodyReadout(IntToStr(loops));
}

void TSoftBody::ResetShape()
{
  for (TSBParticle& p : vertices) {
    p.ClearForce();
    p.RestoreState();
  }
  isReadyForFEM = false;
}

bool TSoftBody::InitializeElements(size_t& badTetra)
{
  for (THexaSoft& h : hexas) h.InitializeRest();
  for (size_t i = 0; i < tetras.size(); ++i)
    if (!tetras[i].InitializeRest()) {
      // Elements after this one keep their old rest values, so a failure leaves the body half
      // updated and the caller must restore it.
      badTetra = i;
      return false;
    }
  return true;
}

void TSoftBody::FreezeTransform()
{
  // The whole particles are copied because SaveState below overwrites the saved state as well as
  // the positions being changed.
  const std::vector<TSBParticle> before = vertices;
  const bool mirror = !MatrixKeepsHandedness4x4D(theMatrix);
  const auto swapCorners = [this] {
    for (TTetraSoft& t : tetras) std::swap(t.vIdx[2], t.vIdx[3]);
  };
  for (TSBParticle& p : vertices) {
    p.pos = MatrixTransformPoint3S(p.pos, theMatrix);
    p.SaveState();
  }
  // The swap must precede InitializeElements, which would refuse the negative volumes of mirrored
  // tetrahedra.
  if (mirror) swapCorners();
  size_t bad = 0;
  if (!InitializeElements(bad)) {
    // Positions and corners go back first, as the rest values are then measured from them.
    // Swapping the corners a second time undoes the first.
    vertices = before;
    if (mirror) swapCorners();
    InitializeElements(bad);
    throw ESoftBodyError(Format(
        "The transformation flattens tetrahedron %d of \"%s\": it was not applied.",
        {static_cast<int32_t>(bad), name}));
  }
  // The particles now carry the transformation, so leaving the matrix in place would apply it
  // twice.
  theMatrix = MatrixIdentity4x4D();
  CalculateBoundingCoords();
  ClipReset(0);
  SetLinkDirty(true, d_ObjectResized, "");
  isReadyForFEM = false;
}

void TSoftBody::CalculateBoundingCoords()
{
  if (vertices.empty()) return;
  // The bounds start from a particle rather than from zero, which would stretch the box of a
  // distant body to the origin.
  std::array<double, 3> lo{vertices[0].pos[0], vertices[0].pos[1], vertices[0].pos[2]};
  std::array<double, 3> hi = lo;
  for (const TSBParticle& p : vertices)
    for (size_t a = 0; a < 3; ++a) {
      lo[a] = std::min(lo[a], double(p.pos[a]));
      hi[a] = std::max(hi[a], double(p.pos[a]));
    }
  boundingCoords = {lo, hi};
  FitClipToBounds();
}

void RegisterSoftBodyRecordType()
{
  RegisterPatientRecordType("SoftBody", &NewRecord<TSoftBody>);
}

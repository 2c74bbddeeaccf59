#pragma once
// The soft-body record of a patient: particles joined by linear tetrahedral elements or
// by hexahedral spring elements, stepped explicitly, by a time-boxed relaxation or, while
// the simulation runs, by the implicit linear finite-element solve (tetrahedra only), under
// the pull force of the soft-body page, drawn in the 3D view, and linked to a .tet or .hex
// file. Record and stepping are in
// soft_body.cpp; the implicit system, the files, the drawing and the undo snapshots each
// have their own file.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "document/patient/rad_child.h"
#include "framework/status.h"
#include "softbody/hexa_soft.h"
#include "softbody/sb_particle.h"
#include "softbody/tetra_soft.h"

class TProgressGauge;

class TSoftBody : public TRadChild {
public:
  TSoftBody();
  ~TSoftBody() override;

  // -- record and stepping (soft_body.cpp)
  std::string NameTemplate() const override { return "Soft Body %d"; }
  std::string XMLTypeName() const override { return "SoftBody"; }
  bool HasValidData() const override { return true; }
  void SaveCapturedView(int32_t) override {}
  void RestoreCapturedView(int32_t) override {}
  // Explicit step of 101 sub-steps of aStep: element forces, the pull force on particle
  // 20 (the last particle of a smaller body; none of an empty one), then Euler on every
  // particle.
  void ApplyTimeStep(float aStep);
  // Quasi-static relaxation: sub-steps of the undamped element forces and the pull force,
  // each moving every free particle by 0.001 times its force, until a sub-step ends more
  // than 30 ms after the call began; loops counts them. aStep is not used.
  void ApplyTimeStepStatic(float aStep);
  // Back to the rest state saved at loading or freezing; the next solve rebuilds.
  void ResetShape();
  // Bakes theMatrix into the particles, which become the new rest shape. A mirroring
  // matrix turns every tetrahedron inside out, so their corners 2 and 3 are swapped to
  // keep them valid. A matrix that flattens an element changes nothing and raises
  // ESoftBodyError.
  void FreezeTransform() override;
  // Bounds of the particles; the clip box follows them. Nothing for an empty body.
  void CalculateBoundingCoords() override;

  // -- implicit system (soft_body_implicit.cpp). The stiffness of the free particles'
  // coordinates is assembled straight into compressed rows (no dense matrix). Refused,
  // with the reason, when a body of tetrahedra, or a separate piece of it, has no fixed
  // particle (the matrix would be singular).
  TStatus PrepareImplicitSolveTetraFEM();
  // Solves K x = f (at most 50 conjugate-gradient iterations from the last solution) and
  // places every free particle at its rest position plus its displacement.
  TStatus ImplicitSolveTetraFEM();

  // -- files (soft_body_files.cpp). 0 success, -1 failure with the reason in
  // lastFileStatus. A failed read leaves the body as it was.
  int32_t LoadFromFile(const std::string& theFileName, TProgressGauge* aGauge);
  int32_t LoadFromTETFile(const std::string& theFileName, TProgressGauge* aGauge);
  int32_t LoadFromHEXFile(const std::string& theFileName, TProgressGauge* aGauge);
  // Written whole or not at all. Each file holds one kind of element: a body with
  // elements of the other kind is refused, so that none is lost.
  int32_t SaveToTETFile(const std::string& theFileName);
  int32_t SaveToHEXFile(const std::string& theFileName);
  // Loads fileName when a patient opens; a failure goes to the console.
  bool ReloadFromFile() override;
  // The patient's own copy when it is saved: aFileName with .hex for a body of hexahedra,
  // .tet otherwise, which becomes fileName; a failed write raises EStatusError with the
  // writer's reason.
  void SaveDefault(const std::string& aFileName) override;

  // -- drawing (soft_body_draw.cpp)
  void DrawOgl();
  void DrawOglSelection(uint32_t aColor) override;

  // -- undo (soft_body_undo.cpp): particles, matrix and corner order.
  TReturnStruct SnapshotForUndo(TUndoActionTypes theActions, const std::string& aCaption) override;
  TReturnStruct ObjectUndo() override;

  std::vector<TSBParticle> vertices;
  std::vector<THexaSoft> hexas;
  std::vector<TTetraSoft> tetras;
  bool isRunning = false;  // read by nothing
  int32_t loops = 0;
  std::vector<double> Kg;
  std::vector<int32_t> Kcols;
  std::vector<int32_t> Krows;
  std::vector<double> Fg;
  std::vector<double> Xg;
  std::vector<int32_t> posOfVertex;
  std::vector<int32_t> vertexAtPos;
  int32_t freeVertices = 0;
  bool isReadyForFEM = false;
  TStatus lastFileStatus;  // how the last read or write ended

private:
  // Clears the particle forces and gathers the element forces (the hexahedra's damped or
  // undamped) and the pull on particle 20 (the last of a smaller body).
  void GatherForces(bool damped, const vectord3& pull);
  // Rest state of every element from the current positions; false at the first
  // tetrahedron whose volume is not positive, its index in badTetra.
  bool InitializeElements(size_t& badTetra);
};

// A soft body that cannot be changed as asked; the message says why.
class ESoftBodyError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

void RegisterSoftBodyRecordType();

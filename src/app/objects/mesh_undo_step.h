#pragma once
// The undo step a mesh command takes before it changes the mesh.

#include <string>

#include "app/commands/file_questions.h"
#include "mesh/model/mesh_surface.h"

// Takes the mesh's undo step of `kinds`; when there is no memory to keep it, asks whether to
// go on without. False when the user does not want to go on. kept, when given, tells
// whether a step was kept.
inline bool SnapshotMeshOrAsk(TMeshSurface& aMesh, TUndoActionTypes kinds,
                              const std::string& caption, TFileQuestions& ask, bool* kept = nullptr)
{
  const TReturnStruct snapshot = aMesh.SnapshotForUndo(kinds, caption);
  if (kept) *kept = snapshot.returnType == rtOK && ObjectUndoLevels > 0;
  return snapshot.returnType != rtActionNoUndo ||
         ask.AskYes("",
                    "Not enough memory for allowing undo after this action.\r\nContinue anyway?",
                    false);
}

#pragma once

#include <string>

#include "document/patient/patient.h"
#include "document/patient/rad_child.h"

// Small record kinds standing for the real ones in tests of the record base.
class TTestMesh : public TRadChild {
public:
  std::string NameTemplate() const override { return "Mesh %d"; }
  void SaveCapturedView(int32_t) override {}
  void RestoreCapturedView(int32_t) override {}
  std::string XMLTypeName() const override { return "Mesh"; }
  void CalculateBoundingCoords() override { ++boundsComputed; }
  int boundsComputed = 0;
};

// A kind with neither a writer of its own nor a registered type name.
class TTestSoftBody : public TRadChild {
public:
  std::string NameTemplate() const override { return "Soft Body %d"; }
  void SaveCapturedView(int32_t) override {}
  void RestoreCapturedView(int32_t) override {}
};

class TTestImage : public TTestMesh {
public:
  std::string NameTemplate() const override { return "Image %d"; }
  std::string XMLTypeName() const override { return "Image"; }
  bool IsImageRecord() const override { return true; }
};

class TTestTracing : public TTestMesh {
public:
  std::string NameTemplate() const override { return "Dataset %d"; }
  bool IsTracingRecord() const override { return true; }
};

// Keeps snapshots of its one number, following the undo contract.
class TTestUndoRecord : public TTestMesh {
public:
  TReturnStruct SnapshotForUndo(TUndoActionTypes actions, const std::string& caption) override
  {
    return SnapshotWith(actions, caption, [this](TObjectUndoStackStruct& e) {
      e.hold1 = std::make_unique<MemoryStream>();
      e.hold1->Write(&value, sizeof value);
    });
  }
  TReturnStruct ObjectUndo() override
  {
    TReturnStruct result;
    if (undoStack.empty()) {
      result.errorCode = ECW_NothingToUndo;
      return result;
    }
    undoStack.back().hold1->SetPosition(0);
    undoStack.back().hold1->Read(&value, sizeof value);
    FreeUndo(static_cast<int32_t>(undoStack.size()) - 1);
    undoStack.pop_back();
    return result;
  }
  int value = 0;
};

// Registers the test kinds under the type names the real kinds use.
void RegisterTestRecordTypes();

#pragma once

#include <string>

#include "document/patient/rad_child.h"

// Records standing for the kinds that have no class of their own yet.
class TStubRecord : public TRadChild {
public:
  std::string NameTemplate() const override { return "Object %d"; }
  void SaveCapturedView(int32_t) override {}
  void RestoreCapturedView(int32_t) override {}
  void PushUndo(const std::string& caption)
  {
    SnapshotWith({}, caption, [](TObjectUndoStackStruct&) {});
  }
};

class TStubImage : public TStubRecord {
public:
  bool IsImageRecord() const override { return true; }
};
class TStubMesh : public TStubRecord {};
class TStubVolume : public TStubRecord {};

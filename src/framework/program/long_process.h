#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "framework/return_struct.h"
#include "framework/vector_types.h"

class TProgressGauge;

// The program-wide cancel flag of long operations: set by the cancel window (or any
// thread), polled by the operation's main loop, cleared before an operation starts.
extern std::atomic<bool> LongProcessStop;

// Parameters and result of a cancellable long operation. The general-purpose fields
// mean what each operation defines; the operation writes returnType and errorCode.
struct TLongProcessStruct {
  TReturnType returnType = rtOK;
  TErrorCode errorCode = EC_NoError;
  bool skipUndo = false;  // the operation is to skip its undo snapshot
  bool bool1 = false;
  bool bool2 = false;
  bool bool3 = false;
  int32_t int1 = 0;
  int32_t int2 = 0;
  int32_t int3 = 0;
  float single1 = 0.0f;
  float single2 = 0.0f;
  float single3 = 0.0f;
  TProgressGauge* gauge = nullptr;  // stepped by the operation; may be null; not owned
  TVd3Array vd3;  // points handed in or out
  void* obj = nullptr;  // whatever object the operation needs; not owned
};

// A long operation run by the cancel window: reads its parameters from the block
// and writes returnType and errorCode back into it (bind the object with a lambda).
using TLongProcedure = std::function<void(TLongProcessStruct& aStruct)>;

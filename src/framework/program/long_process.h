#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "framework/return_struct.h"
#include "framework/vector_types.h"

class TProgressGauge;

// The program-wide stop request of long operations: set by the Stop button of the run
// under way (from any thread), cleared when a run starts and when it ends, so that work
// started after a run is not stopped by it. Loops ask through LongProcessStep.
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
  TProgressGauge* gauge = nullptr;  // the run's progress object; may be null; not owned
  TVd3Array vd3;  // points handed in or out
  void* obj = nullptr;  // whatever object the operation needs; not owned
};

// Ends the operation with a fatal error of that code.
inline void RefuseLongProcess(TLongProcessStruct& aStruct, TErrorCode code)
{
  aStruct.returnType = rtFatal;
  aStruct.errorCode = code;
}

// A long operation run by RunLongProcess (framework/program/long_run.h): reads its
// parameters from the block and writes returnType and errorCode back into it (bind the
// object with a lambda).
using TLongProcedure = std::function<void(TLongProcessStruct& aStruct)>;

// Reports the progress of a long operation and asks whether to go on: moves gauge to
// position (ProgressBarStep; nothing for a null gauge), lets waiting events through when
// the run under way belongs to this thread and ~50 ms have passed since they last were,
// and answers false once a stop was asked (LongProcessStop, or the stop token of the
// worker thread running the operation). A heavy loop calls it once per row, slice or
// batch, a few times a second at least, and stops at once when it answers false,
// leaving its input as its contract says for a stop. Any thread; outside a run it only
// steps the bar and reads the flag.
bool LongProcessStep(TProgressGauge* gauge, int32_t position);
// The same question without moving a bar.
bool LongProcessGoOn();

// The system tick count (milliseconds since start-up, wrapping after 49.7 days). When it
// changed since the last call that looked, lets waiting events through as a step of the
// run under way on this thread does (see LongProcessStep), so that the window keeps
// answering the system during a loop that cannot stop; outside a run it only reads the
// clock.
int32_t KeepUIResponsive();

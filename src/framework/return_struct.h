#pragma once

#include <cstdint>
#include <string>

// The class of an operation's result.
enum TReturnType : uint8_t {
  rtOK,  // the operation succeeded
  rtFatal,  // the operation failed
  rtWarning,  // finished with a warning for the user
  rtTrue,  // yes-answer of an operation that answers a question
  rtFalse,  // no-answer of an operation that answers a question
  rtActionNoUndo,  // can proceed but cannot be undone (no memory for the snapshot)
};

// Why an operation failed; the ECW_ values accompany warnings.
enum TErrorCode : uint8_t {
  EC_NoError,
  EC_Unknown,
  EC_NoMemory,
  EC_UnrecognizedFormat,
  EC_FileNameNotValid,
  EC_FileLoadError,
  EC_FileOpenReadError,
  EC_FileNotFound,
  EC_FileZeroSize,
  EC_UserCancelled,
  EC_FolderCreateError,
  EC_ObjectSaveError,
  EC_PatientDelete_FileOpen,
  EC_PatientDelete_FileParse,
  EC_PatientDelete_TempFileCreate,
  EC_PatientDelete_TempFileCopy,
  EC_PatientDelete_FileDelete,
  EC_PatientDelete_FileRename,
  EC_VertexNotValid,
  EC_NoMeshData,
  EC_InvalidBoundary,
  EC_ZeroAreaTri,
  EC_GetVersionInfoFail,
  ECW_TexFileNameError,
  ECW_TexLoadError,
  ECW_NoMeshUnits,
  ECW_NothingToUndo,
  ECW_UserCancelled,
};

// The result of load, save and object operations. There is no general table of
// texts for error codes: the caller composes its message from title and subtitle.
struct TReturnStruct {
  TReturnType returnType = rtOK;
  TErrorCode errorCode = EC_NoError;
  std::string title;  // headline of the message the caller shows
  std::string subtitle;  // detail line of that message
};

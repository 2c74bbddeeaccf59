#pragma once

#include <string>
#include <vector>

// The commands of a parameter text (each argument in double quotes followed by one
// blank), as given to the program or handed over by a second start.

enum TParamCommandKind { pcLoad, pcLoadCreate, pcExit, pcForceCloseAll, pcToFront };

struct TParamCommand {
  TParamCommandKind kind = pcLoad;
  // Options of "/load" and "/loadcreate".
  std::string fileName;  // "f:"
  std::string name;  // "n:"
  std::string id;  // "id:"
  bool loadChildren = true;  // "c:" is "1"
  bool partial = false;  // "p:" is "1"
  // Options of "/loadcreate" only.
  std::string dob;  // "dob:"; empty: today
  bool female = true;  // "sex:" is "F"
  bool editProperties = false;  // "e:" is "1"
};

// Splits a parameter text into items as a delimited list with '"' as quote: blanks,
// control characters and commas separate items outside quotes; a quoted item runs to
// the next single '"' ("" inside stands for one '"').
std::vector<std::string> SplitParameterItems(const std::string& text);

// The commands of the items in their order. Items that are neither a command nor an
// option of the command before them are ignored.
std::vector<TParamCommand> ParseParameterCommands(const std::vector<std::string>& items);

// The command word as written in the log ("/load" ...).
const char* ParamCommandWord(TParamCommandKind kind);

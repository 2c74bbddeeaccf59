#pragma once
// Gives a run-time error the position of the node being evaluated.

#include <exception>

#include "script/script_error.h"
#include "script/syntax_tree.h"

// Gives the error the position of node unless an inner node already did; turns any
// other failure of a callee into a located script error.
template <class Body>
inline auto Located(TASTNode* node, Body&& body) -> decltype(body())
{
  try {
    return body();
  } catch (EScriptError& e) {
    if (!e.located) {
      e.located = true;
      e.line = node->line;
      e.col = node->col;
    }
    throw;
  } catch (const std::exception& e) {
    EScriptError located(e.what());
    located.located = true;
    located.line = node->line;
    located.col = node->col;
    throw located;
  }
}


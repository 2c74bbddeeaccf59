#pragma once
// Gives a run-time error the position of the node being evaluated.

#include <exception>
#include <new>

#include "script/script_error.h"
#include "script/syntax_tree.h"

// An error of text at the position of node.
inline EScriptError LocatedError(const TASTNode* node, const char* text)
{
  EScriptError located(text);
  located.located = true;
  located.line = node->line;
  located.col = node->col;
  return located;
}

// Gives the error the position of node unless an inner node already did; turns any
// other failure of a callee into a located script error (memory running out is said so).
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
  } catch (const std::bad_alloc&) {
    throw LocatedError(node, "Out of memory");
  } catch (const std::exception& e) {
    throw LocatedError(node, e.what());
  }
}

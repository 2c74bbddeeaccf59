#pragma once

#include <sstream>
#include <string>

#include "framework/xml/qx_sax.h"

// Runs the reader over a text and records its events, one per line:
//   "<name a=b ...|path" start, "/name|path" end, "T:text|path", "C:text|path", then
//   the tag kind of every OnTagRead as "#k".
struct SaxRecorder {
  std::string log;
  std::string Parse(const std::string& bytes)
  {
    std::istringstream in(bytes);
    TqxSAX* self = nullptr;
    TqxSAX sax(
        [&](const std::string& name, const TAttributes& attrs) {
          log += "<" + name;
          for (std::size_t i = 0; i < attrs.Count(); ++i) log += " " + attrs.Strings(i);
          log += "|" + self->XMLStack.DelimitedText() + "\n";
        },
        [&](const std::string& name) {
          log += "/" + name + "|" + self->XMLStack.DelimitedText() + "\n";
        },
        [&](const std::string& text) {
          log += "T:" + text + "|" + self->XMLStack.DelimitedText() + "\n";
        },
        [&](const std::string& text) {
          log += "C:" + text + "|" + self->XMLStack.DelimitedText() + "\n";
        },
        [&](TqxSAX&, const TqxSAXTag& tag) { log += "#" + std::to_string(tag.TagType) + "\n"; });
    self = &sax;
    sax.ParseStream(&in);
    return log;
  }
};

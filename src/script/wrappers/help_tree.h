#pragma once
// The help tree of the script classes that the Code Editor shows beside its editors.

#include <string>
#include <string_view>
#include <vector>

struct TScriptHelpNode {
  std::string text;
  std::vector<TScriptHelpNode> children;
};

// The node of a script class named as its ClassName gives it ("TQXmMesh"): the class's
// caption with a "Properties" and, for classes with methods, a "Methods" node, each
// holding one leaf per member as the help shows it. An empty node for other names.
TScriptHelpNode TreePopulateProperties(std::string_view className);

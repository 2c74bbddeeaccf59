#pragma once
// Small scenes for the export tests and a runner for outside tools.

#include <memory>
#include <string>

class VDrawCanvas;

// A closed recording: a parent object "Skull" holding a mesh of two triangles with
// normals (four positions), a child "Marker" of three points, and a line object.
std::unique_ptr<VDrawCanvas> SmallScene();
// A closed recording of one mesh of n x n quads (2 n^2 triangles, (n + 1)^2 positions).
std::unique_ptr<VDrawCanvas> GridScene(int n, const std::string& name = "Grid");

// Runs the shell command line (arguments quoted by the caller) and returns its
// standard output; exitCode gets the exit status.
std::string RunCommand(const std::string& command, int& exitCode);
std::string Quote(const std::string& text);

/*
 * Records small scenes for the export tests and runs outside tools through the shell. Both scene
 * builders close the canvas before handing it to the caller, who owns it. Quote wraps an argument,
 * such as a file name, before it joins the line given to RunCommand, which collects the output and
 * then the exit status.
 */
#include "export/export_fixtures.h"

#include <cstdio>
#include <sys/wait.h>

#include "math/geometry/matrix_ops.h"
#include "render/recorder/vdraw_canvas.h"

std::unique_ptr<VDrawCanvas> SmallScene()
{
  auto c = std::make_unique<VDrawCanvas>();
  c->AddObject("Skull", MatrixIdentity4x4D());
  c->Color(0.8f, 0.7f, 0.6f, 1);
  vdFace a, b;
  a.pt = {0, 1, 2};
  a.normal = {0, 0, 0};
  b.pt = {0, 2, 3};
  b.normal = {0, 0, 0};
  c->TriangleList({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, {{0, 0, 1}}, {}, {a, b});
  c->BeginChild();
  c->AddObject("Marker", MatrixIdentity4x4D());
  c->Color(1, 0, 0, 1);
  c->BeginPoints();
  c->Vertex(0, 0, 0);
  c->Vertex(1, 0, 0);
  c->Vertex(0.5f, 0, 0);
  c->EndDraw();
  c->EndChild();
  c->AddObject("Outline", MatrixIdentity4x4D());
  c->BeginLineStrip();
  c->Vertex(0, 0, 0);
  c->Vertex(5, 5, 5);
  c->Vertex(5, 0, 5);
  c->EndDraw();
  c->CloseAll();
  return c;
}

std::unique_ptr<VDrawCanvas> GridScene(int n, const std::string& name)
{
  auto c = std::make_unique<VDrawCanvas>();
  c->AddObject(name, MatrixIdentity4x4D());
  TV3Array positions;
  for (int y = 0; y <= n; ++y)
    for (int x = 0; x <= n; ++x) positions.push_back({float(x), float(y), float((x * y) % 7)});
  std::vector<vdFace> faces;
  faces.reserve(size_t(2) * n * n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const int i = y * (n + 1) + x;
      vdFace f;
      // Vertices run row by row, n + 1 to a row. For n = 4, cell x = 1, y = 2 has i = 11 and gives
      // 11, 12, 17 and 11, 17, 16.
      f.pt = {i, i + 1, i + n + 2};
      faces.push_back(f);
      f.pt = {i, i + n + 2, i + n + 1};
      faces.push_back(f);
    }
  c->TriangleList(positions, {}, {}, faces);
  c->CloseAll();
  return c;
}

std::string Quote(const std::string& text)
{
  std::string q = "'";
  // Nothing can be escaped inside single quotes, so a quote closes the string, adds \' and reopens
  // it.
  for (char ch : text) q += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return q + "'";
}

std::string RunCommand(const std::string& command, int& exitCode)
{
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    exitCode = -1;
    return out;
  }
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  const int status = pclose(pipe);
  // A command ended by a signal has no exit status and gives -1.
  exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

/*
 * Counts, vertex by vertex, the samples that pass when the vertex is drawn as a single point under
 * the given matrix, and hands each count to a callback. Depth, stencil and write masks are left as
 * the caller set them, so these decide what passes. Work runs in batches that reuse one pool of
 * query objects.
 */
#include <algorithm>
#include <vector>

#include "mesh/draw/mesh_draw_buffer.h"
#include "mesh/model/mesh_surface.h"
#include "render/gl_entry_points.h"
#include "render/primitives/draw_frame.h"
#include "render/shader_programs.h"

namespace {

constexpr int32_t QueryBatch = 10000;

}  // namespace

void CountVertexSamples(const TMeshSurface& m, const TMatrix4f& mvp,
                        const std::function<void(size_t vertex, uint32_t samples)>& passed,
                        const std::function<bool()>& stop)
{
  std::vector<GLuint> queries(QueryBatch);
  glGenQueries(QueryBatch, queries.data());
  {
    TPrimitiveFrame frame(ProgFlat, TPrimitiveFrame::RestoreProgram);
    glUniformMatrix4fv(frame.Uniform("sdrModelViewProjectionMatrix"), 1, GL_FALSE, mvp.data());
    glUniform4f(frame.Uniform("vertexColor"), 1, 1, 1, 1);
    const float none[3] = {0, 0, 0};
    frame.Upload(none, sizeof(none));
    frame.Attribute("vertexPos", 3, GL_FLOAT, false, 0, 0, true);
    const size_t count = m.vertices.size();
    // 25000 vertices make batches of 10000, 10000 and 5000. The stop callback is asked only
    // between batches, and vertices not reached get no call.
    for (size_t first = 0; first < count && !(stop && stop()); first += QueryBatch) {
      const size_t last = std::min(first + QueryBatch, count);
      for (size_t j = first; j < last; ++j) {
        const TMeshVertex& v = m.vertices[j];
        const float p[3] = {v.x, v.y, v.z};
        glBeginQuery(GL_SAMPLES_PASSED, queries[j - first]);
        glBufferData(GL_ARRAY_BUFFER, sizeof(p), p, GL_DYNAMIC_DRAW);
        glDrawArrays(GL_POINTS, 0, 1);
        glEndQuery(GL_SAMPLES_PASSED);
      }
      // Fetching a result waits for the GPU, so the whole batch is issued first.
      for (size_t j = first; j < last; ++j) {
        GLuint samples = 0;
        glGetQueryObjectuiv(queries[j - first], GL_QUERY_RESULT, &samples);
        passed(j, samples);
      }
    }
  }
  glDeleteQueries(QueryBatch, queries.data());
}

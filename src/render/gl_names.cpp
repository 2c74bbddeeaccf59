/*
 * Gives every context that owns names a serial number and keeps its counts and release queue under
 * it. A handle stores that serial, looks the record up under the registry lock, and finds nothing
 * once GLForgetContextNames has erased it. The current context comes from a thread-local set by
 * GLNamesContextCurrent, which therefore has to run on a thread before names are made or deleted
 * there. Deletion goes through DeleteName, at once from Reset or later from GLReleaseQueuedNames,
 * and the counts drop only when it succeeds or the context is forgotten.
 */
#include "render/gl_names.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/gl/gl_platform.h"
#include "render/gl_entry_points.h"
#include "render/gl_framebuffer_calls.h"

namespace {

struct TContextNames {
  HGLRC rc = nullptr;
  // Serials are handed out once, from 1 upwards, so a handle of a destroyed context cannot match a
  // later context that happens to get the same HGLRC value.
  uint64_t serial = 0;
  std::array<int64_t, GLNameKindCount> live{};
  // Names waiting for deletion; they stay counted in live until GL has deleted them.
  std::vector<std::pair<TGLNameKind, uint32_t>> queue;
};

// alive equals the sum of the live arrays of all contexts, so a change to one must be made to the
// other. Pointers returned by the two lookups point into the vector: use them only under the lock
// and not after contexts grows or shrinks.
struct TNameRegistry {
  std::mutex lock;
  std::vector<TContextNames> contexts;
  std::array<int64_t, GLNameKindCount> alive{};
  uint64_t nextSerial = 1;

  TContextNames* BySerial(uint64_t serial)
  {
    for (TContextNames& c : contexts)
      if (c.serial == serial) return &c;
    return nullptr;
  }
  TContextNames* ByContext(HGLRC rc)
  {
    for (TContextNames& c : contexts)
      if (c.rc == rc) return &c;
    return nullptr;
  }
  void Forget(TContextNames& c, TGLNameKind kind)
  {
    --c.live[size_t(kind)];
    --alive[size_t(kind)];
  }
};

// The context GLActivateContext made current on this thread (null: none). Kept here
// rather than asked of the platform, which may be gone when globals are destroyed.
thread_local HGLRC CurrentForNames = nullptr;

// Never destroyed: handles held by globals may give their names back during shut-down.
TNameRegistry& Registry()
{
  static auto* registry = new TNameRegistry;
  return *registry;
}

// Deletes one name in the current context; false when the call is not available.
bool DeleteName(TGLNameKind kind, uint32_t name)
{
  switch (kind) {
    case TGLNameKind::Texture:
      // A null entry point reports false, so the caller keeps the name queued instead of losing
      // track of it.
      if (!glDeleteTextures) return false;
      glDeleteTextures(1, &name);
      return true;
    case TGLNameKind::Buffer:
      if (!glDeleteBuffers) return false;
      glDeleteBuffers(1, &name);
      return true;
    case TGLNameKind::VertexArray:
      if (!glDeleteVertexArrays) return false;
      glDeleteVertexArrays(1, &name);
      return true;
    case TGLNameKind::Framebuffer: {
      const TFramebufferCalls gl;
      if (!gl.deleteFramebuffers) return false;
      gl.deleteFramebuffers(1, &name);
      return true;
    }
    case TGLNameKind::Renderbuffer: {
      const TFramebufferCalls gl;
      if (!gl.deleteRenderbuffers) return false;
      gl.deleteRenderbuffers(1, &name);
      return true;
    }
  }
  return false;
}

uint32_t GenerateName(TGLNameKind kind)
{
  // Stays 0 when the entry point is null; the handle constructor then makes an empty handle.
  GLuint name = 0;
  switch (kind) {
    case TGLNameKind::Texture:
      if (glGenTextures) glGenTextures(1, &name);
      break;
    case TGLNameKind::Buffer:
      if (glGenBuffers) glGenBuffers(1, &name);
      break;
    case TGLNameKind::VertexArray:
      if (glGenVertexArrays) glGenVertexArrays(1, &name);
      break;
    case TGLNameKind::Framebuffer:
      if (const TFramebufferCalls gl; gl.genFramebuffers) gl.genFramebuffers(1, &name);
      break;
    case TGLNameKind::Renderbuffer:
      if (const TFramebufferCalls gl; gl.genRenderbuffers) gl.genRenderbuffers(1, &name);
      break;
  }
  return name;
}

}  // namespace

TGLNameHandle::TGLNameHandle(TGLNameKind kind, uint32_t name) : kind_(kind)
{
  const HGLRC rc = CurrentForNames;
  // Leaves name_ at 0, so nothing is counted and Reset has nothing to give back.
  if (name == 0 || !rc) return;
  TNameRegistry& r = Registry();
  const std::lock_guard<std::mutex> guard(r.lock);
  TContextNames* c = r.ByContext(rc);
  // The record is made with the first name of a context: the first such context gets serial 1, the
  // next 2.
  if (!c) {
    r.contexts.push_back({rc, r.nextSerial++, {}, {}});
    c = &r.contexts.back();
  }
  ++c->live[size_t(kind)];
  ++r.alive[size_t(kind)];
  context_ = c->serial;
  name_ = name;
}

// The source ends with name 0, so its destructor returns early and the name is given back once.
// The counts do not change, as only the owner does.
TGLNameHandle::TGLNameHandle(TGLNameHandle&& other) noexcept
    : context_(std::exchange(other.context_, 0)),
      name_(std::exchange(other.name_, 0)),
      kind_(other.kind_)
{}

TGLNameHandle& TGLNameHandle::operator=(TGLNameHandle&& other) noexcept
{
  if (this != &other) {
    // The old name must go back before the members are overwritten, or no handle would be left to
    // release it.
    Reset();
    context_ = std::exchange(other.context_, 0);
    name_ = std::exchange(other.name_, 0);
    kind_ = other.kind_;
  }
  return *this;
}

uint32_t TGLNameHandle::Name() const
{
  if (name_ == 0) return 0;
  TNameRegistry& r = Registry();
  const std::lock_guard<std::mutex> guard(r.lock);
  return r.BySerial(context_) ? name_ : 0;
}

void TGLNameHandle::Reset() noexcept
{
  if (name_ == 0) return;
  const uint32_t name = std::exchange(name_, 0);
  TNameRegistry& r = Registry();
  const std::lock_guard<std::mutex> guard(r.lock);
  TContextNames* c = r.BySerial(std::exchange(context_, 0));
  if (!c) return;  // died with its context
  // Matching the thread's context keeps the GL call on the right thread. When DeleteName reports
  // false, control falls through to the queue.
  if (CurrentForNames == c->rc && DeleteName(kind_, name)) {
    r.Forget(*c, kind_);
    return;
  }
  // Reset is noexcept and runs in the destructor, so an exception escaping from here would end the
  // program.
  try {
    c->queue.emplace_back(kind_, name);
  } catch (...) {
    // Without memory for the queue the name stays until its context goes.
  }
}

template <TGLNameKind K>
TGLName<K> TGLName<K>::Generate()
{
  if (!CurrentForNames) return {};
  return TGLName(GenerateName(K));
}

// The body of Generate is visible in this file alone, so each kind needs its instantiation here; a
// new kind without one fails to link when used.
template TGLName<TGLNameKind::Texture> TGLName<TGLNameKind::Texture>::Generate();
template TGLName<TGLNameKind::Buffer> TGLName<TGLNameKind::Buffer>::Generate();
template TGLName<TGLNameKind::VertexArray> TGLName<TGLNameKind::VertexArray>::Generate();
template TGLName<TGLNameKind::Framebuffer> TGLName<TGLNameKind::Framebuffer>::Generate();
template TGLName<TGLNameKind::Renderbuffer> TGLName<TGLNameKind::Renderbuffer>::Generate();

void GLReleaseQueuedNames()
{
  const HGLRC rc = CurrentForNames;
  if (!rc) return;
  TNameRegistry& r = Registry();
  const std::lock_guard<std::mutex> guard(r.lock);
  TContextNames* c = r.ByContext(rc);
  if (!c) return;
  // Deleting inside the predicate works because erase_if calls it exactly once per element. Names
  // whose entry point is null stay queued for a later call.
  std::erase_if(c->queue, [&](const std::pair<TGLNameKind, uint32_t>& queued) {
    if (!DeleteName(queued.first, queued.second)) return false;
    r.Forget(*c, queued.first);
    return true;
  });
}

int64_t GLNamesAlive()
{
  TNameRegistry& r = Registry();
  const std::lock_guard<std::mutex> guard(r.lock);
  int64_t sum = 0;
  for (const int64_t alive : r.alive) sum += alive;
  return sum;
}

void GLNamesContextCurrent(TGLContext* rc)
{
  CurrentForNames = rc;
}

void GLForgetContextNames(TGLContext* rc)
{
  TNameRegistry& r = Registry();
  const std::lock_guard<std::mutex> guard(r.lock);
  const auto c = std::find_if(r.contexts.begin(), r.contexts.end(),
                              [rc](const TContextNames& entry) { return entry.rc == rc; });
  if (c == r.contexts.end()) return;
  // Must come before the erase, which destroys the counts being read. Held and queued names are
  // both in live: 3 held and 2 queued textures take 5 off alive.
  for (int32_t k = 0; k < GLNameKindCount; ++k) r.alive[size_t(k)] -= c->live[size_t(k)];
  r.contexts.erase(c);
}

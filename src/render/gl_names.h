#pragma once
// Owners of OpenGL object names. Every texture, buffer, vertex array, frame buffer and
// render buffer that outlives the function making it lives in one move-only handle.
// A handle remembers the rendering context it was made in; giving its name back deletes
// it at once when that context is current, and otherwise puts it in the context's
// release queue, which GLReleaseQueuedNames empties with the context current (at the
// start of every scene pass and before the view destroys its context). Names still held
// or queued when their context is destroyed die with it: the handles then read as
// empty, so a later context makes names of its own.
//
// The registry is process-wide and guarded by a lock, so a handle may be dropped on any
// thread; GL calls are made only on the thread where its context is current.

#include <cstdint>

struct TGLContext;

enum class TGLNameKind : uint8_t { Texture, Buffer, VertexArray, Framebuffer, Renderbuffer };
constexpr int32_t GLNameKindCount = 5;

class TGLNameHandle {
public:
  TGLNameHandle() = default;
  ~TGLNameHandle() { Reset(); }
  TGLNameHandle(TGLNameHandle&& other) noexcept;
  TGLNameHandle& operator=(TGLNameHandle&& other) noexcept;
  TGLNameHandle(const TGLNameHandle&) = delete;
  TGLNameHandle& operator=(const TGLNameHandle&) = delete;

  // The name, or 0 when the handle is empty or its context was destroyed.
  uint32_t Name() const;
  explicit operator bool() const { return Name() != 0; }
  // Gives the name back (deleted now or queued, as above); the handle is empty after.
  void Reset() noexcept;

protected:
  // Adopts a name just made in the current context (nothing for 0 or without one).
  TGLNameHandle(TGLNameKind kind, uint32_t name);

private:
  uint64_t context_ = 0;  // serial of the owning context in the registry
  uint32_t name_ = 0;
  TGLNameKind kind_ = TGLNameKind::Texture;
};

template <TGLNameKind K>
class TGLName : public TGLNameHandle {
public:
  TGLName() = default;
  // A new name made in the current context; empty when the call is not available.
  static TGLName Generate();
  // Takes ownership of a name made in the current context by a call of this kind.
  static TGLName Adopt(uint32_t name) { return TGLName(name); }

private:
  explicit TGLName(uint32_t name) : TGLNameHandle(K, name) {}
};

using TGLTexture = TGLName<TGLNameKind::Texture>;
using TGLBuffer = TGLName<TGLNameKind::Buffer>;
using TGLVertexArray = TGLName<TGLNameKind::VertexArray>;
using TGLFramebuffer = TGLName<TGLNameKind::Framebuffer>;
using TGLRenderbuffer = TGLName<TGLNameKind::Renderbuffer>;

// Deletes the names queued for the current context; nothing without one.
void GLReleaseQueuedNames();
// Names made through handles whose context still lives and that GL has not deleted yet
// (held or queued).
int64_t GLNamesAlive();
// The context made current on this thread (null: released); called by the registry of
// active contexts, whose activations every piece of GL work runs between.
void GLNamesContextCurrent(TGLContext* rc);
// The context is being destroyed (called by GLDestroyContext): its queued and held names
// go with it.
void GLForgetContextNames(TGLContext* rc);

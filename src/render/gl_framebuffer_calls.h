#pragma once
// The frame- and render-buffer calls, core or extension, whichever the current
// context offers. Resolve them with the context current.

#include "render/gl_entry_points.h"

struct TFramebufferCalls {
  TFramebufferCalls();
  // Every call of the single-sampled set exists.
  bool Complete() const;
  // Multisampled storage and blits exist as well.
  bool Multisampling() const { return renderbufferStorageMultisample && blitFramebuffer; }
  // Makes buffers a colour render buffer of that format and a depth-stencil one, w x h,
  // multisampled when samples is above 1; none stays bound.
  void MakeColourDepthRenderbuffers(GLuint (&buffers)[2], GLenum colour, GLsizei w, GLsizei h,
                                    GLsizei samples) const;
  // Attaches those two to the bound frame buffer.
  void AttachColourDepth(const GLuint (&buffers)[2]) const;

  PFNGLGENFRAMEBUFFERSPROC genFramebuffers;
  PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers;
  PFNGLBINDFRAMEBUFFERPROC bindFramebuffer;
  PFNGLCHECKFRAMEBUFFERSTATUSPROC checkStatus;
  PFNGLGENRENDERBUFFERSPROC genRenderbuffers;
  PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers;
  PFNGLBINDRENDERBUFFERPROC bindRenderbuffer;
  PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage;
  PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC renderbufferStorageMultisample;
  PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer;
  PFNGLFRAMEBUFFERTEXTURE2DPROC framebufferTexture2D;
  PFNGLBLITFRAMEBUFFERPROC blitFramebuffer;
};

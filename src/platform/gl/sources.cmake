list(APPEND PLATFORM_GL_SOURCES gl/gl_platform_qt.cpp gl/glyph_font_qt.cpp)

list(APPEND PLATFORM_GL_TEST_SOURCES gl/glyph_font_test.cpp)

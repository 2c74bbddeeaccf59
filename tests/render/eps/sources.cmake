list(APPEND RENDER_PART_TEST_SOURCES
  eps/feedback_builder_test.cpp
  eps/feedback_eps_test.cpp
)

list(APPEND RENDER_PART_SOURCES
  eps/feedback_builder.cpp
  eps/feedback_eps.cpp
  eps/recorded_scene_eps.cpp
)

list(APPEND FRAMEWORK_PART_SOURCES
  graphics/colour_conversions.cpp
  graphics/drawing_defaults.cpp
  graphics/jpeg_component_ids.cpp
  graphics/presentation_style.cpp
)

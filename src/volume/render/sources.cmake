# Appends this folder's files to VOLUME_SOURCES.
list(APPEND VOLUME_SOURCES
  render/transfer_widget.cpp
  render/transfer_lut.cpp
  render/transfer_file.cpp
  render/volume_render_settings.cpp)

# Appends this folder's files to VOLUME_SOURCES.
list(APPEND VOLUME_SOURCES
  render/transfer_widget.cpp
  render/transfer_widget_draw.cpp
  render/transfer_lut.cpp
  render/transfer_file.cpp
  render/volume_render_settings.cpp
  render/volume_draw_reports.cpp
  render/soft_ray_setup.cpp
  render/soft_ray_frame.cpp
  render/soft_ray_shading.cpp
  render/soft_ray_projection.cpp
  render/soft_ray_transfer.cpp
  render/soft_ray_isosurface.cpp
  render/soft_ray_present.cpp
  render/soft_ray_driver.cpp
  render/volume_shader_sources.cpp
  render/volume_shaders.cpp
  render/gpu_textures.cpp
  render/gpu_raycast.cpp
  render/volume_picking.cpp
  render/slice_bitmaps.cpp
  render/slice_drawing.cpp
  render/histogram_drawing.cpp
  render/marching_squares.cpp
  render/local_thresholds.cpp
  render/draw_change.cpp)

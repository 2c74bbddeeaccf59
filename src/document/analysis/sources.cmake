list(APPEND DOCUMENT_SOURCES
  analysis/xr_analysis.cpp
  analysis/xr_analysis_files.cpp
  analysis/xr_analysis_draw.cpp
  analysis/analysis_edits.cpp
  analysis/slot_kind_element.cpp
  analysis/xr_supimp.cpp
  analysis/supimp_edits.cpp
  analysis/xr_orient.cpp
  analysis/xr_orient_files.cpp
  analysis/orient_edits.cpp
  analysis/registration_steps.cpp
  analysis/supimp_movements.cpp
  analysis/orient_movements.cpp)

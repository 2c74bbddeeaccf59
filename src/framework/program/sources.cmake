list(APPEND FRAMEWORK_PART_SOURCES
  program/exception_class.cpp
  program/long_process.cpp
  program/long_run.cpp
  program/long_worker.cpp
  program/work_crew.cpp
  program/program_folders.cpp
  program/progress_bar_step.cpp
  program/services.cpp
  program/single_instance.cpp
  program/version.cpp
)

list(APPEND PLATFORM_INPUT_SOURCES input/input_events.cpp input/multiaxis_input.cpp input/raw_input.cpp)

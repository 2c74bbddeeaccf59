list(APPEND PLATFORM_INPUT_TEST_SOURCES input/input_events_test.cpp input/multiaxis_input_test.cpp
     input/raw_input_test.cpp)

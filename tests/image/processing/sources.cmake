# Appends this folder's tests to IMAGE_TEST_SOURCES.
list(APPEND IMAGE_TEST_SOURCES)

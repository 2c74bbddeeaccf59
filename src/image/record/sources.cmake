# Appends this folder's files to IMAGE_SOURCES.
list(APPEND IMAGE_SOURCES)

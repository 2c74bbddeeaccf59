/*
 * Defines the two shared clipboard pointers, both null at start.
 */
#include "document/elements/element_clipboard.h"

TXRayElement* CopiedElement = nullptr;
TXRayType* CopiedElementTemplate = nullptr;

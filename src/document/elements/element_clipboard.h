#pragma once

class TXRayElement;
class TXRayType;

// The element last copied in a template editor window and its template; null when none
// (and after the patient holding that template is closed, or the element is deleted).
// The Template menu's Paste copies it into the current template.
extern TXRayElement* CopiedElement;
extern TXRayType* CopiedElementTemplate;

#pragma once

#include <string>

class TRadChild;

// The caution the object tree's hint adds under a record's title: an image whose
// placement scales x and y differently ("Caution: image has non-uniform scaling"), a
// non-manifold mesh ("Caution: mesh is non-manifold"); empty when there is none.
std::string RecordCaution(const TRadChild& aRecord);

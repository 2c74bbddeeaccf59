#pragma once

#include <string>

// Options and helpers of the patients file shared by the reader, the writer and the
// in-place editing operations (the operations themselves are members of TQXPatient).

// Linked objects are read only while this is on; True at start. The open-patient
// commands set it from the Load Patients dialog. Linked objects skipped by a read are
// kept as raw XML in the patient and written back with it.
extern bool IncludeLinkedObjects;

// The "<!-- File produced by ... -->" line of the head, without line feed.
std::string PatientsFileComment();

// Raw XML kept as read (an element or its children) as the lines to write back: the
// line breaks before it and the white space after it dropped, one line feed added; the
// first line keeps the indentation it was read with. Empty for white space only.
std::string KeptXMLLines(const std::string& xml);

// A path read from a patients file, made safe: relative paths and absolute paths inside
// baseFolder are resolved inside baseFolder; any other absolute path (another machine's
// drive, a folder elsewhere) and any path with a ".." part is re-based by its last name
// into fallbackFolder. Both folders must be absolute. Returns empty when no usable name
// remains (the value is then refused).
std::string ResolveInsideFolder(const std::string& value, const std::string& baseFolder,
                                const std::string& fallbackFolder);

// The folder an objects-folder text of a patients file names when it is to be deleted:
// baseFolder joined with the text, strictly below baseFolder. Empty (refused) for an
// empty text, an absolute path, a path with a ".." part, and a path that leads out of
// baseFolder through a symbolic link.
std::string ObjectsFolderToDelete(const std::string& value, const std::string& baseFolder);

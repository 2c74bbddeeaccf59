#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TPatientQuestions;

// "Delete..." on a patients XML file: removes the patients of the rows and reports a
// failure by its code. Afterwards, when removed patients had objects folders that still
// exist below the file's folder, asks whether to delete them; returns those folders
// (names relative to the file's folder) on Yes, for the folder dialog; otherwise none.
std::vector<std::string> DeleteFromXMLFile(TPatientQuestions& ask, const std::string& aFileName,
                                           const std::vector<int32_t>& rows);

// "Delete..." on an old-format file: removes the lines of the numbers (counted from 1)
// through a complete rewrite that replaces the file atomically. False, with a message
// and the file unchanged, when it cannot be read or rewritten.
bool DeleteFromFile(TPatientQuestions& ask, const std::string& aFileName,
                    const std::vector<int32_t>& lineNumbers);

// Deletes a folder named relative to baseFolder with all its content, after checking
// again that it lies strictly below baseFolder. False when refused or not deleted.
bool DeleteObjectsFolder(const std::string& baseFolder, const std::string& name);

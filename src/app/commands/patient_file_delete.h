#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TPatientQuestions;

// The browser's "Delete..." for the selected rows of the listed file: with at least one
// row, asks for confirmation, then removes the rows from an old-format file (".csv") or a
// patients XML file (any other name). True when the file must be listed again (the user
// confirmed). foldersToOffer receives the objects folders the user chose to see in the
// "Delete Folders" dialog (TDeleteFoldersForm), relative to the file's folder.
bool ActionDeleteExecute(TPatientQuestions& ask, const std::string& aFileName,
                         const std::vector<int32_t>& rows,
                         std::vector<std::string>& foldersToOffer);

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

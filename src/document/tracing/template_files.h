#pragma once

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "framework/text/format_settings.h"

class TXRayType;
class TqxSAX;

struct TTemplateFileName {
  std::string fileName;  // templates folder + the file's name
  std::string templateName;  // the name stored in the file
};
using TTemplateFileNameArray = std::vector<TTemplateFileName>;

// The setting "QXR Path" (TemplatePath, framework/program/program_folders.h), or
// TemplatesFolder when it is empty, with a trailing separator: the folder template files
// are read from.
std::string TemplatesFolderPath();

// Why reading an XML template file failed: "near byte N: " and the error's text, N being
// where the parser stood, so that the user can find the place in the file.
std::string TemplateReadError(const TqxSAX& sax, const std::exception& e);

// The template name stored in a file: the first line of a ".qxr" file, the name of the
// root patientTemplate of a ".qxrx" file; "(Untitled)" for other extensions and for files
// that cannot be read or hold no name.
std::string ReadName(const std::string& aFileName);
// One entry per ".qxr" / ".qxrx" file of the templates folder (case-insensitive).
TTemplateFileNameArray GetTemplates();
// The first template file whose stored name equals aName (case-insensitive); empty when none.
std::string GetTemplateFileName(const std::string& aName);
void GetTemplateFileNames(const std::string& aName, std::vector<std::string>& theList);
// The file's modification time; false when the file does not exist.
bool TemplateFileDate(const std::string& aFileName, TDateTime& modified);

// The template file a dataset names by its file attribute, always inside the templates
// folder: folders and ".." parts are dropped down to the last name, and only ".qxr" and
// ".qxrx" names are accepted. Empty when no such name remains.
std::string ResolveTemplateFile(const std::string& fileAttribute);

// The loaded template of that name and file. The file is taken when it holds the template
// (names compared ignoring case); else the first file of the templates folder holding it,
// with console lines for a missing or mismatched file and for several holders. A missing
// file is also told in a message box unless silent. The result is the template in memory
// of that name (exact), file and file date, else the file read into a new template of
// that name (left empty when the file cannot be read, or marked fileMissing when none was
// found). The template stays in LoadedTypes.
TXRayType* GetOrLoadType(const std::string& aName, const std::string& aFileName, bool silent);
// The templates loaded by GetOrLoadType; the program frees them when they are no longer used.
std::vector<std::unique_ptr<TXRayType>>& LoadedTypes();

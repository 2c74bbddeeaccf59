#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TTextEncoding;

// The rows of the patient-file browser: one per patient of a patients file, numbered by
// its position in the file (the number the open and delete commands take).
struct TBrowserRow {
  int32_t index = 0;  // "#": 1-based position of the patient in the file
  std::string id, name, sex, birthDate, datasets;
  std::string objects;  // every object kind preceded by one blank, in file order
};

// The browser's columns, in order.
enum TBrowserColumn { bcIndex, bcID, bcName, bcSex, bcBirthDate, bcDatasets, bcObjects };
constexpr int BrowserColumnCount = 7;

// The filter: an edit counts when its trimmed text is not empty; it then passes a row
// whose value contains the text as typed, case-sensitively.
struct TBrowserFilter {
  bool enabled = false;
  std::string id, name, birthDate;
  bool Passes(const TBrowserRow& row) const;
};

// "2: Ceph | 1: Other": the count of each template name in order of first occurrence,
// names differing only in case counted under the first spelling.
std::string DatasetSummary(const std::vector<std::string>& templateNames);

// The patients of a file as rows, in file order, filtered. False when the file cannot be
// read; a file that does not parse, or is no patients file, gives no row.
// encoding, when given, receives the encoding the file was read in (unchanged when the
// file does not parse). damage, when given, receives why a file that was read gives no
// row though it should (damaged markup, no "patients" element); empty otherwise.
bool ListBrowserRows(const std::string& aFileName, const TBrowserFilter& filter,
                     std::vector<TBrowserRow>& rows, const TTextEncoding** encoding = nullptr,
                     std::string* damage = nullptr);

// The text of a row's column (the "#" number in decimal).
std::string BrowserCell(const TBrowserRow& row, int column);

// Sorting: "#" numerically (never equal), every other column by its text ignoring case.
// True when a goes before b.
bool BrowserRowBefore(const TBrowserRow& a, const TBrowserRow& b, int column, bool ascending);

// The lookup of automation and the command line by position, ID and name, over every
// row of the file (the browser's filter plays no part): exact comparisons, an empty value
// compared like any other; the bits of dontcare switch tests off (1 the position, 2 the
// ID, 4 the name). An old datasets file has no ID: its lines are tested by line number
// and name. The row numbers of the matches; empty when the file cannot be read.
std::vector<int32_t> GetRecordsByParams(const std::string& aFileName, int32_t idx,
                                        const std::string& aID, const std::string& aName,
                                        uint8_t dontcare);

// A row of an old datasets file: one per line, numbered by its line.
struct TCsvBrowserRow {
  int32_t index = 0;  // "#": 1-based line number
  std::string name, sex, date, templateName, comments, image;
};

// The old-format list's columns, in order.
enum TCsvBrowserColumn { ccIndex, ccName, ccSex, ccDate, ccTemplate, ccComments, ccObjects };

// The lines of an old datasets file as rows, filtered (the edits compare with comments,
// name and date taken as stored). Every line takes a number, also those filtered out.
// False when the file cannot be read.
bool ListCsvBrowserRows(const std::string& aFileName, const TBrowserFilter& filter,
                        std::vector<TCsvBrowserRow>& rows);
std::string CsvBrowserCell(const TCsvBrowserRow& row, int column);
bool CsvBrowserRowBefore(const TCsvBrowserRow& a, const TCsvBrowserRow& b, int column,
                         bool ascending);

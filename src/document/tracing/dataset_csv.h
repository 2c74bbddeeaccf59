#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/return_struct.h"

class TXRay;

// Datasets as lines of the old comma-separated datasets files: one dataset per line,
// Windows-1252 text ended by CR LF. A line begins with a 112-character head (patient
// name, date of birth, sex, date taken, magnification, comments, template name in
// fixed widths) that identifies the dataset in its file; then the image block and
// the points (x, y and, for 3D template points, z; "nil" when not valid).

// The whole line in Windows-1252, CR LF included.
std::string CsvDatasetLine(TXRay& aXRay);

// Reads the dataset on line number index (1-based; below 2 the first line) into aXRay.
// The image block is taken only with includeImage. 0 on success, otherwise the number
// of the reading step that failed: 1 no file, 2 the line cannot be read, 5 sex, 7 magnification,
// 9 template, 10 image block, 11 points. Values read before a failure stay.
int32_t LoadDatasetFromCsvFile(TXRay& aXRay, const std::string& aFileName, int32_t index,
                               bool includeImage);
// The lines of the file as LoadDatasetFromCsvFile numbers them (bytes as stored); false
// when the file cannot be read. With LoadDatasetFromCsvLine a run over many lines reads
// the file once.
bool ReadCsvDatasetLines(const std::string& aFileName, std::vector<std::string>& lines);
// Reads the dataset of one line of the file aFileName into aXRay; the results of
// LoadDatasetFromCsvFile from 5 on.
int32_t LoadDatasetFromCsvLine(TXRay& aXRay, const std::string& line, const std::string& aFileName,
                               bool includeImage);

// The 0-based number of the first line of the file whose head equals the dataset's;
// -1 when there is none or the file cannot be read.
int32_t DatasetPositionInCsvFile(TXRay& aXRay, const std::string& aFileName);

// Rewrites the file with the dataset's line in place of the line holding its head. The
// file is replaced whole or not at all; refused when no line or more than one line
// holds the head (two datasets sharing a head cannot be told apart).
TReturnStruct SaveDatasetToCsvFileReplace(TXRay& aXRay, const std::string& aFileName);
// Adds the dataset's line at the end of the file; creates the file when missing.
TReturnStruct SaveDatasetToCsvFileAppend(TXRay& aXRay, const std::string& aFileName);
// Writes lines made by CsvDatasetLine followed by one line break as the file's whole
// content.
TReturnStruct SaveCsvBlockCreate(const std::string& aFileName, const std::string& lines);
// Adds lines made by CsvDatasetLine (without the last line's break), followed by one
// line break, at the end of the file; creates the file when missing.
TReturnStruct SaveCsvBlockAppend(const std::string& aFileName, const std::string& lines);

// Line n of a text file (1-based; the first line when n <= 1), without its line end;
// false when the file cannot be read or has fewer lines.
bool ReadTextFileLine(const std::string& aFileName, int32_t n, std::string& s);
// The 1-based number of the first line of the file whose first 112 characters (a
// dataset's head) equal text exactly; 0 when no line does or the file does not exist;
// -1 when the file cannot be read.
int32_t FindLineInTextFile(const std::string& aFileName, const std::string& text);

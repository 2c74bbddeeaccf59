/*
 * Changes cells or table first and then brings the other into line. Fill and paste write grid text
 * and let ApplyDataGridChanges parse it back, while sorting reorders the table and refills the
 * grid from it. Copied cells pass through Quoted; pasted text passes through Lines and then
 * Fields, which undo that quoting. Names, groups, X and score rows are parallel arrays, so
 * inserting, removing or reordering specimens must treat them alike.
 */
#include "stats/shape/data_grid_commands.h"

#include <algorithm>
#include <numeric>

#include "framework/text/format_settings.h"

namespace {

// The cell a"b comes out as "a""b"; a cell with none of these characters goes out unchanged.
std::string Quoted(const std::string& cell)
{
  if (cell.find_first_of("\t\r\n\"") == std::string::npos) return cell;
  std::string out = "\"";
  for (char c : cell) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// The lines of text; a final line break ends the last line without starting another.
std::vector<std::string> Lines(const std::string& text)
{
  std::vector<std::string> lines;
  std::string line;
  bool inQuotes = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A doubled quote flips the state twice and so leaves it unchanged. The quotes stay in the
    // line because Fields still needs them; an unclosed quote draws the rest of the text into one
    // line.
    if (c == '"') inQuotes = !inQuotes;
    if (!inQuotes && (c == '\r' || c == '\n')) {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// The fields of line: every separator ends one; double quotes group, "" is a quote.
std::vector<std::string> Fields(const std::string& line, char separator)
{
  // An empty line yields one empty field. Two separators in a row yield an empty field between
  // them, which keeps later fields in their columns.
  std::vector<std::string> fields(1);
  bool inQuotes = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') {
      if (inQuotes && i + 1 < line.size() && line[i + 1] == '"') {
        fields.back() += '"';
        ++i;
      } else {
        inQuotes = !inQuotes;
      }
    } else if (c == separator && !inQuotes) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

bool IsNumber(const std::string& text, const TFormatSettings& settings)
{
  double v = 0;
  return TryStrToFloat(text, v, settings);
}

// Partitions around a copy of the middle key, since a swap may move the original, and repeats each
// swap in index. Keys 3, 1, 2 become 1, 2, 3 with index 1, 2, 0, the old position of each key. The
// scans stop at keys equal to the pivot, so equal keys may change their order. Needs at least one
// key between lo and hi.
template <typename Key, typename Less>
void QuickSort(std::vector<Key>& keys, std::vector<size_t>& index, int64_t lo, int64_t hi, Less less)
{
  int64_t i = lo, j = hi;
  const Key pivot = keys[static_cast<size_t>((lo + hi) / 2)];
  do {
    while (less(keys[static_cast<size_t>(i)], pivot)) ++i;
    while (less(pivot, keys[static_cast<size_t>(j)])) --j;
    if (i <= j) {
      std::swap(keys[static_cast<size_t>(i)], keys[static_cast<size_t>(j)]);
      std::swap(index[static_cast<size_t>(i)], index[static_cast<size_t>(j)]);
      ++i;
      --j;
    }
  } while (i <= j);
  if (lo < j) QuickSort(keys, index, lo, j, less);
  if (i < hi) QuickSort(keys, index, i, hi, less);
}

// Sorts keys in place, so callers pass a copy of the table's values.
template <typename Key>
std::vector<size_t> SortedOrder(std::vector<Key>& keys, bool ascending)
{
  std::vector<size_t> index(keys.size());
  std::iota(index.begin(), index.end(), 0);
  // Without this, the pivot would be read from an empty vector.
  if (keys.empty()) return index;
  const int64_t hi = static_cast<int64_t>(keys.size()) - 1;
  if (ascending) QuickSort(keys, index, 0, hi, [](const Key& a, const Key& b) { return a < b; });
  else QuickSort(keys, index, 0, hi, [](const Key& a, const Key& b) { return b < a; });
  return index;
}

// Element k of the result is the old element index[k]; where v is too short for that, a default
// value takes its place.
template <typename T>
void Permute(std::vector<T>& v, const std::vector<size_t>& index)
{
  std::vector<T> out;
  out.reserve(index.size());
  for (size_t i : index) out.push_back(i < v.size() ? v[i] : T{});
  v = std::move(out);
}

}  // namespace

TGridRect ColumnSelection(const TDataGrid& grid, int32_t col)
{
  return {col, 1, col, grid.RowCount() - 1};
}

TGridRect AllCells(const TDataGrid& grid)
{
  return {1, 1, grid.ColCount() - 1, grid.RowCount() - 1};
}

std::string GridCopyText(const TDataGrid& grid, const TGridRect& selection)
{
  std::string text;
  for (int32_t r = selection.top; r <= selection.bottom; ++r) {
    if (r > selection.top) text += "\r\n";
    for (int32_t c = selection.left; c <= selection.right; ++c) {
      if (c > selection.left) text += '\t';
      text += Quoted(grid.Cell(c, r));
    }
  }
  return text;
}

void GridFill(TSpecimenTable& table, TDataGrid& grid, const TGridRect& selection, const std::string& text,
              const TFormatSettings& settings)
{
  for (int32_t r = selection.top; r <= selection.bottom; ++r)
    for (int32_t c = selection.left; c <= selection.right; ++c) grid.Cell(c, r) = text;
  ApplyDataGridChanges(table, grid, settings);
}

void GridDeleteRows(TSpecimenTable& table, TDataGrid& grid, int32_t top, int32_t bottom,
                    const TFormatSettings& settings)
{
  if (top < 1 || bottom < top) return;
  table.DeleteRows(static_cast<size_t>(top - 1), static_cast<size_t>(bottom - 1));
  // The grid must lose the same rows: the next call reads by position and would otherwise store
  // the deleted rows' text into the specimens that moved up.
  grid.cells.erase(grid.cells.begin() + top, grid.cells.begin() + std::min(bottom + 1, grid.RowCount()));
  ApplyDataGridChanges(table, grid, settings);
}

bool GridPaste(TSpecimenTable& table, TDataGrid& grid, const std::string& text, int32_t startCol,
               int32_t startRow, const TFormatSettings& settings)
{
  if (text.empty()) return false;
  // One tab anywhere makes tabs the separator for all lines, so blanks inside names then survive.
  const char separator = text.find('\t') != std::string::npos ? '\t' : ' ';
  const std::vector<std::string> lines = Lines(text);
  bool failed = false, written = false;
  for (size_t j = 0; j < lines.size(); ++j) {
    const int32_t row = startRow + static_cast<int32_t>(j);
    if (row >= grid.RowCount()) break;
    const std::vector<std::string> fields = Fields(lines[j], separator);
    for (size_t m = 0; m < fields.size(); ++m) {
      const int32_t col = startCol + static_cast<int32_t>(m);
      if (col >= grid.ColCount()) break;
      // Names take any text. A refused field leaves its cell as it was, and the fields after it
      // still go to their own columns.
      if (col > gcName && !IsNumber(fields[m], settings)) {
        failed = true;
        continue;
      }
      grid.Cell(col, row) = fields[m];
      written = true;
    }
  }
  if (written) {
    grid.enabled = true;
    ApplyDataGridChanges(table, grid, settings);
  }
  return failed;
}

bool GridPasteNewRows(TSpecimenTable& table, TDataGrid& grid, const std::string& text, int32_t startCol,
                      int32_t startRow, int32_t numOfPCs, const TFormatSettings& settings)
{
  if (text.empty()) return false;
  const char separator = text.find('\t') != std::string::npos ? '\t' : ' ';
  const std::vector<std::string> lines = Lines(text);
  const size_t L = lines.size(), rowLength = static_cast<size_t>(std::max(0, numOfPCs)) + 2;
  // The specimen of every new grid row, the existing ones keeping all their values.
  table.EqualizeLengths();
  table.NamesData.resize(table.Count());
  // For startRow 2 this is index 2, behind the specimen of grid row 2, so the first new grid row
  // is 3; 0 inserts before all specimens.
  const size_t at = static_cast<size_t>(std::clamp<int32_t>(startRow, 0, static_cast<int32_t>(table.Count())));
  const auto insert = [&](auto& v, auto value) { v.insert(v.begin() + static_cast<std::ptrdiff_t>(at), L, value); };
  insert(table.PCScoresData, T1DRealVector(rowLength, 0.0));
  insert(table.GroupsData, 0);
  insert(table.XData, 0.0f);
  insert(table.NamesData, std::string());
  for (auto& row : table.PCScoresData) row.resize(rowLength, 0.0);
  // The grid needs its new rows, and the current text of the old ones, before the fields are
  // written, because every cell is read back at the end.
  FillGrid(table, grid, settings);

  bool failed = false;
  for (size_t t = 0; t < L; ++t) {
    const int32_t row = static_cast<int32_t>(at + t) + 1;
    const std::vector<std::string> fields = Fields(lines[t], separator);
    for (size_t m = 0; m < fields.size(); ++m) {
      const int32_t col = startCol + static_cast<int32_t>(m);
      if (col >= grid.ColCount()) break;
      // A blank field counts as 0 in a number column, not as a failure; a refused one keeps the
      // "0" that FillGrid wrote.
      const bool blank = fields[m].find_first_not_of(' ') == std::string::npos;
      if (col > gcName && !blank && !IsNumber(fields[m], settings)) {
        failed = true;
        continue;
      }
      grid.Cell(col, row) = blank && col > gcName ? "0" : fields[m];
    }
  }
  ApplyDataGridChanges(table, grid, settings);
  return failed;
}

void DataSort(TSpecimenTable& table, TDataGrid& grid, int32_t col, bool ascending,
              const TFormatSettings& settings)
{
  const size_t N = table.Count();
  if (col < 1 || col >= grid.ColCount() || N == 0) return;
  table.EqualizeLengths();
  table.NamesData.resize(N);
  std::vector<size_t> index;
  if (col == gcName) {
    std::vector<std::string> keys = table.NamesData;
    index = SortedOrder(keys, ascending);
  } else {
    // Groups and X are widened to double so that one key type serves all number columns; grid
    // column 4 reads score index 1.
    std::vector<double> keys(N);
    for (size_t i = 0; i < N; ++i) {
      if (col == gcGroup) keys[i] = table.GroupsData[i];
      else if (col == gcX) keys[i] = table.XData[i];
      else keys[i] = table.PCScoresData[i][static_cast<size_t>(col - 3)];
    }
    index = SortedOrder(keys, ascending);
  }
  Permute(table.PCScoresData, index);
  Permute(table.GroupsData, index);
  Permute(table.XData, index);
  Permute(table.NamesData, index);
  FillGrid(table, grid, settings);
}

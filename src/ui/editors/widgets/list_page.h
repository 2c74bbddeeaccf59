#pragma once

#include <vector>

class QListWidget;
class QPushButton;
class QTabWidget;
class TRefListBox;
class TXRayElement;

// A page of candidates and chosen elements side by side: the candidates' list (sorted,
// multi-select), "&Include >>", the chosen list (multi-select, drag) and "<< Remo&ve".
struct TListPage {
  QListWidget* all;
  QPushButton* include;
  TRefListBox* in;
  QPushButton* remove;
};

struct TNamedList {
  const char* name;
  const char* caption;
};

TListPage MakeListPage(QTabWidget* pages, const char* pageName, const char* pageCaption,
                       TNamedList all, const char* includeName, TNamedList in,
                       const char* removeName);

// The names of the elements (empty entries as empty rows), with drawing suspended and the
// horizontal extent fitted to the widest name.
void FillNameList(QListWidget* list, const std::vector<TXRayElement*>& elements);

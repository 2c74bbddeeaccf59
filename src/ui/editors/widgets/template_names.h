#pragma once

#include <memory>
#include <vector>

class QComboBox;
class QString;
class QListWidget;
class TXRayElement;

// Element-name lists of the editors' combos and list boxes. Each takes the control and
// the elements in list order; the Add forms append, the Fill forms clear first. A combo
// or list box that adds items select item 0 afterwards when it holds any. A combo marked
// sorted (SetSortedCombo) keeps its items in alphabetical order, as a sorted list does.
using TElementPtrs = std::vector<TXRayElement*>;
using TOwnedElements = std::vector<std::unique_ptr<TXRayElement>>;

// Marks a combo as sorted: names added later go to their alphabetical place
// (case-insensitive).
void SetSortedCombo(QComboBox* aCB);

void FillCBNames(QComboBox* aCB, const TElementPtrs& aL);
void AddCBNames(QComboBox* aCB, const TElementPtrs& aL);
void FillCBNames(QComboBox* aCB, const TOwnedElements& aL);
void AddCBNames(QComboBox* aCB, const TOwnedElements& aL);
// Without aElem.
void FillCBNamesExcept(QComboBox* aCB, const TElementPtrs& aL, const TXRayElement* aElem);
void AddCBNamesExcept(QComboBox* aCB, const TElementPtrs& aL, const TXRayElement* aElem);
void FillCBNamesExcept(QComboBox* aCB, const TOwnedElements& aL, const TXRayElement* aElem);
void AddCBNamesExcept(QComboBox* aCB, const TOwnedElements& aL, const TXRayElement* aElem);
// Two items per element: its name, then "[R] " and its name (the reference dataset's).
void FillCBNamesRef(QComboBox* aCB, const TElementPtrs& aL);
void AddCBNamesRef(QComboBox* aCB, const TElementPtrs& aL);
void FillCBNamesRef(QComboBox* aCB, const TOwnedElements& aL);
void AddCBNamesRef(QComboBox* aCB, const TOwnedElements& aL);

void FillLBNames(QListWidget* aLB, const TElementPtrs& aL);
void AddLBNames(QListWidget* aLB, const TElementPtrs& aL);
void FillLBNames(QListWidget* aLB, const TOwnedElements& aL);
void AddLBNames(QListWidget* aLB, const TOwnedElements& aL);
void FillLBNamesRef(QListWidget* aLB, const TElementPtrs& aL);
void AddLBNamesRef(QListWidget* aLB, const TElementPtrs& aL);
void FillLBNamesRef(QListWidget* aLB, const TOwnedElements& aL);
void AddLBNamesRef(QListWidget* aLB, const TOwnedElements& aL);

// The raw pointers of an owning list, in order.
TElementPtrs ElementPtrs(const TOwnedElements& aL);

// Selects the combo item whose text is exactly aName (case-sensitive); false (selection
// unchanged) when none.
bool SelectCBText(QComboBox* aCB, const QString& aName);

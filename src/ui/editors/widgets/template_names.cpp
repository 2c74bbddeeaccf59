/*
 * Fills combo boxes and list boxes with element names. The Fill functions clear the control and
 * hand over to the matching Add function, which appends and then selects the first row. The
 * overloads for owned lists convert to raw pointers and take the same path. SetSortedCombo must
 * come before filling, because the mark is read as each name goes in. Names are read without a
 * null test, so the lists must hold no null elements.
 */
#include "ui/editors/widgets/template_names.h"

#include <QComboBox>
#include <QListWidget>

#include "document/elements/xray_element.h"
#include "framework/widgets/control_helpers.h"

namespace {

constexpr const char* kSortedProperty = "morvaneSorted";

void AddComboItem(QComboBox* aCB, const QString& text)
{
  // A combo that was not marked has no such property, which reads as false.
  if (!aCB->property(kSortedProperty).toBool()) {
    aCB->addItem(text);
    return;
  }
  int at = 0;
  // Passing equal names too puts a new one after them: adding a1 to A1, B gives A1, a1, B. The
  // place is right only if the items present are already in order.
  while (at < aCB->count() && QString::compare(aCB->itemText(at), text, Qt::CaseInsensitive) <= 0)
    ++at;
  aCB->insertItem(at, text);
}

void SelectFirst(QComboBox* aCB)
{
  // An empty control is left without a current row.
  if (aCB->count() > 0) aCB->setCurrentIndex(0);
}

void SelectFirst(QListWidget* aLB)
{
  if (aLB->count() > 0) aLB->setCurrentRow(0);
}

QString RefName(const TXRayElement* e)
{
  return QStringLiteral("[R] ") + Q(e->name);
}

}  // namespace

TElementPtrs ElementPtrs(const TOwnedElements& aL)
{
  TElementPtrs out;
  out.reserve(aL.size());
  // The pointers own nothing and hold only while aL keeps its elements.
  for (const auto& e : aL) out.push_back(e.get());
  return out;
}

void SetSortedCombo(QComboBox* aCB)
{
  // Only sets the mark; items already in the combo keep their order.
  aCB->setProperty(kSortedProperty, true);
}

void AddCBNames(QComboBox* aCB, const TElementPtrs& aL)
{
  for (const TXRayElement* e : aL) AddComboItem(aCB, Q(e->name));
  SelectFirst(aCB);
}

void FillCBNames(QComboBox* aCB, const TElementPtrs& aL)
{
  aCB->clear();
  AddCBNames(aCB, aL);
}

void AddCBNamesExcept(QComboBox* aCB, const TElementPtrs& aL, const TXRayElement* aElem)
{
  // Compared by address, so another element with the same name is still listed, and a null aElem
  // leaves out nothing.
  for (const TXRayElement* e : aL)
    if (e != aElem) AddComboItem(aCB, Q(e->name));
  SelectFirst(aCB);
}

void FillCBNamesExcept(QComboBox* aCB, const TElementPtrs& aL, const TXRayElement* aElem)
{
  aCB->clear();
  AddCBNamesExcept(aCB, aL, aElem);
}

void AddCBNamesRef(QComboBox* aCB, const TElementPtrs& aL)
{
  for (const TXRayElement* e : aL) {
    AddComboItem(aCB, Q(e->name));
    // In a sorted combo the prefix is compared as well, so this entry need not follow its plain
    // name.
    AddComboItem(aCB, RefName(e));
  }
  SelectFirst(aCB);
}

void FillCBNamesRef(QComboBox* aCB, const TElementPtrs& aL)
{
  aCB->clear();
  AddCBNamesRef(aCB, aL);
}

void AddLBNames(QListWidget* aLB, const TElementPtrs& aL)
{
  for (const TXRayElement* e : aL) aLB->addItem(Q(e->name));
  SelectFirst(aLB);
}

void FillLBNames(QListWidget* aLB, const TElementPtrs& aL)
{
  aLB->clear();
  AddLBNames(aLB, aL);
}

void AddLBNamesRef(QListWidget* aLB, const TElementPtrs& aL)
{
  for (const TXRayElement* e : aL) {
    aLB->addItem(Q(e->name));
    // For elements A and B the added rows are A, [R] A, B, [R] B.
    aLB->addItem(RefName(e));
  }
  SelectFirst(aLB);
}

void FillLBNamesRef(QListWidget* aLB, const TElementPtrs& aL)
{
  aLB->clear();
  AddLBNamesRef(aLB, aL);
}

void FillCBNames(QComboBox* aCB, const TOwnedElements& aL)
{
  // The temporary pointer list may end with this call, as the combo receives only the names.
  FillCBNames(aCB, ElementPtrs(aL));
}

void AddCBNames(QComboBox* aCB, const TOwnedElements& aL)
{
  AddCBNames(aCB, ElementPtrs(aL));
}

void FillCBNamesExcept(QComboBox* aCB, const TOwnedElements& aL, const TXRayElement* aElem)
{
  FillCBNamesExcept(aCB, ElementPtrs(aL), aElem);
}

void AddCBNamesExcept(QComboBox* aCB, const TOwnedElements& aL, const TXRayElement* aElem)
{
  AddCBNamesExcept(aCB, ElementPtrs(aL), aElem);
}

void FillCBNamesRef(QComboBox* aCB, const TOwnedElements& aL)
{
  FillCBNamesRef(aCB, ElementPtrs(aL));
}

void AddCBNamesRef(QComboBox* aCB, const TOwnedElements& aL)
{
  AddCBNamesRef(aCB, ElementPtrs(aL));
}

void FillLBNames(QListWidget* aLB, const TOwnedElements& aL)
{
  FillLBNames(aLB, ElementPtrs(aL));
}

void AddLBNames(QListWidget* aLB, const TOwnedElements& aL)
{
  AddLBNames(aLB, ElementPtrs(aL));
}

void FillLBNamesRef(QListWidget* aLB, const TOwnedElements& aL)
{
  FillLBNamesRef(aLB, ElementPtrs(aL));
}

void AddLBNamesRef(QListWidget* aLB, const TOwnedElements& aL)
{
  AddLBNamesRef(aLB, ElementPtrs(aL));
}

bool SelectCBText(QComboBox* aCB, const QString& aName)
{
  // The match is exact, including case, and the first of several equal names wins. Without a match
  // the selection is left as it was.
  for (int i = 0; i < aCB->count(); ++i)
    if (aCB->itemText(i) == aName) {
      aCB->setCurrentIndex(i);
      return true;
    }
  return false;
}

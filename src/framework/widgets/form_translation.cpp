/*
 * Gives the translation logic access to the texts of Qt objects by property name. A name is tried
 * as a design alias first and then, ignoring case, against the object's meta-object; strings are
 * written through setProperty and list entries through the widget's own calls. A window target
 * forwards property work to an inner target for the same widget and hands out new targets for the
 * components it finds. Targets keep plain pointers, so the objects must outlive them.
 */
#include "framework/widgets/form_translation.h"

#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QWidget>

#include "framework/widgets/control_helpers.h"

namespace {

using TPropertyKind = TTranslationTarget::TPropertyKind;

// Inherited properties are scanned too, base classes first, and the first match wins. The index is
// valid only for this object's meta-object.
int FindProperty(const QObject* obj, const QString& name)
{
  const QMetaObject* meta = obj->metaObject();
  for (int i = 0; i < meta->propertyCount(); ++i)
    if (name.compare(QLatin1String(meta->property(i).name()), Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// The type is checked as well as the name, so a "text" property of another type is not taken for a
// caption.
bool HasStringProperty(const QObject* obj, const char* name)
{
  const int i = obj->metaObject()->indexOfProperty(name);
  return i >= 0 && obj->metaObject()->property(i).metaType().id() == QMetaType::QString;
}

// Both names mean the same entries on all three widget classes: "Lines" works on a combo box and
// "Items" on a plain-text edit.
bool IsStringList(const QObject* obj, const QString& name)
{
  const QString lower = name.toLower();
  return (lower == QLatin1String("items") || lower == QLatin1String("lines")) &&
         (qobject_cast<const QComboBox*>(obj) || qobject_cast<const QListWidget*>(obj) ||
          qobject_cast<const QPlainTextEdit*>(obj));
}

// The widget property a design name stands for; empty when it is not a design name.
QByteArray DesignAlias(const QObject* obj, const QString& name)
{
  const QString e = name.toLower();
  if (e == QLatin1String("caption")) {
    // A menu is a popup window of its own: its caption is the title its item shows.
    if (qobject_cast<const QMenu*>(obj)) return "title";
    const auto* widget = qobject_cast<const QWidget*>(obj);
    // Tested before "text" and "title", so a top-level widget gets its window title even when it
    // has one of those properties too.
    if (widget && widget->isWindow()) return "windowTitle";
    for (const char* candidate : {"text", "title"})
      if (HasStringProperty(obj, candidate)) return candidate;
  } else if (e == QLatin1String("hint")) {
    return "toolTip";
  } else if (e == QLatin1String("text")) {
    for (const char* candidate : {"text", "plainText"})
      if (HasStringProperty(obj, candidate)) return candidate;
  }
  // Also reached when a caption or text has no matching string property; callers then search the
  // real properties.
  return {};
}

// Answers the name as the class declares it, because setProperty is case-sensitive: an unmatched
// spelling would create a dynamic property instead of changing the widget.
QByteArray StringPropertyName(const QObject* obj, const QString& name)
{
  const QByteArray alias = DesignAlias(obj, name);
  if (!alias.isEmpty()) return alias;
  const int index = FindProperty(obj, name);
  return index >= 0 ? QByteArray(obj->metaObject()->property(index).name()) : QByteArray();
}

}  // namespace

// The order of the tests matters. "Text" on a plain-text edit is a string only through its alias
// plainText, as a plain property search would not find it.
TPropertyKind TWidgetTranslationTarget::PropertyKind(const std::string& name) const
{
  const QString qname = Q(name);
  if (IsStringList(object_, qname)) return TPropertyKind::StringList;
  if (!DesignAlias(object_, qname).isEmpty()) return TPropertyKind::String;
  const int index = FindProperty(object_, qname);
  if (index < 0) return TPropertyKind::None;
  const QMetaType type = object_->metaObject()->property(index).metaType();
  if (type.id() == QMetaType::QString) return TPropertyKind::String;
  if (type.flags() & QMetaType::PointerToQObject) return TPropertyKind::Object;
  return TPropertyKind::Other;
}

void TWidgetTranslationTarget::SetString(const std::string& name, const std::string& value)
{
  const QByteArray property = StringPropertyName(object_, Q(name));
  if (!property.isEmpty()) object_->setProperty(property.constData(), Q(value));
}

void TWidgetTranslationTarget::SetListItem(const std::string& name, int index,
                                           const std::string& value)
{
  // A negative index, or a name that is no string list here, is ignored; the branches below
  // likewise skip an index past the end.
  if (index < 0 || !IsStringList(object_, Q(name))) return;
  if (auto* combo = qobject_cast<QComboBox*>(object_)) {
    if (index < combo->count()) combo->setItemText(index, Q(value));
  } else if (auto* list = qobject_cast<QListWidget*>(object_)) {
    if (index < list->count()) list->item(index)->setText(Q(value));
  } else if (auto* edit = qobject_cast<QPlainTextEdit*>(object_)) {
    QStringList lines = edit->toPlainText().split('\n');
    if (index < lines.size()) {
      lines[index] = Q(value);
      edit->setPlainText(lines.join('\n'));
    }
  }
}

std::unique_ptr<TTranslationTarget> TWidgetTranslationTarget::ObjectProperty(
    const std::string& name)
{
  const int index = FindProperty(object_, Q(name));
  if (index < 0) return nullptr;
  // A null pointer, or a property that holds no QObject, ends up as null here, so the caller gets
  // no target.
  QObject* held = object_->metaObject()->property(index).read(object_).value<QObject*>();
  return held ? std::make_unique<TWidgetTranslationTarget>(held) : nullptr;
}

TWidgetTranslationWindow::TWidgetTranslationWindow(QWidget* window) : window_(window), self_(window)
{}

TPropertyKind TWidgetTranslationWindow::PropertyKind(const std::string& name) const
{
  return self_.PropertyKind(name);
}

void TWidgetTranslationWindow::SetString(const std::string& name, const std::string& value)
{
  self_.SetString(name, value);
}

void TWidgetTranslationWindow::SetListItem(const std::string& name, int index,
                                           const std::string& value)
{
  self_.SetListItem(name, index, value);
}

std::unique_ptr<TTranslationTarget> TWidgetTranslationWindow::ObjectProperty(
    const std::string& name)
{
  return self_.ObjectProperty(name);
}

std::string TWidgetTranslationWindow::ClassName() const
{
  return window_->metaObject()->className();
}

std::string TWidgetTranslationWindow::Name() const
{
  return window_->objectName().toStdString();
}

// The caller owns the returned target but not the component, which stays with its window.
std::unique_ptr<TTranslationTarget> TWidgetTranslationWindow::FindComponent(const std::string& name)
{
  if (name.empty()) return nullptr;
  QObject* component = window_->findChild<QObject*>(Q(name));
  return component ? std::make_unique<TWidgetTranslationTarget>(component) : nullptr;
}

void TranslateForm(QWidget* form)
{
  TWidgetTranslationWindow window(form);
  // The cast selects the overload for the translation logic; the wrapper lives on the stack, so it
  // serves only for this call.
  TranslateForm(static_cast<TTranslatableWindow&>(window));
}

#include "framework/widgets/form_translation.h"

#include <QComboBox>
#include <QListWidget>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QWidget>

#include <utility>

namespace {

TFormTextSource& InstalledSource()
{
  static TFormTextSource source;
  return source;
}

// What one path element names on the current object.
struct TResolved {
  enum Kind { None, String, StringList, Object, Other } kind = None;
  QByteArray property;  // String: the property to set
  QObject* object = nullptr;  // Object: the held object; StringList: the list's owner
};

int FindProperty(const QObject* obj, const QString& name)
{
  const QMetaObject* meta = obj->metaObject();
  for (int i = 0; i < meta->propertyCount(); ++i)
    if (name.compare(QLatin1String(meta->property(i).name()), Qt::CaseInsensitive) == 0)
      return i;
  return -1;
}

bool HasStringProperty(const QObject* obj, const char* name)
{
  const int i = obj->metaObject()->indexOfProperty(name);
  return i >= 0 && obj->metaObject()->property(i).metaType().id() == QMetaType::QString;
}

bool HoldsStringList(const QObject* obj)
{
  return qobject_cast<const QComboBox*>(obj) || qobject_cast<const QListWidget*>(obj) ||
         qobject_cast<const QPlainTextEdit*>(obj);
}

// Maps the design names of properties onto the widgets' own.
QByteArray DesignAlias(const QObject* obj, const QString& element)
{
  const QString e = element.toLower();
  if (e == QLatin1String("caption")) {
    const auto* widget = qobject_cast<const QWidget*>(obj);
    if (widget && widget->isWindow())
      return "windowTitle";
    for (const char* name : {"text", "title"})
      if (HasStringProperty(obj, name))
        return name;
  } else if (e == QLatin1String("hint")) {
    return "toolTip";
  } else if (e == QLatin1String("text")) {
    for (const char* name : {"text", "plainText"})
      if (HasStringProperty(obj, name))
        return name;
  }
  return {};
}

TResolved Resolve(QObject* obj, const QString& element)
{
  const QString lower = element.toLower();
  if ((lower == QLatin1String("items") || lower == QLatin1String("lines")) && HoldsStringList(obj))
    return {TResolved::StringList, {}, obj};
  const QByteArray alias = DesignAlias(obj, element);
  if (!alias.isEmpty())
    return {TResolved::String, alias, nullptr};
  const int index = FindProperty(obj, element);
  if (index < 0)
    return {};
  const QMetaProperty prop = obj->metaObject()->property(index);
  if (prop.metaType().id() == QMetaType::QString)
    return {TResolved::String, prop.name(), nullptr};
  if (prop.metaType().flags() & QMetaType::PointerToQObject)
    return {TResolved::Object, {}, prop.read(obj).value<QObject*>()};
  return {TResolved::Other, {}, nullptr};
}

void SetListItem(QObject* owner, const QString& element, const QString& value)
{
  const int open = element.indexOf('[');
  if (open < 0)
    return;
  bool ok = false;
  const int index = element.mid(open + 1, element.size() - open - 2).trimmed().toInt(&ok);
  if (!ok || index < 0)
    return;
  if (auto* combo = qobject_cast<QComboBox*>(owner)) {
    if (index < combo->count())
      combo->setItemText(index, value);
  } else if (auto* list = qobject_cast<QListWidget*>(owner)) {
    if (index < list->count())
      list->item(index)->setText(value);
  } else if (auto* edit = qobject_cast<QPlainTextEdit*>(owner)) {
    QStringList lines = edit->toPlainText().split('\n');
    if (index < lines.size()) {
      lines[index] = value;
      edit->setPlainText(lines.join('\n'));
    }
  }
}

void ApplyOne(QWidget* form, const TFormTextItem& item)
{
  const QStringList elements = QString::fromStdString(item.key).split('.');
  const QString value = QString::fromStdString(item.value);
  QObject* current = form;
  for (int i = 1; i < elements.size(); ++i) {
    const TResolved r = Resolve(current, elements[i]);
    switch (r.kind) {
    case TResolved::String:
      current->setProperty(r.property.constData(), value);
      return;
    case TResolved::StringList:
      if (i + 1 < elements.size())
        SetListItem(r.object, elements[i + 1], value);
      return;
    case TResolved::Object:
      if (!r.object)
        return;
      current = r.object;
      break;
    case TResolved::Other:
      break;
    case TResolved::None:
      current = elements[i].isEmpty() ? nullptr : form->findChild<QObject*>(elements[i]);
      if (!current)
        return;
      break;
    }
  }
}

}  // namespace

void SetFormTextSource(TFormTextSource source)
{
  InstalledSource() = std::move(source);
}

void TranslateForm(QWidget* form)
{
  const TFormTextSource& source = InstalledSource();
  std::vector<TFormTextItem> items;
  if (source && source(form->metaObject()->className(), items))
    ApplyFormTexts(form, items);
}

void ApplyFormTexts(QWidget* form, const std::vector<TFormTextItem>& items)
{
  for (const TFormTextItem& item : items)
    ApplyOne(form, item);
}

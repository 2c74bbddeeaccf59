/*
 * Sets up what the template editors need to run, a template, the main services and the window
 * factory, and takes it down again. The message helpers work in a fixed order: ExpectMessage arms
 * the answer, the action runs and its dialog fills lastMessage, then TakeMessage reads it.
 */
#include "editor_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "document/traced/dig_point.h"
#include "editor_test_support.h"
#include "framework/widgets/modal_driver.h"
#include "ui/editors/editor_factory.h"
#include "ui/editors/template_form.h"

namespace {

std::pair<QString, QString> lastMessage;

}  // namespace

std::unique_ptr<TTemplateEditor> EditorFixture::Windows::NewTemplateEditor(TXRayType& t,
                                                                           TElementType k)
{
  return NewTemplateEditorWindow(t, k, nullptr);
}

EditorFixture::EditorFixture() : type(std::make_unique<TXRayType>())
{
  type->name = "Ceph";
  InstallMainServices(&services);
  InstallTracingWindows(&windows);
}

EditorFixture::~EditorFixture()
{
  // The template goes first, and pending events are delivered, while the services and windows it
  // may call are still installed.
  type.reset();
  QApplication::processEvents();
  InstallTracingWindows(nullptr);
  InstallMainServices(nullptr);
}

void EditorFixture::AddPoint(const std::string& name, double x, double y)
{
  type->AddElement(name, xrDigPoint);
  auto* p = static_cast<TDigPoint*>(type->FindElement(name, xrDigPoint));
  p->is3D = false;
  p->SetXYZ(x, y, 0);
}

void EditorFixture::NewThroughWindow(TTemplateForm* form, const QString& name)
{
  // Queued before the click, because the click itself opens the modal name dialog.
  AnswerDialogs({TypeName(name)});
  form->ToolButtonNew->click();
}

void EditorFixture::Choose(QComboBox* combo, const QString& text)
{
  const int i = combo->findText(text, Qt::MatchExactly);
  // A failed assertion leaves only this helper; the calling test goes on.
  ASSERT_GE(i, 0) << text.toStdString();
  combo->setCurrentIndex(i);
}

void EditorFixture::ExpectMessage()
{
  // Cleared so that an action without a message yields two empty strings, not the previous
  // message.
  lastMessage = {};
  WhenModalShown([](QWidget* dialog) {
    auto text = [dialog](const char* name) {
      const auto* label = dialog->findChild<QLabel*>(QLatin1String(name));
      return label ? label->text() : QString();
    };
    lastMessage = {text("MainInstruction"), text("Content")};
    if (auto* close = dialog->findChild<QPushButton*>(QStringLiteral("Close"))) close->click();
  });
}

std::pair<QString, QString> EditorFixture::TakeMessage()
{
  return lastMessage;
}

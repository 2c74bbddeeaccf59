/*
 * Holds the setup and teardown shared by the editor tests, around an empty template named "Ceph",
 * and the user steps they repeat.
 */
#include "ui/editors/support/editor_fixture.h"

#include <QComboBox>
#include <QToolButton>

#include "document/traced/dig_point.h"

EditorFixture::EditorFixture() : type(std::make_unique<TXRayType>())
{
  type->name = "Ceph";
  InstallMainServices(&services);
}

EditorFixture::~EditorFixture()
{
  // The template goes first, then the deletions still pending are carried out, and only then are
  // the services withdrawn, so teardown code can still reach them.
  type.reset();
  FlushDeletes();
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
  AnswerDialogs({TypeName(name)});
  form->ToolButtonNew->click();
}

void EditorFixture::Choose(QComboBox* combo, const QString& text)
{
  const int i = combo->findText(text, Qt::MatchExactly);
  // ASSERT_GE leaves only this function: with a missing text the combo stays as it was and the
  // calling test runs on.
  ASSERT_GE(i, 0) << text.toStdString();
  combo->setCurrentIndex(i);
}

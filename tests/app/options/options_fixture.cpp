#include "options_fixture.h"

#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <QtTest/QTest>

#include "app/objects/mesh_merge.h"
#include "app/options/option_controls.h"
#include "app/options/options_host.h"
#include "app/settings/settings_file.h"
#include "app/settings/settings_test_support.h"
#include "fake_options_host.h"
#include "framework/program/services.h"
#include "mesh/model/mesh_settings.h"

namespace {

class RecordingServices : public TMainServices {
public:
  RecordingServices(int& redraws, int& helpContext, std::vector<std::string>& console)
      : redraws_(redraws), helpContext_(helpContext), console_(console)
  {}
  void DrawDisplay() override { ++redraws_; }
  void ShowHelpTopic(int32_t helpContext) override { helpContext_ = helpContext; }
  void PostToConsole(const std::string& text, uint8_t priority, int32_t imIdx) override
  {
    console_.push_back(text + " (" + std::to_string(priority) + ", " + std::to_string(imIdx) + ")");
  }

private:
  int& redraws_;
  int& helpContext_;
  std::vector<std::string>& console_;
};

std::unique_ptr<RecordingServices> Services;

}  // namespace

void AnswerNextMessage(int result, QString* title)
{
  QTimer::singleShot(0, [result, title] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog) {
      ADD_FAILURE() << "no message box was shown";
      return;
    }
    if (title)
      if (auto* label = dialog->findChild<QLabel*>(QStringLiteral("MainInstruction")))
        *title = label->text();
    dialog->done(result);
  });
}

void LeaveEdit(QWidget* edit)
{
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(edit, &out);
}

void TypeInto(QWidget* edit, const QString& text)
{
  auto* line = qobject_cast<QLineEdit*>(edit);
  ASSERT_NE(line, nullptr);
  line->selectAll();
  if (text.isEmpty()) {
    QTest::keyClick(line, Qt::Key_Delete);
    return;
  }
  // Pasted, so the edit sees the whole text in one change.
  QApplication::clipboard()->setText(text);
  QTest::keySequence(line, QKeySequence::Paste);
}

void RestoreSessionOptions()
{
  MeshMergeErrorRange = 0.5f;
  MeshMergeRamp = 1.0f;
  DynamicsCentreOfGravityMethod = 0;
  DynamicsShowContacts = true;
  DynamicsShowContactNormals = false;
  DynamicsShowCentre = true;
  DynamicsCollisionResolution = 150;
  DynamicsPenetration = 5.0;
  DynamicsVelocityDamping = 80;
}

void OptionsTest::SetUp()
{
  RestoreBuiltInSettings();
  RestoreSessionOptions();
  InstallTestOptionsHost();
  TestOptionsHost().onWriteSettings = [this](bool silent) {
    return WriteIniSettings(SettingsFile(), silent);
  };
  TestOptionsHost().onReadSettings = [this] { ReadIniSettings(SettingsFile()); };
  Services = std::make_unique<RecordingServices>(redraws_, helpContext_, console_);
  InstallMainServices(Services.get());
  dialog_.reset(CreateForm<TQXOptions>());
  dialog_->FormActivate();
  redraws_ = 0;
}

void OptionsTest::TearDown()
{
  dialog_.reset();
  InstallMainServices(nullptr);
  Services.reset();
  InstallTestOptionsHost();
  RestoreBuiltInSettings();
  RestoreSessionOptions();
}

IniFile OptionsTest::SaveAndRead()
{
  QString title;
  AnswerNextMessage(8, &title);
  dialog_->SaveNowBut->click();
  EXPECT_EQ(title, QStringLiteral("Settings were saved."));
  return IniFile(SettingsFile());
}

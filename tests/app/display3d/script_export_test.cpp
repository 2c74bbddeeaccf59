// The script's 3D picture export from the Code Editor in the real main window with its
// OpenGL view: the size asked for, or the view's own (for a side below one pixel), with or
// without transparency.
#include <QImage>
#include <QPlainTextEdit>

#include "app/state/action_catalogue.h"
#include "ui/script/script_form.h"
#include "ui/script/syntax_combo.h"
#include "ui/script/syntax_edit.h"
#include "view3d_window_fixture.h"

namespace {

class ScriptExport : public View3DWindow {
protected:
  // Pastes the script into the Code Editor and runs it; what it printed.
  std::string Run(const std::string& text)
  {
    Form().UpdateActionsAndMenus();
    Form().Action(ActionNamed("ActionShowScripter"))->trigger();
    TScriptForm& window = Form().ScriptWindow();
    TSyntaxEdit& editor = window.ActiveCombo().Editor();
    editor.SelectAllText();
    editor.InsertText(text, false);
    window.ActionRunMacro->trigger();
    return window.Output().toPlainText().toStdString();
  }
  TempFolder folder_;
};

TEST_F(ScriptExport, TheThreeDimensionalPictureHasTheAskedSizeOrTheViewsOwn)
{
  AddBoxMesh();
  const std::string sized = folder_.File("sized.png"), own = folder_.File("own.png"),
                    flat = folder_.File("flat.png");
  // On the 2D page nothing is written.
  EXPECT_EQ(Run("begin app.display := '2d'; writeln(app.export3dimage('" + flat + "', false, 64, 48)) end."),
            "TRUE\n");
  EXPECT_FALSE(std::filesystem::exists(flat));
  Show3DPage();
  EXPECT_EQ(Run("begin app.display := '3d';\nwriteln(app.export3dimage('" + sized + "', false, 64, 48));\n"
                "writeln(app.export3dimage('" + own + "', true, nil, 0)) end."),
            "TRUE\nTRUE\n");
  const QImage small(QString::fromStdString(sized));
  EXPECT_EQ(small.size(), QSize(64, 48));
  EXPECT_FALSE(small.hasAlphaChannel());
  const QImage whole(QString::fromStdString(own));
  EXPECT_EQ(whole.size(), PaintBox()->size());
  EXPECT_TRUE(whole.hasAlphaChannel());

  // A side below one pixel is the view's (no frame buffer of no size is asked for).
  const std::string wide = folder_.File("wide.png"), tall = folder_.File("tall.png");
  EXPECT_EQ(Run("begin writeln(app.export3dimage('" + wide + "', false, 64, 0));\n"
                "writeln(app.export3dimage('" + tall + "', false, -5, 48)) end."),
            "TRUE\nTRUE\n");
  EXPECT_EQ(QImage(QString::fromStdString(wide)).size(), QSize(64, PaintBox()->height()));
  EXPECT_EQ(QImage(QString::fromStdString(tall)).size(), QSize(PaintBox()->width(), 48));
}

// A slice's new pixel size is shown at once: the 3D view draws again when a script sets
// it, and not for a script that only reads the slice.
TEST_F(ScriptExport, ASlicesNewPixelSizeRedrawsTheView)
{
  AddBoxMesh();
  Show3DPage();
  ASSERT_EQ(Run("begin s := activepatient.createslice; writeln(s.attach(activepatient.objects[0], "
                "true)) end."),
            "TRUE\n");
  QApplication::processEvents();
  const int32_t before = View().PresentCount();
  ASSERT_EQ(Run("begin writeln(activepatient.objects[1].pixelsize) end."), "(0.25, 0.25, 0.25)\n");
  QApplication::processEvents();
  EXPECT_EQ(View().PresentCount(), before) << "reading draws nothing";
  ASSERT_EQ(Run("begin s := activepatient.objects[1]; s.pixelsize := vector3(0.5, 0.25, 2) end."),
            "");
  EXPECT_GT(View().PresentCount(), before);
}

}  // namespace

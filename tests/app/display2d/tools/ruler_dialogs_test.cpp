/*
 * Drives the ruler's dialogs without their modal loop, setting fields and reading back the
 * proposals, the OK button and the stored values. The magnification and resize dialogs start from
 * a measured length and propose a round one. The coordinates dialog edits the global
 * Ruler3DPoints, ten data units to the millimetre, and reports accepted edits through a callback.
 */
#include "app/display2d/tools/ruler_dialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "app/commands/tracing/tracing_state.h"
#include "app/display2d/tools/ruler_coords_dlg.h"
#include "support/help_and_f1.h"

namespace {

// Shows the dialog for a measured text the way Execute prepares it, without the loop.
void Prepare(TRulerMagnDlg& dlg, const char* measured, double offset)
{
  // Offset and measured text come first, because the proposals are worked out from both.
  dlg.CalibrationOffset = offset;
  dlg.MeasuredEd->setText(measured);
  dlg.FormShow();
}

}  // namespace

TEST(RulerMagnDlg, ProposesLifeSizeAndMagnification)
{
  struct Case {
    const char* measured;
    double offset;
    const char* lifeSize;
    const char* magnification;
    bool ok;
  };
  // 52.3 gives 50 and (52.3 - 50) / 50 = 4.6 %; an offset of 5 gives 55 and -2.7 / 55 = -4.91 %. A
  // life size of 0 has no percentage, so OK stays off.
  const Case cases[] = {
      {"52.3", 0, "50", "4.6", true},
      {"52.3", 5, "55", "-4.91", true},
      {"4.9", 0, "0", "", false},
      {"x", 0, "0", "", false},
  };
  // One dialog serves all cases, so results of an earlier case must be overwritten: the -4.91 has
  // to vanish for 4.9.
  TRulerMagnDlg dlg;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.measured);
    Prepare(dlg, c.measured, c.offset);
    EXPECT_EQ(dlg.LifesizeEd->text(), c.lifeSize);
    EXPECT_EQ(dlg.MagnEd->text(), c.magnification);
    EXPECT_EQ(dlg.OKBut->isEnabled(), c.ok);
  }
}

TEST(RulerMagnDlg, OnlyMagnificationsWithinATenfoldRangeConfirm)
{
  TRulerMagnDlg dlg;
  Prepare(dlg, "52.3", 0);
  // Both limits, 1000 and -1000, are still accepted.
  for (auto [text, ok] : {std::pair{"1000", true},
                          {"-1000", true},
                          {"1000.01", false},
                          {"abc", false},
                          {"12.5", true}}) {
    dlg.MagnEd->setText(text);
    EXPECT_EQ(dlg.OKBut->isEnabled(), ok) << text;
  }
  EXPECT_EQ(dlg.MeasuredEd->text(), "52.3") << "typing a magnification changes nothing else";
  EXPECT_EQ(dlg.LifesizeEd->text(), "50");
  // The link runs one way: the life size determines the magnification, so emptying it empties the
  // magnification and turns OK off.
  dlg.LifesizeEd->clear();
  EXPECT_EQ(dlg.MagnEd->text(), "");
  EXPECT_FALSE(dlg.OKBut->isEnabled());
}

TEST(RulerScaleDlg, ProposesADistanceAndRefusesNegativeOnes)
{
  TRulerScaleDlg dlg;
  dlg.RulerDistance = 523 / 10.0;
  dlg.FormShow();
  EXPECT_EQ(dlg.MeasuredLbl->text(), "Ruler has measured a distance of 52.30 mm.");
  EXPECT_EQ(dlg.MagnEd->text(), "50");
  // Zero is accepted here; a negative number or an empty field is not.
  for (auto [text, ok] : {std::pair{"-1", false}, {"", false}, {"0", true}, {"50", true}}) {
    dlg.MagnEd->setText(text);
    EXPECT_EQ(dlg.OKBut->isEnabled(), ok) << text;
  }
  dlg.RulerDistance = 4.9;
  dlg.FormShow();
  EXPECT_EQ(dlg.MagnEd->text(), "0");
  // 50 mm are 500 data units, so a ruler of 523 units shrinks by 500 / 523. A zero on either side
  // gives 0, which also avoids dividing by a zero length.
  EXPECT_DOUBLE_EQ(RulerResizeFactor(523, 50), 500.0 / 523);
  EXPECT_EQ(RulerResizeFactor(523, 0), 0);
  EXPECT_EQ(RulerResizeFactor(0, 50), 0);
}

TEST(RulerCoordsDlg, ShowsEditsAndCopiesTheRulerEnds)
{
  // Two ends of three coordinates each, in data units: 123.45 shows as 12.345 mm.
  Ruler3DPoints = {123.45f, 0, -7, 10, 20, 30};
  TRulerCoordsDlg dlg;
  int updates = 0;
  dlg.UpdateRuler3D = [&] { ++updates; };
  dlg.MyUpdate();  // hidden: nothing
  EXPECT_EQ(dlg.Edits[0]->text(), "");
  dlg.show();
  EXPECT_EQ(dlg.Edits[0]->text(), "12.345");
  EXPECT_EQ(dlg.Edits[1]->text(), "0");
  EXPECT_EQ(dlg.Edits[2]->text(), "-0.7");
  // Filling the fields on show must not count as an edit.
  EXPECT_EQ(updates, 0);

  // A refused number leaves the stored coordinate alone and marks the field; 1e20 mm is still
  // taken and stored as 1e21 units.
  dlg.Edits[0]->setText("1e21");
  EXPECT_FLOAT_EQ(Ruler3DPoints[0], 123.45f);
  EXPECT_FALSE(dlg.Edits[0]->styleSheet().isEmpty());
  dlg.Edits[0]->setText("1e20");
  EXPECT_FLOAT_EQ(Ruler3DPoints[0], 1e21f);
  EXPECT_TRUE(dlg.Edits[0]->styleSheet().isEmpty());
  EXPECT_EQ(updates, 1);
  dlg.Edits[3]->setText("x");
  // Copying takes the field texts as they stand, even the refused x, with one line for each ruler
  // end.
  dlg.CopyButClick();
  EXPECT_EQ(QApplication::clipboard()->text(), "1e20\t0\t-0.7\r\nx\t2\t3");
  // A refresh rewrites the fields from the stored points, so the x gives way to the old 10 units,
  // shown as 1.
  dlg.MyUpdate();
  EXPECT_EQ(dlg.Edits[3]->text(), "1");
  EXPECT_TRUE(dlg.Edits[3]->styleSheet().isEmpty());
}

TEST(RulerDialogs, HelpButtonAndF1OpenEachDialogsTopic)
{
  TRulerMagnDlg magnification;
  TRulerScaleDlg resize;
  EXPECT_EQ(TopicsOfHelpAndF1(magnification, magnification.HelpBut),
            (std::vector<int32_t>{168, 168}));
  EXPECT_EQ(TopicsOfHelpAndF1(resize, resize.HelpBut), (std::vector<int32_t>{161, 161}));
}

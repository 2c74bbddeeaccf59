#pragma once
// "Timeline": the channels of the main window and of the open patients' records as a
// tree, their frames as a grid of cells (white empty, red key, grey interpolated), a
// ruler to pick the current frame, and the commands to set and delete keys, choose the
// interpolation, open and save timelines, change the movie length, play the movie in
// the 3D view and write it to a movie file. "Movie Properties" is its own dialog.

#include <memory>
#include <string>
#include <vector>

#include "framework/widgets/base_form.h"

class QAction;
class QComboBox;
class QLabel;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QStatusBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TFrameGrid;
class TFrameRuler;
class TMovieWriteFrm;
class TTimelineHost;
class TRadChild;
struct TMovieAttrRec;

// Frame of the timeline the scene was last set to; 0 at start.
extern int32_t CurrentFrame;
// True while the movie plays.
extern bool MovieRunning;

class TMoviePropFrm : public TBaseForm {
  Q_OBJECT
public:
  explicit TMoviePropFrm(QWidget* owner = nullptr);
  QSpinBox* FramesUD;
  QLabel* MovieSizeLbl;
  std::vector<QRadioButton*> AdjustMovieSize;  // No Adjustment, Multiple of 2, 4, 8, 16
  int AdjustIndex() const;
};

class TTimeLineForm : public TBaseForm {
  Q_OBJECT
public:
  TTimeLineForm(TTimelineHost& host, QWidget* owner = nullptr);
  ~TTimeLineForm() override;

  // Rebuilds tree and grid from the open patients.
  void MyUpdate();
  // Keys a record's channel from a script: frame -2 (or any negative) the current one,
  // one beyond the end the last.
  void SetKeyframe(TRadChild* theObject, int32_t frameNum, int32_t attrib);
  // Recomputes the channels of the main window and of every record.
  void RecalcFrames();
  // The grid's selected cell (frame, visible row).
  void SelectCell(int32_t frame, int32_t row);
  // Scrolls the tree to the selected row and the grid to its column.
  void ShowSelectedCell();

  QAction* ActionOpen;
  QAction* ActionSave;
  QAction* ActionClose;
  QAction* ActionSetKeyframe;
  QAction* ActionDeleteKey;
  QAction* ActionDeleteAllKeys;
  QAction* ActionNotInterpolation;
  QAction* ActionInterpolation;
  QAction* ActionMovieLength;
  QAction* ActionPlay;
  QAction* ActionStop;
  QAction* ActionRewind;
  QAction* ActionMovieCreate;
  QToolButton* PlayStopBut;
  QStatusBar* StatusBar1;
  QTreeWidget* TreeView1;
  TFrameGrid* DrawGrid1 = nullptr;
  // The grid's columns scroll here; its rows scroll with the tree.
  QScrollArea* GridScroll = nullptr;
  TFrameRuler* PaintBox1;
  std::unique_ptr<TMoviePropFrm> MoviePropFrm;

  // The channel row of a visible grid row, or null.
  TMovieAttrRec* RowChannel(int32_t row) const;
  std::vector<QTreeWidgetItem*> VisibleNodes() const;
  // Key state of a frame of a row; -1 for rows without frames.
  int KeyState(const TMovieAttrRec& row, int32_t frame) const;

protected:
  void FormCreate() override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  // The grid's top row := the tree's first visible node, placed level with it.
  void AlignGridToTree();
  void RecreateGrid();
  void SetKey(bool recFlag);
  void DeleteAllKeys();
  void ActionOpenExecute();
  void ActionSaveExecute();
  void ActionPlayExecute();
  void ActionRewindExecute();
  void ActionMovieLengthExecute();
  void ActionMovieCreateExecute();
  void ActionInterpolationExecute(bool smooth);
  // True when file does not exist yet or the user agrees to replace it.
  bool MayReplace(const std::string& file);
  void ApplyMovieLength(int32_t n);
  void RunControls(bool running);
  void AddStructure(QTreeWidgetItem* parent, std::vector<TMovieAttrRec>& structure);

  TTimelineHost& host_;
  int32_t selectedRow_ = 0;
  bool placed_ = false;
  friend class TFrameGrid;
  friend class TFrameRuler;
};

#pragma once

#include <QObject>
#include <QPointer>

class QWidget;
class TArrangeForm;
class TNewCopyDlg;

// The dialogs the template editors of one main window share, each made on first use: the
// name dialog (which keeps its copy settings from one editor to the next) and the
// Rearrange dialog. Owned by that window, or by the application for editors without one.
class TEditorDialogs : public QObject {
  Q_OBJECT
public:
  // The shared dialogs of the editors owned by `window` (null: of those without a window).
  static TEditorDialogs& Of(QWidget* window);
  ~TEditorDialogs() override;

  TNewCopyDlg& NewCopy();
  TArrangeForm& Arrange();

private:
  explicit TEditorDialogs(QObject* owner);

  QPointer<TNewCopyDlg> newCopy_;
  QPointer<TArrangeForm> arrange_;
};

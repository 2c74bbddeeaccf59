/*
 * Acts on modal dialogs from timers, because a modal call blocks its caller while its event loop
 * still delivers timeouts. Start the helper before the dialog opens, except for ChooseFile, which
 * works on one already shown.
 */
#include "modal_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <memory>

void WhenModalShown(std::function<void(QWidget* dialog)> act)
{
  auto* timer = new QTimer;
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, tries, act] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog && dialog->isVisible()) {
      // Stopped before act runs: act may start an event loop of its own, in which this timer would
      // otherwise fire again. deleteLater is used because the timer is still emitting its signal.
      timer->stop();
      timer->deleteLater();
      act(dialog);
    } else if (++*tries > 1000) {
      timer->stop();
      timer->deleteLater();
    }
  });
  timer->start(10);
}

void ClickWhenShown(const QString& name)
{
  WhenModalShown([name](QWidget* dialog) {
    if (auto* button = dialog->findChild<QAbstractButton*>(name)) button->click();
  });
}

void AnswerModals(const std::function<void()>& run, const std::function<void(QWidget*)>& answer)
{
  // The handler refers to locals by reference, which holds because the timer is destroyed when
  // this function returns.
  QTimer timer;
  QWidget* last = nullptr;
  QElapsedTimer sinceAnswer;
  // A dialog still showing long after its answer did not take it (a busy machine may
  // deliver the answer before the dialog is ready): it is answered again.
  QObject::connect(&timer, &QTimer::timeout, [&last, &sinceAnswer, &answer] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog || !dialog->isVisible()) return;
    if (dialog == last && sinceAnswer.elapsed() < 1500) return;
    last = dialog;
    sinceAnswer.start();
    answer(dialog);
  });
  timer.start(10);
  run();
}

void ChooseFile(QFileDialog& chooser, const QString& file)
{
  chooser.selectFile(file);
  if (auto* name = chooser.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
    name->setText(file);
  QMetaObject::invokeMethod(&chooser, "accept", Qt::QueuedConnection);
}

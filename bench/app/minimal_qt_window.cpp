// A main window with a menu, a tool bar, a tab page, a dock and a status bar, and
// nothing else: what any Qt widgets program pays to show its first window.
#include <QApplication>
#include <QDockWidget>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>

int main(int argc, char** argv)
{
  QApplication application(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("MinimalQtWindow"));
  window.resize(1024, 720);
  window.menuBar()
      ->addMenu(QStringLiteral("&File"))
      ->addAction(QStringLiteral("Exit"), &window, &QWidget::close);
  window.addToolBar(QStringLiteral("Main"))->addAction(QStringLiteral("Help"));
  auto* pages = new QTabWidget;
  pages->addTab(new QWidget, QStringLiteral("2D"));
  window.setCentralWidget(pages);
  auto* dock = new QDockWidget(QStringLiteral("Console"));
  dock->setWidget(new QListWidget);
  window.addDockWidget(Qt::BottomDockWidgetArea, dock);
  window.statusBar()->showMessage(QStringLiteral("Ready"));
  window.show();
  return application.exec();
}

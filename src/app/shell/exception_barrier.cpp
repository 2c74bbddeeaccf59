#include "app/shell/exception_barrier.h"

#include <cstdio>
#include <exception>
#include <new>
#include <stdexcept>

#include "app/shell/main_form.h"
#include "framework/program/exception_class.h"
#include "framework/program/services.h"
#include "framework/program/silent_abort.h"
#include "framework/translation/log_file.h"
#include "framework/translation/resource_string.h"
#include "framework/widgets/task_message.h"

namespace {

const ResourceString SOutOfMemory{"exception_barrier.SOutOfMemory", "Out of memory."};
const ResourceString SUnknownError{"exception_barrier.SUnknownError", "Unknown error."};

bool boxShown = false;

bool IsSilentAbort(const std::exception_ptr& error)
{
  try {
    std::rethrow_exception(error);
  } catch (const EAbort&) {
    return true;
  } catch (...) {
    return false;
  }
}

QWidget* BoxOwner()
{
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (QWidget* active = QApplication::activeWindow()) return active;
  return MainForm;
}

}  // namespace

std::string ExceptionText(const std::exception_ptr& error)
{
  try {
    std::rethrow_exception(error);
  } catch (const std::bad_alloc&) {
    return SOutOfMemory;
  } catch (const std::runtime_error& e) {
    return e.what();
  } catch (const std::exception& e) {
    return std::string(e.what()) + " (" + ExceptionClassName(e) + ").";
  } catch (...) {
    return SUnknownError;
  }
}

void ReportException(const std::exception_ptr& error)
{
  try {
    if (!error || IsSilentAbort(error)) return;
    const std::string text = ExceptionText(error);
    std::fprintf(stderr, "Morvane: %s\n", text.c_str());
    WriteLog(LogFileName, "FAIL: Exception: " + text);
    MainServices().PostToConsole(text, 2, -1);
    // The box runs an event loop: what goes wrong meanwhile (a paint that raises on
    // every repaint) is logged and posted, not stacked up in further boxes.
    if (boxShown) return;
    boxShown = true;
    const struct TBoxClosed {
      ~TBoxClosed() { boxShown = false; }
    } closed;
    ShowTaskMessage(BoxOwner(), QString(), QString::fromStdString(text), tdiError, tcbOk);
  } catch (...) {
    // The report itself failed (no memory left for a box): the program goes on.
  }
}

bool RunGuarded(const std::function<void()>& work)
{
  try {
    work();
    return true;
  } catch (...) {
    ReportException(std::current_exception());
    return false;
  }
}

TMorvaneApplication::TMorvaneApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TMorvaneApplication::notify(QObject* receiver, QEvent* event)
{
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ReportException(std::current_exception());
    return false;
  }
}

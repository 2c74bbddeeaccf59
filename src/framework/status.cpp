#include "framework/status.h"

#include <utility>

#include "framework/files/file_io.h"

TStatus TStatus::Failure(std::string message, std::error_code cause)
{
  return TStatus(TStatusCode::Failed, std::move(message), cause);
}

TStatus TStatus::Invalid(std::string message)
{
  return TStatus(TStatusCode::InvalidInput, std::move(message), {});
}

TStatus TStatus::FromException(const std::exception& e)
{
  if (const auto* carried = dynamic_cast<const EStatusError*>(&e)) return carried->Status();
  std::error_code cause;
  if (const auto* stream = dynamic_cast<const EStreamError*>(&e)) {
    if (stream->SystemError() != 0)
      cause = std::error_code(stream->SystemError(), std::generic_category());
  } else if (const auto* system = dynamic_cast<const std::system_error*>(&e)) {
    cause = system->code();
  }
  return TStatus(TStatusCode::Failed, e.what(), cause);
}

TStatus TStatus::Within(const std::string& context) const
{
  if (Ok() || context.empty()) return *this;
  return TStatus(code_, context + ": " + message_, cause_);
}

/*
 * Builds error texts that name the exception's dynamic class, demangled through the C++ ABI.
 */
#include "framework/program/exception_class.h"

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <typeinfo>

#include <cxxabi.h>

std::string ExceptionClassName(const std::exception& error)
{
  const char* mangled = typeid(error).name();
  int status = 0;
  // __cxa_demangle allocates its result with malloc, hence std::free as the deleter.
  const std::unique_ptr<char, decltype(&std::free)> readable(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
  return status == 0 && readable ? readable.get() : mangled;
}

std::string MessageWithExceptionClass(const std::exception& error)
{
  const std::type_info& kind = typeid(error);
  // Compares exact types, so a class derived from std::runtime_error still gets its name appended.
  if (kind == typeid(std::exception) || kind == typeid(std::runtime_error)) return error.what();
  return std::string(error.what()) + "\r\n\r\n" + ExceptionClassName(error);
}

/*
 * Keeps tag attributes as "name=value" strings in reusable slots, and a stack of strings together
 * with its blank-joined path. Only the slots below count_ are live: clearing just resets the
 * count, and adding overwrites an old slot before the vector grows. The stack changes its vector
 * and its path in the same call, so the two stay in step.
 */
#include "framework/xml/xml_lists.h"

namespace {

bool SameNameIgnoringCase(std::string_view item, std::string_view name)
{
  // The '=' must stand right behind the name, so a search for "id" does not stop at "idx=1".
  if (item.size() <= name.size() || item[name.size()] != '=') return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    char a = item[i], b = name[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a + 32);
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b + 32);
    if (a != b) return false;
  }
  return true;
}

}  // namespace

std::string TAttributes::Names(std::size_t i) const
{
  const std::string& s = items_[i];
  const auto eq = s.find('=');
  return eq == std::string::npos ? std::string() : s.substr(0, eq);
}

std::string TAttributes::ValueFromIndex(std::size_t i) const
{
  const std::string& s = items_[i];
  const auto eq = s.find('=');
  return eq == std::string::npos ? std::string() : s.substr(eq + 1);
}

int TAttributes::IndexOfName(std::string_view name) const
{
  for (std::size_t i = 0; i < count_; ++i)
    if (SameNameIgnoringCase(items_[i], name)) return static_cast<int>(i);
  return -1;
}

std::string TAttributes::Values(std::string_view name) const
{
  const int i = IndexOfName(name);
  return i < 0 ? std::string() : items_[i].substr(name.size() + 1);
}

void TAttributes::Add(std::string_view item)
{
  if (count_ == items_.size()) items_.emplace_back();
  items_[count_++].assign(item);
}

void TAttributes::Add(std::string_view name, std::string_view value)
{
  if (count_ == items_.size()) items_.emplace_back();
  std::string& s = items_[count_++];
  s.assign(name);
  s.push_back('=');
  s.append(value);
}

void TStringStack::Push(std::string_view s)
{
  if (!items_.empty()) path_.push_back(' ');
  path_.append(s);
  items_.emplace_back(s);
}

std::string TStringStack::Pop()
{
  std::string s = std::move(items_.back());
  items_.pop_back();
  // Cuts the string and the blank before it: popping "patient" from "patients patient" leaves 16 -
  // 7 - 1 = 8 characters. The outermost string has no blank before it, hence the separate case.
  path_.resize(items_.empty() ? 0 : path_.size() - s.size() - 1);
  return s;
}

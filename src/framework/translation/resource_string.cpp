#include "framework/translation/resource_string.h"

namespace {

// Head of the intrusive list of registered strings; constant-initialised, so strings
// of any translation unit may register during static initialisation.
constinit const ResourceString* g_first = nullptr;

}  // namespace

int64_t ResourceString::IdentifierOfName(const std::string& name)
{
  uint64_t h = 14695981039346656037ull;
  for (const char c : name) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return static_cast<int64_t>(h & 0x7FFFFFFFFFFFFFFFull);
}

ResourceString::ResourceString(const char* name, const char* text)
    : name_(name), text_(text), identifier_(IdentifierOfName(name_)), next_(g_first)
{
  if (g_first) const_cast<ResourceString*>(g_first)->prev_ = this;
  g_first = this;
}

ResourceString::~ResourceString()
{
  if (prev_)
    const_cast<ResourceString*>(prev_)->next_ = next_;
  else
    g_first = next_;
  if (next_) const_cast<ResourceString*>(next_)->prev_ = prev_;
}

std::vector<const ResourceString*> ResourceString::All()
{
  std::vector<const ResourceString*> all;
  for (const ResourceString* s = g_first; s; s = s->next_) all.push_back(s);
  return all;
}

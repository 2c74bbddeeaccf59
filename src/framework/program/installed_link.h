#pragma once

#include <stdexcept>
#include <string>

// A link through which a part of the program calls upward, installed by its owner at
// start. Calling through a link nobody installed is a wiring fault, reported at once.
class ELinkNotInstalled : public std::logic_error {
public:
  explicit ELinkNotInstalled(const std::string& link)
      : std::logic_error("The link \"" + link + "\" is not installed.")
  {}
};

// The slot of one link: the installed object (not owned; the installer keeps it alive
// while installed) or none.
template <class TLink>
class TInstalledLink {
public:
  explicit constexpr TInstalledLink(const char* name) : name_(name) {}
  void Install(TLink* link) { link_ = link; }
  TLink* Installed() const { return link_; }
  // The installed link; throws ELinkNotInstalled naming the link when there is none.
  TLink& operator*() const
  {
    if (!link_) throw ELinkNotInstalled(name_);
    return *link_;
  }

private:
  const char* name_;
  TLink* link_ = nullptr;
};

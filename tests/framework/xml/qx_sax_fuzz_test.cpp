// Malformed input must end in EqxSAX or a normal return: never a crash, another
// exception or a hang. Random mutations of real documents, plus the inputs kept from
// fuzzing runs in tests/data/xml/fuzz/.
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/text/ansi_codepage.h"
#include "framework/xml/qx_sax.h"
#include "xml_fixtures.h"

namespace {

// Parses with events and in both search modes; false when anything but EqxSAX escaped.
bool SurvivesParsing(const std::string& bytes)
{
  try {
    std::size_t events = 0;
    std::istringstream in(bytes);
    TqxSAX sax([&](const std::string&, const TAttributes&) { ++events; },
               [&](const std::string&) { ++events; }, [&](const std::string&) { ++events; },
               [&](const std::string&) { ++events; },
               [&](TqxSAX& s, const TqxSAXTag&) {
                 // Asking for both positions inside the callback runs the position arithmetic on
                 // broken input as well.
                 s.StreamPosition(qxsCurrent);
                 s.StreamPosition(qxsPrevious);
               });
    try {
      sax.ParseStream(&in);
    } catch (const EqxSAX&) {}
    for (const TqxSAXTagType kind : {tagNext, tagAny}) {
      // Each search reads a stream of its own, because the parse before it may have left its
      // stream at the end.
      std::istringstream again(bytes);
      TqxSAX finder(nullptr, nullptr, nullptr, nullptr, nullptr);
      TAttributes attrs;
      TqxSAXTag find;
      find.TagType = kind;
      find.Name = "mime-type";
      find.Attributes = &attrs;
      try {
        finder.ParseStreamFind(&again, find);
        finder.StreamPosition(qxsPrevious);
      } catch (const EqxSAX&) {}
    }
  } catch (...) {
    // The inner handlers take the EqxSAX thrown while parsing, so what arrives here is some other
    // exception.
    return false;
  }
  return true;
}

// Applies 1 to 8 random edits to its own copy of the document and stops early once nothing is left
// of it.
std::string Mutate(std::string s, std::mt19937& rng)
{
  static const std::string kSpecials = "<>/?!-=\"' \n\r\t&;#x\x80\xC3\xEF\xBB\xBF\xFE\xFF";
  // Both bounds are included, so an index is picked with size() - 1; the empty() check in the loop
  // keeps that from wrapping round to a huge number.
  auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n)(rng); };
  const int edits = 1 + static_cast<int>(pick(7));
  for (int k = 0; k < edits && !s.empty(); ++k) {
    const std::size_t at = pick(s.size() - 1);
    switch (pick(5)) {
      case 0: s[at] = kSpecials[pick(kSpecials.size() - 1)]; break;
      case 1: s.insert(at, 1, kSpecials[pick(kSpecials.size() - 1)]); break;
      // erase and substr cut their count at the end of the string, so a range running past it is
      // fine.
      case 2: s.erase(at, pick(20)); break;
      case 3: s.insert(at, s.substr(pick(s.size() - 1), pick(40))); break;
      case 4: s[at] = static_cast<char>(pick(255)); break;
      // Truncates the document; with `at` 0 it becomes empty and the loop ends.
      default: s.resize(at); break;
    }
  }
  return s;
}

TEST(QxSaxFuzz, RandomMutationsOfRealDocuments)
{
  const std::string mime = ReadFile(kXmlData + "mime_utf8.xml").substr(0, 3000);
  const std::vector<std::string> seeds = {
      mime,
      "\xEF\xBB\xBF" + mime,
      "\xFF\xFE" + Utf8ToUtf16(mime, false),
      "\xFE\xFF" + Utf8ToUtf16(mime, true),
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r a='1' b=\"2\"><!-- c -->t&amp;</r>",
  };
  // A fixed seed repeats the sequence from run to run. The generator's state carries over between
  // inputs, so reaching input i again means replaying those before it.
  std::mt19937 rng(20261213);
  int failures = 0;
  for (int i = 0; i < 20000; ++i) {
    const std::string input = Mutate(seeds[i % seeds.size()], rng);
    if (!SurvivesParsing(input)) {
      ++failures;
      ADD_FAILURE() << "input " << i << " of " << input.size() << " bytes";
    }
  }
  EXPECT_EQ(failures, 0);
}

TEST(QxSaxFuzz, KeptInputs)
{
  const std::filesystem::path dir = kXmlData + "fuzz";
  // Without the directory the iterator below would throw, so the test stops here with a plain
  // failure.
  ASSERT_TRUE(std::filesystem::is_directory(dir));
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    EXPECT_TRUE(SurvivesParsing(ReadFile(entry.path()))) << entry.path();
}

}  // namespace

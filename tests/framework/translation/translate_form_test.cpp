/*
 * Runs TranslateForm on a small in-memory object tree and compares the texts it leaves there and
 * the lines it logs. FakeObject holds the values, FakeRef offers one such object through the
 * TTranslationTarget interface, and FakeWindow hands out a FakeRef for a component asked for by
 * name. A FakeRef keeps a reference, not a copy, so what is set through it can be read back from
 * the window's members. The globals LanguageFile and LogFileName carry the input and must be set
 * before the call.
 */
#include "framework/translation/translate_form.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "framework/translation/log_file.h"
#include "framework/translation/translation.h"

namespace {

// A window-like object tree: string, list, object and other properties by name.
struct FakeObject {
  std::map<std::string, std::string> strings;
  std::map<std::string, std::vector<std::string>> lists;
  // Not owned: the objects pointed to must outlive this one, as the members of FakeWindow do.
  std::map<std::string, FakeObject*> objects;
  std::set<std::string> others;
};

class FakeRef : public TTranslationTarget {
public:
  explicit FakeRef(FakeObject& o) : o_(o) {}
  // The first map that holds the name decides the kind, so a name should be put in one of them
  // only. An unknown name gives None.
  TPropertyKind PropertyKind(const std::string& name) const override
  {
    if (o_.strings.count(name)) return TPropertyKind::String;
    if (o_.lists.count(name)) return TPropertyKind::StringList;
    if (o_.objects.count(name)) return TPropertyKind::Object;
    if (o_.others.count(name)) return TPropertyKind::Other;
    return TPropertyKind::None;
  }
  void SetString(const std::string& name, const std::string& value) override
  {
    o_.strings[name] = value;
  }
  // An index outside the list is dropped without a sign. The list itself is created empty if the
  // name is new.
  void SetListItem(const std::string& name, int index, const std::string& value) override
  {
    auto& list = o_.lists[name];
    if (index >= 0 && index < static_cast<int>(list.size())) list[index] = value;
  }
  std::unique_ptr<TTranslationTarget> ObjectProperty(const std::string& name) override
  {
    // Looking up an unknown name inserts a null pointer, which then gives the same nullptr result
    // as a property that holds no object.
    FakeObject* held = o_.objects[name];
    return held ? std::make_unique<FakeRef>(*held) : nullptr;
  }

private:
  FakeObject& o_;
};

class FakeWindow : public TTranslatableWindow {
public:
  FakeObject self, ok, combo, label, font;
  FakeWindow() : ref_(self)
  {
    self.strings["Caption"] = "Window";
    ok.strings["Caption"] = "OK";
    // Width is found but is of kind Other, which lets the test check that a property that is no
    // text does not disturb the Caption beside it.
    ok.others.insert("Width");
    combo.lists["Items"] = {"One", "Two", "Three"};
    label.strings["Caption"] = "Label";
    label.objects["Font"] = &font;
    font.strings["Name"] = "Sans";
  }
  std::vector<std::string>& Items() { return combo.lists["Items"]; }

  std::string ClassName() const override { return "TFakeForm"; }
  std::string Name() const override { return "FakeForm"; }
  std::unique_ptr<TTranslationTarget> FindComponent(const std::string& name) override
  {
    if (name == "OkButton") return std::make_unique<FakeRef>(ok);
    if (name == "Combo") return std::make_unique<FakeRef>(combo);
    if (name == "Label") return std::make_unique<FakeRef>(label);
    return nullptr;
  }
  // The window is a target itself, so its own properties go through ref_ to self, just as those of
  // a component go through a FakeRef.
  TPropertyKind PropertyKind(const std::string& name) const override
  {
    return ref_.PropertyKind(name);
  }
  void SetString(const std::string& n, const std::string& v) override { ref_.SetString(n, v); }
  void SetListItem(const std::string& n, int i, const std::string& v) override
  {
    ref_.SetListItem(n, i, v);
  }
  std::unique_ptr<TTranslationTarget> ObjectProperty(const std::string& n) override
  {
    return ref_.ObjectProperty(n);
  }

private:
  FakeRef ref_;
};

// "Combo.Items.Strings[1]" reaches item 1 of the list property Items.
TEST(TranslateForm, DottedPathsSetTheTexts)
{
  const auto log = std::filesystem::temp_directory_path() /
                   ("morvane_translate_form_" + std::to_string(getpid()) + ".txt");
  std::filesystem::remove(log);
  LogFileName = log.string();
  LanguageFile = std::string(MORVANE_TEST_DATA) + "/translation/res_de.txt";
  FakeWindow w;
  TranslateForm(w);
  EXPECT_EQ(w.self.strings["Caption"], "Fenster");
  // The literal is split because a hex escape takes in all hex digits that follow, and the b and e
  // of the next word would count as such.
  EXPECT_EQ(w.ok.strings["Caption"],
            "\xC3\x9C"
            "ber eine Zahl hinweg")
      << "a number property is passed over";
  // Strings[1] counts from 0, so the second item changes and its neighbours keep their texts.
  EXPECT_EQ(w.Items(), (std::vector<std::string>{"One", "Zwei", "Three"}));
  EXPECT_EQ(w.font.strings["Name"], "Arial");
  EXPECT_EQ(w.label.strings["Caption"], "Beschriftung \\n bleibt") << "no escapes in window texts";

  std::ifstream in(log, std::ios::binary);
  std::vector<std::string> lines;
  // Cuts off the 24-character time stamp. The file is read as binary and getline removes only the
  // line feed, hence the \r at the end of the expected texts.
  for (std::string line; std::getline(in, line);) lines.push_back(line.substr(24));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "FakeForm - Translation: start [" + LanguageFile + "]\r");
  EXPECT_EQ(lines[1], "FakeForm - Translation: end\r");

  // An empty and a missing language file each add a single line to the two already logged, with no
  // start or end line, which makes four.
  LanguageFile.clear();
  TranslateForm(w);
  LanguageFile = "/nonexistent/res_x.txt";
  TranslateForm(w);
  in.close();
  std::ifstream again(log, std::ios::binary);
  lines.clear();
  for (std::string line; std::getline(again, line);) lines.push_back(line.substr(24));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2], "FakeForm - Translation: language resource file: nil\r");
  EXPECT_EQ(lines[3],
            "FakeForm - Translation: language resource file not found [/nonexistent/res_x.txt]\r");
  // These globals outlive the test, so they are emptied to keep later tests in the same process
  // from using its files.
  LogFileName.clear();
  LanguageFile.clear();
  std::filesystem::remove(log);
}

}  // namespace

/*
 * Checks the way from program arguments to commands. BuildInstanceArgs packs the arguments into
 * one text, SplitParameterItems takes it apart again, and ParseParameterCommands turns the items
 * into commands with their options. The first tests cover the text form alone; the later ones go
 * through all three steps by way of Parse.
 */
#include "app/shell/command_line.h"

#include <gtest/gtest.h>

#include "framework/program/single_instance.h"

namespace {

std::vector<TParamCommand> Parse(const std::vector<std::string>& args)
{
  return ParseParameterCommands(SplitParameterItems(BuildInstanceArgs(args)));
}

TEST(ParameterItems, EveryArgumentComesBackWholeThroughTheHandOverText)
{
  // Each argument holds something that could break the packing: great length, commas, blanks, an
  // apostrophe, a tab, non-ASCII letters, or nothing at all.
  const std::string longPath =
      "/home/user/" + std::string(600, 'x') + "/Patienten Müller, Åsa/db.xml";
  const std::vector<std::string> args = {"/load", "f:" + longPath, "n:O'Brien, Jo",
                                         "",      "tab\there",     "日本語"};
  EXPECT_EQ(SplitParameterItems(BuildInstanceArgs(args)), args);
  EXPECT_TRUE(SplitParameterItems(BuildInstanceArgs({})).empty());
}

TEST(ParameterItems, QuotesAndDelimitersSplitAsADelimitedList)
{
  // A blank after a closing quote adds no item, but a comma at the end adds an empty one. A
  // doubled quote inside quotes stands for one quote, and a missing closing quote lets the item
  // run to the end of the text.
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      // A quote inside an argument ends its item; the rest forms further items.
      {R"("ab"cd" )", {"ab", "cd\""}},
      {R"("a""b" )", {"a\"b"}},
      {"a,,b", {"a", "", "b"}},
      {"a, b ,c", {"a", "b", "c"}},
      {"a,", {"a", ""}},
      {R"("unterminated)", {"unterminated"}},
  };
  for (const auto& [text, items] : cases) EXPECT_EQ(SplitParameterItems(text), items) << text;
}

TEST(ParameterCommands, CommandsAndOptionPrefixesIgnoreCaseAndValuesKeepIt)
{
  // The five options belong to "/LOAD", and "/unknown" yields no command, so ten arguments give
  // four commands.
  const auto commands = Parse({"/LOAD", "F:/Data/Pat.xml", "N:Smith", "ID:A7", "c:1", "p:1",
                               "/ToFront", "/eXit", "/forcecloseall", "/unknown"});
  ASSERT_EQ(commands.size(), 4u);
  EXPECT_EQ(commands[0].kind, pcLoad);
  EXPECT_EQ(commands[0].fileName, "/Data/Pat.xml");
  EXPECT_EQ(commands[0].name, "Smith");
  EXPECT_EQ(commands[0].id, "A7");
  EXPECT_TRUE(commands[0].loadChildren);
  EXPECT_TRUE(commands[0].partial);
  EXPECT_EQ(commands[1].kind, pcToFront);
  EXPECT_EQ(commands[2].kind, pcExit);
  EXPECT_EQ(commands[3].kind, pcForceCloseAll);
}

TEST(ParameterCommands, DefaultsAndOnlyExactFlagValuesChangeThem)
{
  const auto defaults = Parse({"/loadcreate"});
  ASSERT_EQ(defaults.size(), 1u);
  EXPECT_TRUE(defaults[0].loadChildren);
  EXPECT_FALSE(defaults[0].partial);
  EXPECT_TRUE(defaults[0].female);
  EXPECT_FALSE(defaults[0].editProperties);
  EXPECT_EQ(defaults[0].dob, "");

  struct FlagCase {
    std::string option;
    bool loadChildren, partial, female, editProperties;
  };
  // Each row gives one option and the four flags expected after it. Children stay loaded by
  // default, so "c:" with anything but 1 turns that off, while "p:" and "e:" need exactly 1 to
  // turn theirs on. The option prefix ignores case but the value does not: "sex:f" gives female
  // false.
  const FlagCase cases[] = {
      {"c:0", false, false, true, false},   {"c:", false, false, true, false},
      {"c:yes", false, false, true, false}, {"p:1", true, true, true, false},
      {"p:2", true, false, true, false},    {"sex:F", true, false, true, false},
      {"sex:f", true, false, false, false}, {"sex:M", true, false, false, false},
      {"e:1", true, false, true, true},     {"E:0", true, false, true, false},
  };
  for (const FlagCase& c : cases) {
    // With no command parsed, at(0) throws and fails the test, where [0] would read past the end
    // of an empty vector.
    const auto command = Parse({"/loadcreate", c.option}).at(0);
    EXPECT_EQ(command.loadChildren, c.loadChildren) << c.option;
    EXPECT_EQ(command.partial, c.partial) << c.option;
    EXPECT_EQ(command.female, c.female) << c.option;
    EXPECT_EQ(command.editProperties, c.editProperties) << c.option;
  }
  // "/load" has no creation options.
  EXPECT_TRUE(Parse({"/load", "sex:M", "e:1"}).at(0).female);
  EXPECT_EQ(Parse({"/loadcreate", "dob:1990-02-03"}).at(0).dob, "1990-02-03");
}

TEST(ParameterCommands, OptionScanLooksAtFiveOrEightItemsAndStopsAtASlash)
{
  // The sixth item after "/load" is not looked at; the first name stays.
  EXPECT_EQ(Parse({"/load", "n:a", "x", "x", "x", "x", "n:late"}).at(0).name, "a");
  // Four fillers put the name in fifth place, the last one "/load" looks at; "/loadcreate" reaches
  // the eighth, so its ninth item is ignored.
  EXPECT_EQ(Parse({"/load", "x", "x", "x", "x", "n:fifth"}).at(0).name, "fifth");
  EXPECT_EQ(Parse({"/loadcreate", "x", "x", "x", "x", "x", "x", "x", "n:eighth"}).at(0).name,
            "eighth");
  EXPECT_EQ(Parse({"/loadcreate", "x", "x", "x", "x", "x", "x", "x", "x", "n:ninth"}).at(0).name,
            "");
  // Empty items count towards the limit.
  EXPECT_EQ(Parse({"/load", "", "", "", "", "", "n:x"}).at(0).name, "");
  // A later option wins; an item beginning with '/' ends the scan, and a command there
  // runs in its turn.
  EXPECT_EQ(Parse({"/load", "n:a", "n:b"}).at(0).name, "b");
  // "/other" ends the scan for "/load" at once, so "n:x" is never taken as its name. It produces
  // no command itself, and parsing carries on to "/exit" and "/tofront", making three in all.
  const auto commands = Parse({"/load", "/other", "n:x", "/exit", "/tofront"});
  ASSERT_EQ(commands.size(), 3u);
  EXPECT_EQ(commands[0].name, "");
  EXPECT_EQ(commands[1].kind, pcExit);
  EXPECT_EQ(commands[2].kind, pcToFront);
}

}  // namespace

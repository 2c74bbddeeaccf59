// Links to records: they follow their record through copies, reassignment and a growing
// list, empty themselves when the record goes, and a patient empties every link to its
// records before it frees the first of them. Values kept per record are found by their
// record only while it stays.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/patient/per_record.h"
#include "document/patient/record_link.h"
#include "test_records.h"

namespace {

// A record that links to another and notes, as it is freed, whether that link was
// already empty.
class TLinkingRecord : public TTestMesh {
public:
  ~TLinkingRecord() override
  {
    if (sawEmpty) *sawEmpty = !other;
  }
  TRecordLink<TRadChild> other;
  bool* sawEmpty = nullptr;
};

TEST(RecordLink, FollowsItsRecordAndEmptiesWhenItGoes)
{
  auto first = std::make_unique<TTestMesh>();
  auto second = std::make_unique<TTestImage>();
  TRecordLink<TTestMesh> link(first.get());
  const TRecordLink<TTestMesh> copy = link;
  // Links that go before their record (copies dropped as the list grows, one leaving its
  // scope, one pointed elsewhere) leave the record's list as they go.
  std::vector<TRecordLink<TRadChild>> grown;
  for (int i = 0; i < 100; ++i) grown.emplace_back(first.get());  // reallocates several times
  grown.erase(grown.begin() + 10, grown.begin() + 60);
  {
    const TRecordLink<TRadChild> shortLived(first.get());
    EXPECT_EQ(shortLived.get(), first.get());
  }
  TRecordLink<TRadChild> moved(first.get());
  moved = second.get();
  EXPECT_EQ(moved.get(), second.get());
  EXPECT_EQ(link.get(), first.get());

  first.reset();
  EXPECT_EQ(link.get(), nullptr);
  EXPECT_EQ(copy.get(), nullptr);
  for (const auto& l : grown) EXPECT_EQ(l.get(), nullptr);
  EXPECT_EQ(moved.get(), second.get()) << "links to other records stay";
  moved = nullptr;
  second.reset();
  EXPECT_EQ(moved.get(), nullptr);
}

TEST(RecordLink, APatientEmptiesTheLinksToItsRecordsBeforeFreeingThem)
{
  struct Case {
    const char* path;
    bool wholePatient;
  };
  for (const Case c : {Case{"record deleted", false}, Case{"patient closed", true}}) {
    auto owner = std::make_unique<TQXPatient>();
    TQXPatient other;
    // The linking record stands first, so it is freed before the record it links to.
    auto* sibling = static_cast<TLinkingRecord*>(owner->AddChild(&NewRecord<TLinkingRecord>));
    TRadChild* target = owner->AddChild(&NewRecord<TTestMesh>);
    TRadChild* kept = owner->AddChild(&NewRecord<TTestMesh>);
    auto* elsewhere = static_cast<TLinkingRecord*>(other.AddChild(&NewRecord<TLinkingRecord>));
    sibling->other = target;
    elsewhere->other = target;
    TRecordLink<TRadChild> window(target), toKept(kept);
    bool siblingSawEmpty = false;
    sibling->sawEmpty = &siblingSawEmpty;

    if (c.wholePatient) {
      owner.reset();
      EXPECT_TRUE(siblingSawEmpty) << c.path << ": the link was emptied before any record went";
      EXPECT_EQ(toKept.get(), nullptr) << c.path;
    } else {
      owner->DeleteChildbyRef(target);
      EXPECT_EQ(sibling->other.get(), nullptr) << c.path;
      EXPECT_EQ(toKept.get(), kept) << c.path << ": only links to the deleted record empty";
      sibling->sawEmpty = nullptr;
    }
    EXPECT_EQ(elsewhere->other.get(), nullptr) << c.path << ": a record of another patient";
    EXPECT_EQ(window.get(), nullptr) << c.path << ": a window's link";
  }
}

// A window kept for a record whose patient deleted it is never handed to the record made
// next, even at the same address, and comes back from TakeGone to be closed.
TEST(PerRecord, AnEntryWhoseRecordWentIsNotFoundAndIsHandedBackOnce)
{
  TQXPatient patient;
  TRadChild* first = patient.AddChild(&NewRecord<TTestMesh>);
  TRadChild* second = patient.AddChild(&NewRecord<TTestMesh>);
  TPerRecord<std::string> windows;
  windows.Add(*first, "first's window");
  windows.Add(*second, "second's window");
  ASSERT_NE(windows.Find(*first), nullptr);
  EXPECT_EQ(*windows.Find(*first), "first's window");

  patient.DeleteChildbyRef(first);
  TRadChild* reborn = patient.AddChild(&NewRecord<TTestMesh>);
  EXPECT_EQ(windows.Find(*reborn), nullptr) << "whatever address the new record has";
  EXPECT_EQ(windows.TakeGone(), std::vector<std::string>{"first's window"});
  EXPECT_TRUE(windows.TakeGone().empty());

  EXPECT_EQ(windows.Take(*second), std::optional<std::string>("second's window"));
  EXPECT_EQ(windows.Find(*second), nullptr);
  EXPECT_FALSE(windows.Take(*second).has_value());
}

}  // namespace

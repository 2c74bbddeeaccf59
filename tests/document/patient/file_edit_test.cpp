/*
 * Exercises the edits made directly on the bytes of a patients file: append, replace, delete, copy
 * between files and the final rewrite on disk. The edits find whole patient blocks by row number
 * or identity and put bytes in or take them out, so the tests compare complete files and not just
 * the patients read back. Rows count from 1 throughout. Where an edit cannot be carried out, the
 * tests expect an error and a file that is unchanged byte for byte.
 */
#include <gtest/gtest.h>

#include "document/patient/byte_parse.h"
#include "document/patient/file_replace.h"
#include "file_test_support.h"
#include "framework/program/services.h"
#include "test_records.h"

namespace {

// Keeps console messages in memory as the priority, a space and the text, so that one comparison
// covers both.
class RecordingServices : public TMainServices {
public:
  void PostToConsole(const std::string& text, uint8_t priority, int32_t) override
  {
    lines.push_back(std::to_string(priority) + " " + text);
  }
  std::vector<std::string> lines;
};

// Gives each test five patients with IDs 1 to 5, a folder name and one mesh each, plus a temporary
// folder for the files. Patients are changed in place by some tests, so the expected bytes must be
// produced after such a change.
class FileEdit : public ::testing::Test {
protected:
  void SetUp() override
  {
    RegisterTestRecordTypes();
    InstallMainServices(&console);
    for (int i = 1; i <= 5; ++i) {
      patients.push_back(MakePatient(std::to_string(i), "Patient " + std::to_string(i)));
      patients.back()->ObjectsFolder = "folder" + std::to_string(i);
      patients.back()->AddChild(&NewRecord<TTestMesh>);
    }
  }
  // The services hold a pointer to the console member, so it has to be taken out before the
  // fixture is destroyed.
  void TearDown() override { InstallMainServices(nullptr); }

  // Takes patient numbers counted from 1, in the order wanted in the file. A number may be
  // repeated to build a file with duplicates. The pointers stay owned by the fixture.
  std::vector<TQXPatient*> Some(std::initializer_list<int> numbers)
  {
    std::vector<TQXPatient*> list;
    for (int n : numbers) list.push_back(patients[n - 1].get());
    return list;
  }
  // The exact bytes patient n takes up in a file of this encoding, used both as expected content
  // and as input for the block append.
  std::string Block(int n, const TTextEncoding& encoding)
  {
    std::string bytes;
    patients[n - 1]->WriteXMLStream(bytes, encoding);
    return bytes;
  }

  RecordingServices console;
  std::vector<std::unique_ptr<TQXPatient>> patients;
  TempFolder folder;
};

using IDs = std::vector<std::string>;

TEST_F(FileEdit, AppendMakesNewPatientFirstAndKeepsOtherBytes)
{
  const std::string file = folder.File("p.xml");
  const std::string before = PatientsFileBytes(Some({1, 2, 3}), TTextEncoding::UTF8());
  WriteBytes(file, before);
  auto added = MakePatient("new", "Added");
  ASSERT_TRUE(added->SaveToXMLFileAppend(file));
  EXPECT_FALSE(added->Dirty);
  EXPECT_EQ(PatientIDs(file), (IDs{"new", "1", "2", "3"}));
  const std::string after = ReadBytes(file);
  // The new block goes in at the start of the first patient's line. Everything before this offset
  // must stay at the front and everything from it on must stay at the end, which leaves the
  // inserted block as the sole difference.
  const size_t insertAt = before.find("\t<patient>");
  EXPECT_EQ(after.substr(0, insertAt), before.substr(0, insertAt));
  EXPECT_EQ(after.substr(after.size() - (before.size() - insertAt)), before.substr(insertAt));

  // A file that does not exist yet is created with the patient in it.
  const std::string created = folder.File("created.xml");
  ASSERT_TRUE(added->SaveToXMLFileAppend(created));
  EXPECT_EQ(PatientIDs(created), IDs{"new"});
}

TEST_F(FileEdit, AppendIntoFileWithoutPatientsElementFailsAndChangesNothing)
{
  const std::string file = folder.File("other.xml");
  const std::string content =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<templates>\n</templates>\n";
  WriteBytes(file, content);
  auto p = MakePatient("1", "Nowhere");
  EXPECT_FALSE(p->SaveToXMLFileAppend(file));
  EXPECT_EQ(ReadBytes(file), content);
  ASSERT_EQ(console.lines.size(), 1u);
  // The leading 2 is the priority of the message. Only the start is compared, as more text may
  // follow.
  EXPECT_EQ(console.lines[0].rfind("2 Saving failed. Could not locate position to save patient", 0),
            0u)
      << console.lines[0];
  // The patient stays dirty after a failed save, so the change still counts as unsaved.
  EXPECT_TRUE(p->Dirty);
}

// Replacing a patient's block leaves every other byte as it was, in each encoding.
TEST_F(FileEdit, ReplaceFoundBlockInEveryEncoding)
{
  for (const TTextEncoding* encoding :
       {&TTextEncoding::UTF8(), &TTextEncoding::UTF16LE(), &TTextEncoding::Ansi()}) {
    // Letters outside ASCII give different bytes in each encoding, so an offset counted in
    // characters instead of bytes would miss the block.
    patients[1]->SetName("Zoë Ångström");
    const std::string file = folder.File("enc.xml");
    const std::string before = PatientsFileBytes(Some({1, 2, 3}), *encoding);
    WriteBytes(file, before);

    const TTextEncoding* detected = nullptr;
    int32_t index;
    int64_t patientsPos, start, end;
    std::string error;
    ASSERT_TRUE(patients[1]->IndexPositionInXMLFile(before, detected, index, patientsPos, start,
                                                    end, true, error))
        << error;
    EXPECT_EQ(index, 2);
    EXPECT_EQ(detected->Kind(), encoding->Kind());
    // The offsets are byte positions with end just past the block, so their difference is its
    // length.
    EXPECT_EQ(before.substr(start, end - start), Block(2, *encoding));

    // A second mesh makes the block longer, so the bytes behind it must move and cannot simply be
    // written over.
    patients[1]->AddChild(&NewRecord<TTestMesh>);
    // The offsets belong to the bytes in before, which is why those bytes are handed over along
    // with them.
    patients[1]->SaveToXMLFileReplace(file, before, *detected, start, end);
    const std::string after = ReadBytes(file);
    const std::string tail = before.substr(end);
    EXPECT_EQ(after.substr(0, start), before.substr(0, start));
    EXPECT_EQ(after.substr(after.size() - tail.size()), tail);
    // What lies between the unchanged head and tail is the new block. Its length is the new file
    // size less the tail and less start.
    EXPECT_EQ(after.substr(start, after.size() - tail.size() - start), Block(2, *encoding));
    TQXPatient back;
    ASSERT_EQ(back.LoadFromXMLFile(file, 2), 0) << back.LastReadError;
    EXPECT_EQ(back.GetName(), "Zoë Ångström");
    EXPECT_EQ(back.ChildCount(), 2);
    // Back to one mesh, or the next encoding would start with two and the child count of 2
    // expected after the edit would be wrong.
    patients[1]->DeleteChildbyRef(patients[1]->Child(1));
  }
}

TEST_F(FileEdit, DuplicateIdentityIsNeverReplaced)
{
  const std::string file = folder.File("dup.xml");
  const std::string bytes = PatientsFileBytes(Some({1, 2, 1}), TTextEncoding::UTF8());
  const TTextEncoding* encoding = nullptr;
  int32_t index;
  int64_t patientsPos, start, end;
  std::string error;
  // With two matching patients there is no telling which block to replace, so the search fails and
  // gives index 0 instead of picking the first.
  EXPECT_FALSE(patients[0]->IndexPositionInXMLFile(bytes, encoding, index, patientsPos, start, end,
                                                   true, error));
  EXPECT_EQ(index, 0);
  EXPECT_NE(error.find("appears 2 times"), std::string::npos) << error;
}

TEST_F(FileEdit, BirthDateWrittenDifferentlyDoesNotMatch)
{
  std::string bytes = PatientsFileBytes(Some({1}), TTextEncoding::UTF8());
  bytes.replace(bytes.find("1985-03-03"), 10, "1985-3-3");
  const TTextEncoding* encoding = nullptr;
  int32_t index;
  int64_t patientsPos, start, end;
  std::string error;
  // The date is compared as text, so 1985-3-3 does not match 1985-03-03. Not finding the patient
  // is still a successful search: it returns true with index 0, unlike the duplicate case, and
  // patientsPos gives the place of the first patient.
  ASSERT_TRUE(patients[0]->IndexPositionInXMLFile(bytes, encoding, index, patientsPos, start, end,
                                                  true, error));
  EXPECT_EQ(index, 0);
  EXPECT_EQ(bytes.substr(patientsPos, 10), "\t<patient>");
}

TEST_F(FileEdit, DeleteRemovesBlocksAndReturnsTheirFolders)
{
  for (const TTextEncoding* encoding :
       {&TTextEncoding::UTF8(), &TTextEncoding::UTF16LE(), &TTextEncoding::Ansi()}) {
    const std::string file = folder.File("del.xml");
    const std::string before = PatientsFileBytes(Some({1, 2, 3, 4, 5}), *encoding);
    WriteBytes(file, before);
    std::string temp;
    T1DStringVector folders;
    // Row 7 of five and the repeated row 2 are both refused as a whole, before the file is
    // touched.
    EXPECT_EQ(TQXPatient::DeleteFromXMLFile(file, {7}, temp, folders),
              EC_PatientDelete_TempFileCopy);
    EXPECT_EQ(TQXPatient::DeleteFromXMLFile(file, {2, 2}, temp, folders),
              EC_PatientDelete_TempFileCopy);
    EXPECT_EQ(ReadBytes(file), before);
    ASSERT_EQ(TQXPatient::DeleteFromXMLFile(file, {3, 1}, temp, folders), EC_NoError);
    EXPECT_EQ(PatientIDs(file), (IDs{"2", "4", "5"}));
    // The folders come in file order although the rows were asked for as 3 and then 1. Each is
    // joined to the folder of the patients file.
    EXPECT_EQ(folders, (T1DStringVector{folder.File("folder1"), folder.File("folder3")}));
    EXPECT_EQ(ReadBytes(file), PatientsFileBytes(Some({2, 4, 5}), *encoding));
    // One entry in the folder means that the temporary copy is gone and just the patients file is
    // left.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
  }
  std::string temp;
  T1DStringVector folders;
  EXPECT_EQ(TQXPatient::DeleteFromXMLFile(folder.File("none.xml"), {1}, temp, folders),
            EC_PatientDelete_FileOpen);

  // A folder text that leads out of the file's folder names no folder to delete.
  std::filesystem::create_directories(folder.File("sub"));
  std::filesystem::create_directory(folder.File("away"));
  std::filesystem::create_directory_symlink(folder.File("away"), folder.File("sub/link"));
  // The cases climb out directly or after going down first, use absolute paths of both styles,
  // name the file's own folder, or pass through a link that points outside. The link cases need
  // the path resolved on disk, since their text looks like an ordinary subfolder.
  for (const char* escape :
       {"../../outside", "/tmp", "C:\\data", "inner/../../x", ".", "link", "link/inner"}) {
    SCOPED_TRACE(escape);
    std::string bytes = PatientsFileBytes(Some({1, 2}), TTextEncoding::UTF8());
    const size_t at = bytes.find(">folder1<");
    ASSERT_NE(at, std::string::npos);
    // Skips the bracket and replaces the seven characters of folder1.
    bytes.replace(at + 1, 7, escape);
    const std::string file = folder.File("sub/climb.xml");
    WriteBytes(file, bytes);
    ASSERT_EQ(TQXPatient::DeleteFromXMLFile(file, {1}, temp, folders), EC_NoError);
    // The patient is deleted all the same. Its place in the list stays as an empty text, so the
    // list still has one entry per deleted row.
    EXPECT_EQ(folders, (T1DStringVector{""}));
  }
}

// An empty-element patient "<patient/>" is a row like any other: the reader, the
// deleter and the identity search all count it, so row N is the same patient for each.
TEST_F(FileEdit, EmptyPatientElementCountsAsARow)
{
  std::string bytes = PatientsFileBytes(Some({1, 2, 3}), TTextEncoding::UTF8());
  // The search starts at the first patient's ID, so the next opening tag is that of patient 2. The
  // empty row goes in front of it and the rows become 1, empty, 2, 3.
  bytes.insert(bytes.find("\t<patient>", bytes.find("<ID>1<")), "\t<patient />\n");
  const std::string file = folder.File("empty_row.xml");
  WriteBytes(file, bytes);
  std::vector<TPatientRow> rows;
  ASSERT_TRUE(ListPatientRows(bytes, rows));
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].id, "1");
  EXPECT_EQ(rows[1].id, "");
  TQXPatient third;
  ASSERT_EQ(third.LoadFromXMLFile(file, 3), 0);
  EXPECT_EQ(third.GetID(), "2");
  const TTextEncoding* encoding = nullptr;
  int32_t index;
  int64_t patientsPos, start, end;
  std::string error;
  ASSERT_TRUE(patients[2]->IndexPositionInXMLFile(bytes, encoding, index, patientsPos, start, end,
                                                  true, error));
  // Patient 3 is now in row 4. Were the empty row not counted, the search would give 3, which the
  // reader takes for patient 2.
  EXPECT_EQ(index, 4);
  std::string temp;
  T1DStringVector folders;
  ASSERT_EQ(TQXPatient::DeleteFromXMLFile(file, {2, 3}, temp, folders), EC_NoError);
  // Rows 2 and 3 are the empty one and patient 2, so patients 1 and 3 remain.
  EXPECT_EQ(PatientIDs(file), (IDs{"1", "3"}));
}

TEST_F(FileEdit, CopyInsertsBeforeFirstPatientOrCreates)
{
  const std::string source = folder.File("src.xml");
  WriteBytes(source, PatientsFileBytes(Some({1, 2, 3, 4}), TTextEncoding::UTF16LE()));
  const std::string full = folder.File("full.xml");
  WriteBytes(full, PatientsFileBytes(Some({5}), TTextEncoding::UTF8()));
  // The second 4 is ignored, and the copies keep the order of the request and not that of the
  // source: 4, 2, then the patient already there.
  EXPECT_EQ(TQXPatient::CopyFromToXMLFile(source, full, {4, 2, 4}).returnType, rtOK);
  EXPECT_EQ(PatientIDs(full), (IDs{"4", "2", "5"}));
  // The UTF-16 blocks arrive in UTF-8.
  EXPECT_EQ(ReadBytes(full), PatientsFileBytes(Some({4, 2, 5}), TTextEncoding::UTF8()));

  // This file has a patients element with nobody in it, so there is no first patient to insert
  // before. The result must still look like a file written in one go.
  const std::string empty = folder.File("empty.xml");
  WriteBytes(empty, PatientsFileBytes({}, TTextEncoding::UTF8()));
  EXPECT_EQ(TQXPatient::CopyFromToXMLFile(source, empty, {4, 2}).returnType, rtOK);
  EXPECT_EQ(ReadBytes(empty), PatientsFileBytes(Some({4, 2}), TTextEncoding::UTF8()));

  const std::string missing = folder.File("missing.xml");
  EXPECT_EQ(TQXPatient::CopyFromToXMLFile(source, missing, {4, 2}).returnType, rtOK);
  EXPECT_EQ(ReadBytes(missing), PatientsFileBytes(Some({4, 2}), TTextEncoding::UTF8()));
}

TEST_F(FileEdit, CopyGoesInsidePatientsOrNowhere)
{
  const std::string source = folder.File("src.xml");
  WriteBytes(source, PatientsFileBytes(Some({1, 2}), TTextEncoding::UTF8()));
  const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n";
  // Markup after the "patients" element stays after it; the copy goes before its end tag.
  const std::string trailed = folder.File("trailed.xml");
  WriteBytes(trailed, head + "<patients>\n</patients>\n<!-- trailer -->\n");
  EXPECT_EQ(TQXPatient::CopyFromToXMLFile(source, trailed, {2}).returnType, rtOK);
  EXPECT_EQ(ReadBytes(trailed), head + "<patients>\n" + Block(2, TTextEncoding::UTF8()) +
                                    "</patients>\n<!-- trailer -->\n");
  EXPECT_EQ(PatientIDs(trailed), (IDs{"2"}));
  // Without a "patients" element to hold them the copies would be unreadable: refused.
  for (const std::string body :
       {"<patients/>\n", "<other><x/></other>\n", "<other/>\n<!-- c -->\n"}) {
    // The first body has the right element but in its self-closing form, so there is no end tag to
    // insert before. It is refused like the foreign ones.
    const std::string dest = folder.File("other.xml");
    WriteBytes(dest, head + body);
    EXPECT_EQ(TQXPatient::CopyFromToXMLFile(source, dest, {2}).returnType, rtFatal) << body;
    EXPECT_EQ(ReadBytes(dest), head + body);
  }
}

TEST_F(FileEdit, CopyOfAMissingOrCutPatientFailsAndCopiesNothing)
{
  const std::string whole = PatientsFileBytes(Some({1, 2}), TTextEncoding::UTF8());
  // Cutting before the last end tag leaves patient 2 open while patient 1 stays whole.
  const std::string cut = whole.substr(0, whole.rfind("\t</patient>"));
  const std::string dest = folder.File("dest.xml");
  const std::string destBytes = PatientsFileBytes(Some({5}), TTextEncoding::UTF8());
  const struct {
    std::string source;
    // Row 3 of two, row 0 where counting starts at 1, and a block without an end. In the first and
    // last case patient 1 could be copied, but one bad row stops the entire request.
    std::vector<int32_t> numbers;
  } cases[] = {{whole, {1, 3}}, {whole, {0}}, {cut, {1, 2}}};
  for (const auto& c : cases) {
    const std::string source = folder.File("src.xml");
    WriteBytes(source, c.source);
    // The destination is written anew so that a failure in one case cannot hide in the next.
    WriteBytes(dest, destBytes);
    const TReturnStruct r = TQXPatient::CopyFromToXMLFile(source, dest, c.numbers);
    EXPECT_EQ(r.returnType, rtFatal) << c.numbers.back();
    EXPECT_NE(r.title.find("Nothing was copied"), std::string::npos) << r.title;
    EXPECT_EQ(ReadBytes(dest), destBytes);
  }
}

TEST_F(FileEdit, BlocksAreReEncodedAndLossyWritesRefused)
{
  for (const TTextEncoding* encoding : {&TTextEncoding::UTF16LE(), &TTextEncoding::Ansi()}) {
    const std::string file = folder.File("blocks.xml");
    WriteBytes(file, PatientsFileBytes(Some({1}), *encoding));
    // This name can be written in both target encodings, so the UTF-8 block is converted without
    // loss.
    patients[2]->SetName("Zoë");
    const TReturnStruct ok =
        TQXPatient::SaveBlockToXMLFileAppend(file, Block(3, TTextEncoding::UTF8()));
    EXPECT_EQ(ok.returnType, rtOK) << ok.title;
    TQXPatient back;
    ASSERT_EQ(back.LoadFromXMLFile(file, 1), 0) << back.LastReadError;
    EXPECT_EQ(back.GetName(), "Zoë");
    EXPECT_EQ(PatientIDs(file), (IDs{"3", "1"}));
  }
  const std::string ansi = folder.File("ansi.xml");
  WriteBytes(ansi, PatientsFileBytes(Some({1}), TTextEncoding::Ansi()));
  const std::string before = ReadBytes(ansi);
  // These characters have no place in the ANSI file. Writing substitutes would damage the name, so
  // the append, replace and copy below must each refuse.
  patients[2]->SetName("山田");
  const TReturnStruct refused =
      TQXPatient::SaveBlockToXMLFileAppend(ansi, Block(3, TTextEncoding::UTF8()));
  EXPECT_EQ(refused.returnType, rtFatal);
  EXPECT_NE(refused.title.find("without losing characters"), std::string::npos) << refused.title;
  EXPECT_EQ(ReadBytes(ansi), before);
  // The replace reports the loss by throwing, where the append and the copy return a fatal result.
  // The offsets do not matter here, because the conversion has to fail before anything is written.
  EXPECT_THROW(patients[2]->SaveToXMLFileReplace(ansi, before, TTextEncoding::Ansi(), 0, 0),
               EEncodingLoss);
  EXPECT_EQ(ReadBytes(ansi), before);
  const std::string source = folder.File("source.xml");
  WriteBytes(source, PatientsFileBytes(Some({3}), TTextEncoding::UTF8()));
  const TReturnStruct copy = TQXPatient::CopyFromToXMLFile(source, ansi, {1});
  EXPECT_EQ(copy.returnType, rtFatal);
  EXPECT_NE(copy.title.find("without losing characters"), std::string::npos) << copy.title;
  EXPECT_EQ(ReadBytes(ansi), before);
}

TEST_F(FileEdit, InvalidUtf8IsCopiedAsItStandsOrRefused)
{
  // A "UTF-8" file holding a Latin-1 byte (a hand-edited file): the byte cannot be
  // converted, so it travels only into a UTF-8 file, unchanged.
  patients[1]->SetName("Ren\xE9");
  const std::string source = folder.File("latin.xml");
  WriteBytes(source, PatientsFileBytes(Some({2}), TTextEncoding::UTF8()));
  const std::string utf8 = folder.File("utf8.xml");
  WriteBytes(utf8, PatientsFileBytes(Some({1}), TTextEncoding::UTF8()));
  EXPECT_EQ(TQXPatient::CopyFromToXMLFile(source, utf8, {1}).returnType, rtOK);
  // The copied block keeps its odd byte, since source and destination share an encoding and
  // nothing has to be converted.
  EXPECT_EQ(ReadBytes(utf8), PatientsFileBytes(Some({2, 1}), TTextEncoding::UTF8()));
  const std::string utf16 = folder.File("utf16.xml");
  const std::string before = PatientsFileBytes(Some({1}), TTextEncoding::UTF16LE());
  WriteBytes(utf16, before);
  EXPECT_EQ(TQXPatient::CopyFromToXMLFile(source, utf16, {1}).returnType, rtFatal);
  EXPECT_EQ(ReadBytes(utf16), before);
  // A block handed over directly meets the same refusal as one copied from a file.
  EXPECT_EQ(TQXPatient::SaveBlockToXMLFileAppend(utf16, Block(2, TTextEncoding::UTF8())).returnType,
            rtFatal);
  EXPECT_EQ(ReadBytes(utf16), before);
}

TEST_F(FileEdit, BlockAppendGoesRightAfterPatientsTag)
{
  const std::string file = folder.File("after.xml");
  WriteBytes(file, PatientsFileBytes(Some({1}), TTextEncoding::UTF8()));
  ASSERT_EQ(TQXPatient::SaveBlockToXMLFileAppend(file, Block(2, TTextEncoding::UTF8())).returnType,
            rtOK);
  // The block follows the tag at once, ahead of the line break that used to come after it.
  // SaveToXMLFileAppend and the copy insert at the first patient's line instead, so the layout
  // differs although the order of patients is the same.
  EXPECT_NE(ReadBytes(file).find("<patients>\t<patient>\n\t\t<ID>2</ID>"), std::string::npos);
  EXPECT_EQ(PatientIDs(file), (IDs{"2", "1"}));
  const std::string created = folder.File("around.xml");
  ASSERT_EQ(
      TQXPatient::SaveBlockToXMLFileAppend(created, Block(2, TTextEncoding::UTF8())).returnType,
      rtOK);
  // A file created for the block has the usual layout, with the line break after the tag.
  EXPECT_EQ(ReadBytes(created), PatientsFileBytes(Some({2}), TTextEncoding::UTF8()));
}

TEST_F(FileEdit, FailedRewriteLeavesOldFileAndNoTemporary)
{
  // The target is a folder that holds a file: the rename fails after the write.
  const std::string target = folder.File("blocked");
  std::filesystem::create_directories(target);
  WriteBytes(target + "/keep.txt", "kept");
  EXPECT_THROW(ReplaceFileAtomically(target, "new content"), EFileReplace);
  EXPECT_EQ(ReadBytes(target + "/keep.txt"), "kept");
  // The blocked folder is the one entry left, so the temporary file written before the failed
  // rename was removed.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
  // Here the parent folder is missing, so no file can be written at all. The failure comes back as
  // a code, and the patient stays dirty.
  EXPECT_EQ(patients[0]->SaveToXMLEmptyFile(folder.File("no/such/folder.xml")), EC_Unknown);
  EXPECT_TRUE(patients[0]->Dirty);
}

TEST_F(FileEdit, RewriteThroughSymbolicLinkKeepsTheLink)
{
  std::filesystem::create_directories(folder.Path() / "real");
  const std::string target = folder.File("real/patients.xml");
  WriteBytes(target, "old");
  const std::string link = folder.File("link.xml");
  std::filesystem::create_symlink(target, link);
  // Renaming onto the link itself would put a plain file in its place and leave the real file old,
  // so the link has to be followed to its target first.
  ReplaceFileAtomically(link, "new");
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadBytes(target), "new");
}

TEST_F(FileEdit, TempFileNameInFolderTakesFirstFreeNumber)
{
  const std::string file = folder.File("x.xml");
  // The given path supplies just the folder; the name is a fixed start, a four-digit number and
  // the extension.
  EXPECT_EQ(TempFileNameInFolder(file, ".tmp"), folder.File("~qx0001.tmp"));
  WriteBytes(folder.File("~qx0001.tmp"), "");
  EXPECT_EQ(TempFileNameInFolder(file, ".tmp"), folder.File("~qx0002.tmp"));
  for (int k = 1; k <= 256; ++k) {
    char name[16];
    // The number is in upper-case hexadecimal with leading zeros, so 10 gives 000A and 256 gives
    // 0100. The longest name takes 11 characters and its end mark, which fits the 16 bytes.
    std::snprintf(name, sizeof name, "~qx%.4X.bak", k);
    WriteBytes(folder.File(name), "");
  }
  // With 256 numbers taken the search gives up and returns an empty name, which a caller has to
  // check for. The .tmp files do not count, as each extension has numbers of its own.
  EXPECT_EQ(TempFileNameInFolder(file, ".bak"), "");
}

}  // namespace

/*
 * Builds patients in memory, turns them into the bytes of a whole patients file and reads files
 * back, so that tests can compare raw bytes, fields and IDs.
 */
#include "file_test_support.h"

#include <fstream>

#include "framework/text/date_time.h"

std::string ReadBytes(const std::string& fileName)
{
  std::ifstream in(fileName, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& fileName, const std::string& bytes)
{
  std::ofstream out(fileName, std::ios::binary);
  out << bytes;
}

std::unique_ptr<TQXPatient> MakePatient(const std::string& id, const std::string& name, bool female,
                                        int year, int month, int day)
{
  auto p = std::make_unique<TQXPatient>();
  p->SetID(id);
  p->SetName(name);
  p->Sex = female;
  p->DateOfBirth = EncodeDate(year, month, day);
  return p;
}

std::string PatientsFileBytes(const std::vector<TQXPatient*>& patients,
                              const TTextEncoding& encoding)
{
  std::string bytes = encoding.GetPreamble();
  TQXPatient::WriteXMLFileHead(bytes, encoding);
  for (TQXPatient* p : patients) p->WriteXMLStream(bytes, encoding);
  TQXPatient::WriteXMLFileTail(bytes, encoding);
  return bytes;
}

std::vector<std::string> PatientIDs(const std::string& fileName)
{
  std::vector<std::string> ids;
  for (int i = 1;; ++i) {
    TQXPatient p;
    // XML text cannot hold the byte 0x01, so no patient read can have this ID. A read past the
    // last patient returns 0 and leaves the ID alone; the unchanged marker then ends the loop.
    p.SetID("\x01");
    if (p.LoadFromXMLFile(fileName, i) != 0 || p.GetID() == "\x01") break;
    ids.push_back(p.GetID());
  }
  return ids;
}

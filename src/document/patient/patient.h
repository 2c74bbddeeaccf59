#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/patient/file_encoding.h"
#include "document/patient/movie_frames.h"
#include "document/patient/rad_child.h"
#include "document/patient/rad_dirty.h"
#include "document/patient/serial_number.h"
#include "framework/text/format_settings.h"

class TqxSAX;

// One patient (or patient template): identity, objects folder and its records in display
// order. The patient owns its records; every link to one of them (record_link.h) is
// emptied before the record is freed. Reading and writing the patients file is in
// patient_file.h and patient_file_edit.h.
class TQXPatient {
public:
  TQXPatient();
  virtual ~TQXPatient();
  TQXPatient(const TQXPatient&) = delete;
  TQXPatient& operator=(const TQXPatient&) = delete;

  const std::string& GetName() const { return FName; }
  const std::string& GetID() const { return FID; }
  // Store the value and forget the objects folder name, so that a new one is made.
  void SetName(const std::string& Value);
  void SetID(const std::string& Value);

  // Full path of the objects folder; makes and keeps a new folder name when none is set.
  // A bare name is joined to the folder of FileName (to the objects root while the
  // patient has no file, and always for templates). Does not create the folder.
  std::string GetObjectFolderName();
  // A new file name (no extension) for the n-th object file: "Obj007_" + 8 hex digits.
  static std::string GetObjectFileName(int32_t n);
  std::string Title() const;
  // Unique for the program's run (see serial_number.h).
  uint64_t SerialNumber() const { return serialNumber; }

  // Creates a record of the class, appends it and gives it a unique default name.
  TRadChild* AddChild(TRadChildClass aChildClass);
  // Appends an existing record and gives it a unique default name.
  void InsertChildLastPos(std::unique_ptr<TRadChild> aChild);
  // Inserts an existing record at Index (clamped), keeping its name; adjusts lock groups.
  void InsertChildToChildren(std::unique_ptr<TRadChild> aChild, int32_t Index);
  // Takes the record out of Children without freeing it; nullptr when it is absent.
  std::unique_ptr<TRadChild> RemoveChildbyRef(TRadChild* aChild);
  // Removes the record, empties every link to it, releases a lone member of its lock
  // group and frees it. A record that is not one of Children is not owned here and is
  // left alone.
  void DeleteChildbyRef(TRadChild* aChild);
  // Moves the record to follow the record now at Index (-1: first); adjusts lock groups.
  void MoveChildToIndex(TRadChild* aChild, int32_t Index);
  int32_t ChildIndex(const TRadChild* aChild) const;
  bool ContainsChild(const TRadChild* aChild) const;
  int32_t ChildCount() const { return static_cast<int32_t>(Children.size()); }
  TRadChild* Child(int32_t i) const { return Children.at(i).get(); }
  // SelectedChild when it is a visible image record, otherwise nullptr.
  TRadChild* GetSelectedImage() const;

  // Give the selected record (and its lock group) the translation, Euler rotation or
  // scale. Require a selected record.
  void SetChildPosition(double x, double y, double z);
  void SetChildRotation(float rx, float ry, float rz, float rotx, float roty, float rotz);
  void SetChildScaling(double x, double y, double z);
  void HoldChildrenMatrices();
  void ResetChildrenMatrices();
  void SaveChildrenTransformCoords(bool toInitial);
  void LoadChildrenTransformCoords(bool fromInitial);

  void DirtyEnableChildren(bool flag);
  void SetDirty(bool flag, TRadDirty aDirtyToken, const std::string& extraStr);
  std::vector<std::string> DirtyStrings() const;
  bool GetDeepDirty() const;
  bool GetChildExternalDirty() const;

  // The patients file (patient_file.cpp): head ("<?xml ...", comment, "<patients>"),
  // tail ("</patients>") and this patient's block, appended to aStream as bytes of
  // theEncoding. Raise EEncodingLoss when a text cannot be held by theEncoding.
  static void WriteXMLFileHead(std::string& aStream, const TTextEncoding& theEncoding);
  static void WriteXMLFileTail(std::string& aStream, const TTextEncoding& theEncoding);
  void WriteXMLStream(std::string& aStream, const TTextEncoding& theEncoding);
  // Reads patient number index (1-based) of the file into this patient: 0 on success
  // (also when there is no such patient), -1 on failure with the reason in
  // LastReadError (file name and byte position).
  int32_t LoadFromXMLFile(const std::string& aFileName, int32_t index);
  std::string LastReadError;
  // Reads the patients with the given numbers (1-based; order and repeats do not matter)
  // in one pass over the file, in file order, each as LoadFromXMLFile reads it, and hands
  // each to visit with its number; visit returns false to stop the pass. A patient that
  // fails to resolve is reported on the console and passed over. 0 when the pass ended
  // or was stopped; -1 with error when the file cannot be opened or parsed (patients
  // handed over before stay handed over). atPatientStart, when given, runs at every
  // patient start tag, wanted or not; false stops the pass there, dropping the patient
  // being read.
  using TPatientVisitor = std::function<bool(std::unique_ptr<TQXPatient> patient, int32_t index)>;
  static int32_t VisitXMLFilePatients(const std::string& aFileName,
                                      const std::vector<int32_t>& indices,
                                      const TPatientVisitor& visit, std::string& error,
                                      const std::function<bool()>& atPatientStart = nullptr);
  // A linked object a read skipped (IncludeLinkedObjects off): its raw XML and the number
  // of records read before it. Written back unchanged at that place among the records,
  // so that saving the patient keeps it and the order of the records (lock groups are
  // runs of adjacent records).
  struct TSkippedRecord {
    std::string xml;
    size_t recordsBefore = 0;
  };
  std::vector<TSkippedRecord> SkippedLinkedObjects;

  // Editing a patients file in place (patient_file_edit.cpp). Every rewrite builds the
  // new content from one read of the file and replaces the file through a temporary
  // file in its folder and an atomic rename: a failure leaves the old file intact.
  //
  // Finds the "patients" element and, with search, this patient's block (same ID, name,
  // birth date text and sex) in the file's bytes. False with errorText when the file
  // does not parse, has no "patients" element, or (with search) holds this patient's
  // identity more than once: no block is then chosen for replacing.
  bool IndexPositionInXMLFile(const std::string& fileBytes, const TTextEncoding*& theEncoding,
                              int32_t& Index, int64_t& PatientsPos, int64_t& StartBytePos,
                              int64_t& EndBytePos, bool search, std::string& errorText) const;
  // Saves this patient as patient number 1 of the file, creating the file when missing.
  // Reports failure on the console ("Saving failed. ...") and returns false.
  bool SaveToXMLFileAppend(const std::string& aFileName);
  // Writes (or overwrites) a file holding only this patient; EC_Unknown on failure.
  TErrorCode SaveToXMLEmptyFile(const std::string& aFileName);
  // Replaces bytes [StartBytePos, EndBytePos) of the file, given as fileBytes, by this
  // patient's block in theEncoding (equal positions insert). Raises EFileReplace or
  // EEncodingLoss with the reason; marks the patient saved on success.
  void SaveToXMLFileReplace(const std::string& aFileName, const std::string& fileBytes,
                            const TTextEncoding& theEncoding, int64_t StartBytePos,
                            int64_t EndBytePos);
  // Inserts ready-made patient blocks (UTF-8 text) after the "patients" start tag,
  // re-encoded to the file's encoding, or creates the file around them. A failure is
  // rtFatal with the failed stage's title naming the file and, in subtitle, the reason.
  static TReturnStruct SaveBlockToXMLFileAppend(const std::string& aFileName,
                                                const std::string& aStream);
  // Creates or overwrites a file of head, the block (already in theEncoding) and tail; 0.
  static int32_t SaveBlockToXMLFileCreate(const std::string& aFileName, const std::string& aStream,
                                          const TTextEncoding& theEncoding);
  // Removes the patients with the given numbers; ObjectFolders gets their objects
  // folders in ascending number order, below the file's folder (empty when a patient
  // has none or its text leads out of that folder: see ObjectsFolderToDelete).
  static TErrorCode DeleteFromXMLFile(const std::string& aFileName,
                                      const std::vector<int32_t>& Indices,
                                      std::string& TempFileName, T1DStringVector& ObjectFolders);
  // Copies the patients with the given numbers of the source into the destination file,
  // before its first patient, re-encoded to the destination's encoding.
  static TReturnStruct CopyFromToXMLFile(const std::string& SourceFileName,
                                         const std::string& DestFileName,
                                         const std::vector<int32_t>& Indices);

  // Lock-group helpers shared with the records: the smallest group number no record
  // uses, and releasing the only remaining member of group c.
  int32_t SmallestFreeLockGroup() const;
  void ReleaseLoneLockMember(int32_t c);

  bool isTemplate = false;
  bool Sex = true;
  TDateTime DateOfBirth = 0;
  std::vector<std::unique_ptr<TRadChild>> Children;
  TRadChild* SelectedChild = nullptr;
  TRadChild* CurrentRad = nullptr;
  std::string FileName;
  std::string ObjectsFolder;
  bool Visible = true;
  bool Current = false;
  bool DirtyEnabled = true;
  TDirtyArray DirtyArray;
  bool Dirty = true;
  TMovieAttrRec theMovieRec;

private:
  bool ResolveReadPaths(std::string& error);
  // The checks and clean marks after a read of patient index of the file.
  bool FinishXMLRead(const std::string& aFileName, int32_t index, bool found);
  void NameChild(TRadChild& aChild);

  std::string FID;
  std::string FName;
  uint64_t serialNumber = NewSerialNumber();
};

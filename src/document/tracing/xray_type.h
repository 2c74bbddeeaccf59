#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "document/elements/edited_template.h"
#include "document/elements/element_types.h"
#include "document/tracing/radiograph.h"
#include "framework/return_struct.h"

class Bitmap;
class Stream;
class TElementReadArray;
class TTemplateEditor;
class TXRView;
class TqxSAX;

using TElementOwnList = std::vector<std::unique_ptr<TXRayElement>>;
using TSetofType = std::set<TElementType>;
// The paste window: shown with the source elements and their targets in this template
// (null: make a new element), it may change the targets; false when cancelled.
using TPasteChooser =
    std::function<bool(const std::vector<TXRayElement*>& sources,
                       std::vector<TXRayElement*>& targets, TXRayType& from, TXRayType& to)>;

// A dataset template: the definitions of every element a tracing can hold and a small
// picture. It owns its elements; datasets made with it lend their coordinates to its
// digitized points and curves. Element names are compared exactly; a name is unique in
// its list and, for points, curves and drawings, across the lists that share a name space.
class TXRayType : public TRadiograph, public TEditedTemplate {
public:
  TXRayType();
  ~TXRayType() override;

  // The element kinds with a list of their own; other kinds have none.
  static bool HasList(TElementType aElemType);
  // The list of a kind (xrAllPoints and xrNone give DigPoints, xrDrawingSnake Xgraphics).
  TElementOwnList& ElementList(TElementType aElemType);
  // The list of an element's kind; nullptr for an element of no list.
  TElementOwnList* ElementListByClass(const TXRayElement* aElem);
  // Names of the elements whose kind is in the set, in file order.
  std::vector<std::string> ElementNames(const TSetofType& aElemSet);
  // Digitized points whose kind is not in excludeKinds, in list order.
  std::vector<TDigPoint*> digPointPartial(const std::set<uint8_t>& excludeKinds);
  TDigPoint* DigPointAt(size_t i) const;
  TDigSnake* DigSnakeAt(size_t i) const;
  // Every element in file order (the numbering of both template formats).
  TElementList AllElements() const;

  TXRayElement* FindElement(const std::string& aName, TElementType aElemType);
  TReturnStruct NameExists(const std::string& newName, TElementType aElemType);
  // Creates an element of the kind under newName (as given). Raises std::out_of_range
  // for a kind past xrSlidingGroup; rtFatal when the kind has no element class yet.
  TReturnStruct AddElement(const std::string& newName, TElementType aElemType);
  TReturnStruct RenameElement(const std::string& oldName, const std::string& newName,
                              TElementType aElemType);
  // Deletes the first element of aList named aName unless another element refers to
  // it. The element is detached from kept movements before it is freed; a landmark or
  // curve also leaves the datasets of this template (their others stay in place).
  TReturnStruct DeleteElement(const std::string& aName, TElementOwnList& aList);
  // "List: 'name'" of the first element referring to aXRElem; empty when none.
  std::string Referenced(const TXRayElement* aXRElem);
  // Copies an element of another template with everything it refers to: elements of
  // the same name and kind here are reused, the others are made (a name taken in the
  // kind's name space gets " - 1", " - 2" ...). Without a chooser the proposed targets
  // are taken. Returns the elements that could not be made ("Point \"S\""), in the
  // order found; references to them are left empty.
  std::vector<std::string> PasteElementFromTemplate(TXRayElement* theElem, TXRayType* aTemplate,
                                                    const TPasteChooser& chooser = {});
  void ResetDerPoints();
  void ResetVariables();
  // The template as its element edits see it.
  void MarkEdited(TRadDirty reason, const std::string& name) override;
  void ResetComputedValues() override;
  void RefreshPointMarkers() override;
  std::vector<TXRayElement*> EditedElements(TElementType kind) override;
  // The analysis, view, markers and bounds after a read.
  void Initialize();
  // Rebuilds the working copies DigPointsTmpl and DigSnakesTmpl.
  void RebuildWorkingCopies();

  // The template picture (an icon or a bitmap, as ImageType says) stretched into the
  // rectangle; nothing for an empty picture or one that cannot be read.
  void DrawMainIcon(const TShapeCanvas& canvas, int32_t x, int32_t y, int32_t w,
                    int32_t h) override;
  // Nothing when hidden. The drawings (those of currentView when one is set; the
  // highlighted view instead while the views window edits one); while current, the
  // element of the editor window in use highlighted with its editing aids, the area
  // handles (AreaHandlesShown) and the alignment window's points. Recorded as one
  // object titled Title while the scene recorder runs.
  void Draw(TShapeCanvas* aCanvas, int32_t aPos, const vector3& eye) override;
  // While visible and current: the markers of the curve the curves window edits.
  void DrawSelect() override;
  // Selection (markers are rebuilt after each change).
  void SelectAll() override;
  void SelectInverse() override;
  void SelectNone() override;
  // Shows the properties dialog through the main window; on OK takes the name (also as
  // the owning patient's name) and the picture and marks the template changed.
  bool Properties() override;
  // Shows / hides every open editor window and the alignment window.
  void Activate() override;
  void Deactivate() override;
  void SetCurrentAnalysis(const std::string& aName) override;
  void SetCurrentView(const std::string& aName) override;
  // Picks the area at (ax, ay) (drawing units) on aCanvas: Ctrl steps through
  // overlapping selected areas, Shift adds or removes, a plain click replaces the current
  // record's selection.
  void AddRemoveAreaToCurrent(double ax, double ay, bool shift, bool ctrl,
                              const TShapeCanvas& aCanvas) override;
  // Points of the relationships whose master point is in aList, each once.
  std::vector<TXRayElement*> CollectHardSoftPoints(const std::vector<TXRayElement*>& aList);
  // The drawings that show a selected point (or a relationship follower with AutoVTO).
  std::vector<TXRayElement*> GraphicsToMove() override;
  // Mirrors the template left to right about the middle of its points, with every
  // side-dependent setting of its elements; twice restores it.
  void FlipFaceLeftRight();
  // The curve holding global curve-point number idx; idx becomes the local number.
  TDigSnake* GetSnakePointFromIdx(int32_t& idx);

  // Editor windows: opened on demand (through TemplateEditorFactory()), reported active
  // and closed by the windows themselves. Closing the last of the points, curves,
  // derived-points and variables windows ends digitizing.
  void OpenDefiningDlg(TElementType aElemType);
  void ClosedDefiningDlg(TElementType aElemType);
  void SetActiveTypeDlg(TTemplateEditor* aForm);
  TTemplateEditor* Editor(TElementType aElemType) const;
  // The current curve of the curves window when it was active last; null otherwise.
  TDigSnake* CurveCurrentlyActive() override;
  // Hands a digitized position to the editor window active last: a landmark takes it,
  // the curves window appends it, the variables window sets the text offset.
  void DigitizePoint(double X, double Y, double Z, TRadChild* aChild);

  // Picture: an icon (isIcon) or a bitmap, in its stored form.
  void SetIconData(std::vector<uint8_t> data, bool isIcon);
  // Stores the bitmap as a 24-bit BMP.
  void SetIcon(const Bitmap& aBitmap);

  // Template files (template_file_io.cpp).
  bool ReadFromFile(const std::string& aFileName);
  bool ReadFromQXRXFile(const std::string& aFileName);
  bool ReadFromQXRFile(const std::string& aFileName);
  // Appends the XML template section at the stream's position.
  void SaveToQXRXFile(Stream& aStream, int32_t indent);
  // The text template section (CR LF lines) that follows the header of a text file.
  std::string TextTemplateSection();
  // Appends the text template section to the file aFileName (header already written):
  // the whole new content is written to a temporary file and renamed over it.
  void SaveToFileAppend(const std::string& aFileName);
  // Tag callback of the XML read.
  void XMLElement_Read(TqxSAX& theSAX, const TqxSAXTag& Tag);

  // The dataset whose selection the template holds during a lent call; null otherwise.
  TRadiograph* lentBy = nullptr;
  TTemplateEditor* theActiveTypeDlg = nullptr;
  TTemplateEditor* theLastActiveDlg = nullptr;
  TDateTime fileDateModified = -0.5;
  // Element blocks of kinds this build cannot hold, passed over by the last read. Such a
  // template is not written back: the blocks, and references to them, would be lost.
  int32_t skippedElementBlocks = 0;
  // The empty stand-in GetOrLoadType makes when no template file holds the template a
  // dataset names; missingReported once the user has been told.
  bool fileMissing = false;
  bool missingReported = false;
  double imScaleX = 0, imScaleY = 0;
  bool ImageType = false;
  std::vector<uint8_t> ImageData;
  TElementOwnList DigPoints, DigPointsTmpl, DerPoints, Areas, Xgraphics, Variables, Analyses,
      Protocols, Supimps, Orients, HardSofts, Views, DigSnakes, DigSnakesTmpl, PCAs, SlidingGroups;

private:
  std::array<std::unique_ptr<TTemplateEditor>, 15> editors_;
  // Clears every link of this template and of the tracings bound to it to an element
  // about to be freed: current analysis and view, selections and their markers.
  void ForgetElement(TXRayElement* elem);
  // The drawings, or the view edited in the views window, highlighted.
  void DrawDrawings(TShapeCanvas* aCanvas, int32_t aPos, const vector3& eye);
  // What the editor window in use edits, highlighted with its aids; the area handles and
  // the alignment window's points.
  void DrawEditing(TShapeCanvas* aCanvas, int32_t aPos, const vector3& eye);
  // Removes position `index` of DigPoints or DigSnakes (aList) from the working copies and
  // from every live dataset of this template.
  void DropTracedSlot(TElementOwnList& aList, size_t index);
  // Shows or hides every open editor window and the alignment window, in a fixed order.
  void ShowEditors(bool visible);
  void ReadQXRXTemplate(const std::string& Path, const TqxSAXTag& Tag);
  // Raises when skipped element blocks would be lost by writing the template.
  void RefuseLossyWrite() const;
  void EndOfXMLTemplate();
  // The "ImageFile" line of an old text template, split into its fields: the overlay
  // image's name, position, scaling and rotation, and the image scale.
  void ReadOverlayFields(const std::vector<std::string>& fields);

  // State of one XML read: the elements by number, the ones made so far (owned until
  // they join their lists) and the element whose block is being read.
  std::unique_ptr<TElementReadArray> readArray_;
  std::vector<std::unique_ptr<TXRayElement>> readOwned_;
  TXRayElement* readCurrent_ = nullptr;
  bool readComplete_ = false;
};

// The shared view named "<none>" that holds no entries (no drawing is shown).
TXRView& NoneView();

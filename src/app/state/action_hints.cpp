/*
 * Looks up the fixed hint of an action in a table of id and text pairs, scanned from the top on
 * each call. The table is separate from the catalogue, so an action can have a row or do without
 * one. ActionSaveInto, ActionSave and ActionObjectUndo have no row here: their hints change with
 * the state and come from ActionTexts in the action rules as part of an update.
 */
#include "app/state/action_hints.h"

#include <utility>

// The returned view points into a string literal, so it stays valid for the whole run and the
// caller need not copy it. ActionUndoLast gives "Undo|Undo last movement.": the tool tip is "Undo"
// and the status-bar hint "Undo last movement." ActionDigDots has no "|", so its one sentence
// serves both places.
std::string_view ActionHint(ActionId action)
{
  // Rows are matched by id, so their order is free, but an id should appear once, since a second
  // row for it would not be reached. A text that starts with "|", such as that of
  // ActionDigCoordsRandomOnObj, has an empty short part and carries just the long one. The table
  // is a compile-time constant, so a call does not construct it again. Adjacent literals join
  // without a separator, so a text broken over two source lines needs its space inside the quotes.
  static constexpr std::pair<ActionId, std::string_view> hints[] = {
      {ActionId::ActionAutoVTO, "VTO On/Off|Turn VTO auto-adaptation on/off."},
      {ActionId::ActionUndoLast, "Undo|Undo last movement."},
      {ActionId::ActionRedoLast, "Redo|Repeat last movement."},
      {ActionId::ActionProperties,
       "Patient Properties|Change the the properties of the current patient."},
      {ActionId::ActionMove, "Specify movement of selected area."},
      {ActionId::ActionNewType, "New Template|Create a new Template."},
      {ActionId::ActionOpenType, "Open Template|Load a Template from a file."},
      {ActionId::ActionTypeBrowser, "Open the Template Browser."},
      {ActionId::ActionRedigitize, "Digitize the current dataset."},
      {ActionId::ActionAnalModeCurrent, "Show the analysis results for the current dataset only."},
      {ActionId::ActionAnalModeCompare,
       "Show the analysis results of datasets similar to the current, side by side."},
      {ActionId::ActionAnalModeAll, "Show the analysis results of all datasets."},
      {ActionId::ActionAnalysisToggle, "Show or Hide the Analysis."},
      {ActionId::ActionExport, "Analyze datasets from a file and export the results."},
      {ActionId::ActionImport,
       "Import from Text File|Import coordinates from a text file and create Datasets."},
      {ActionId::ActionConvert, "Convert Template|Convert from one Template to another."},
      {ActionId::ActionSelectArea, "Select an area and/or points."},
      {ActionId::ActionSelectInverse, "Invert selection."},
      {ActionId::ActionGetCoords,
       "Get Selected Coordinates from Reference|Get coordinates of selected points from Reference "
       "dataset."},
      {ActionId::ActionGetFromType,
       "Get All Coords from Template|Get coordinates of all points and curves from the Dataset "
       "Template."},
      {ActionId::ActionGetFromTypeTPS,
       "Get Remaining Coords via TPS warping|Get coordinates of all non-digitized points and "
       "curves from the Dataset Template or Reference via Thin-Plate-Spline warping."},
      {ActionId::ActionEdgeAuto, "AutoEdge Lock|Automatic Edge Lock."},
      {ActionId::ActionEdgeOrient, "Orientation Cursor|Orientation Cursor only."},
      {ActionId::ActionEdgeNone, "Digitiser Cursor|Plain Digitiser cursor, no helpers."},
      {ActionId::ActionDigCoordsRandomOnObj,
       "|Requires a Mesh as the Reference Object. Points are placed at random positions on the "
       "selected part of the mesh."},
      {ActionId::ActionDigCoordsRepulsionOnObj,
       "|Requires a Mesh as the Reference Object. Points diffuse to maximize distance between "
       "them on the selected part of the mesh."},
      {ActionId::ActionDigCoordsRelocateOnObj,
       "Relocate selected points and curves|Requires an appropriate Reference Object. Points and "
       "curves are relocated based on their definition."},
      {ActionId::ActionCoordsProject,
       "Project points and curves on the surface|Project all selected points and curves on the "
       "reference surface."},
      {ActionId::ActionDigDots, "Show / Hide digitized points."},
      {ActionId::ActionObjectPin, "Pinned objects cannot be moved."},
      {ActionId::ActionClipTarget, "Clip around target position."},
      {ActionId::ActionMean, "Calculate the average of several datasets."},
      {ActionId::ActionSortShape,
       "Sort the datasets according to shape similarity to the current."},
      {ActionId::ActionProcrustes,
       "Calculate Generalized Procrustes Fit and Principal Component Analysis."},
      {ActionId::ActionPCAViewer, "Open the Principal Components Viewer."},
      {ActionId::ActionPermutations,
       "Random Datasets|Create random datasets from a sample of real datasets."},
      {ActionId::ActionWarpTPS,
       "Sliding Landmarks|Sliding landmarks, warping, projecting and other thin-plate spline "
       "related functions.."},
      {ActionId::ActionSetInWarpingField,
       "Warped by TPS|Allow object to be warped by a thin-plate spline warping field."},
      {ActionId::ActionImageMorph,
       "Create an image by morphing the Morph Source Image based on the Morph Source Dataset."},
      {ActionId::ActionImageMInteractive, "Interactive Morph|Show the interactive morph window."},
      {ActionId::ActionShowExtended,
       "Open the Extended Report window|Shows an extended report of up to four datasets."},
      {ActionId::ActionShowMovementWin, "Open the Movement log window."},
      {ActionId::ActionDigitizerLock,
       "Keep Curve Points on Object|Keeps curve points on Reference Object when sliding them with "
       "the Digitizer tool."},
  };
  for (const auto& [id, hint] : hints)
    if (id == action) return hint;
  // A default string_view has length zero and a null data pointer, so test it with empty() and do
  // not pass data() on as a C string.
  return {};
}

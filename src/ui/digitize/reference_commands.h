#pragma once
// The commands of the guided digitizing window that take coordinates from elsewhere,
// with their questions and messages: "&Get" and "Get All Points not Digitised", and the
// "Auto Digitize..." menu (warp, projection, relocation). The window passes its dataset,
// protocol and the main window's references, and records the positions reported.

#include "ui/digitize/reference_coords.h"

class QWidget;
class TDigitizeLinks;

// The source of the "Get" commands: the reference dataset when it is another dataset,
// else the template once the user agrees (source null). False when the user declined.
bool ChooseCoordinateSource(QWidget* owner, TXRay& dataset, TRadChild* referenceDataset,
                            TRadiograph*& source);
// "Could not get coordinates." for the point or curve of that name.
void ShowNotInReference(QWidget* owner, bool curve, const std::string& name);

// Projection and relocation with their refusals shown; the positions placed.
TPlacedPoints ProjectPointsCommand(QWidget* owner, TXRay& dataset, TRadChild* referenceObject,
                                   const TXRProtocol* protocol, bool compatible);
TPlacedPoints RelocatePointsCommand(QWidget* owner, TXRay& dataset, TRadChild* referenceObject,
                                    const TXRProtocol* protocol);
// Asks the warp's options through links ("Reference" offered for another dataset of the same template)
// and warps; true when it ran.
bool DigitizeRemainingCommand(TDigitizeLinks& links, TXRay& dataset,
                              TRadChild* referenceDataset, const TXRProtocol* protocol);

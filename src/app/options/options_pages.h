#pragma once

class TQXOptions;

// The pages of the options dialog, each builder adding its controls and their fills.
void BuildGeneralPages(TQXOptions& dialog);  // General, Icon area, Patient
void BuildDatasetPages(TQXOptions& dialog);  // Dataset, Image, Printing
void BuildExportPages(TQXOptions& dialog);  // Export, to Word, to Excel, to PowerPoint
void BuildViewPage(TQXOptions& dialog);  // View with markers and colour schemes
void BuildView2DPage(TQXOptions& dialog);
void BuildView3DPage(TQXOptions& dialog);
void BuildObjectPages(TQXOptions& dialog);  // Morphing, Mesh, Volume, Dynamics
void BuildStylesPage(TQXOptions& dialog);
void BuildDigitizingPage(TQXOptions& dialog);
void BuildCodeEditorPage(TQXOptions& dialog);
void BuildHardwarePage(TQXOptions& dialog);
void BuildColourMapPage(TQXOptions& dialog);

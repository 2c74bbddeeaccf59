#pragma once

class TCommandContext;
class TCommandRegistry;

// "Procrustes and PCA..." shows the Generalized Procrustes and PCA dialog, made at its
// first use and kept; its datasets are chosen in the patient-file browser.
void RegisterMorphometricCommands(TCommandRegistry& commands, TCommandContext& window);

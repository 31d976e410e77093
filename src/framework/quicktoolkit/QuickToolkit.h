#pragma once

namespace QuickToolkit {

// Registers the module "QuickToolkit" 1.0 with the QML type system. Called once per process,
// before the first engine loads a document.
void registerTypesInQml();

}  // namespace QuickToolkit

#pragma once

namespace QuickGadget {

// Registers the native drawing items in the module "QuickGadget" 1.0. Called once per process,
// before the first engine loads a document.
void registerTypesInQml();

}  // namespace QuickGadget

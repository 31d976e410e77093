#pragma once

namespace AudioKit {
// Registers QML module "AudioKit" 1.0. Once per process, before the first document loads.
void registerTypesInQml();
}  // namespace AudioKit

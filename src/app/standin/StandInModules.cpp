#include "app/standin/StandInModules.h"

#include <QtQml/qqml.h>

namespace AudioKit {
void registerTypesInQml() {
    qmlRegisterModule("AudioKit", 1, 0);
}
}  // namespace AudioKit

namespace SoundPadIO {
void registerTypesInQml() {
    qmlRegisterModule("SoundPadIO", 1, 0);
}
}  // namespace SoundPadIO

namespace QuickGadget {
void registerTypesInQml() {
    qmlRegisterModule("QuickGadget", 1, 0);
}
}  // namespace QuickGadget

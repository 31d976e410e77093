/*
 * Registers QuickGadget 1.0 without types, so importing it succeeds but adds nothing.
 */
#include "app/standin/StandInModules.h"

#include <QtQml/qqml.h>

namespace QuickGadget {
void registerTypesInQml() {
    qmlRegisterModule("QuickGadget", 1, 0);
}
}  // namespace QuickGadget

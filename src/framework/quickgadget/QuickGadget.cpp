#include "framework/quickgadget/QuickGadget.h"

#include "framework/quickgadget/Limit.h"
#include "framework/quickgadget/Ruler.h"
#include "framework/quickgadget/WaveformGeometry.h"
#include "framework/quickgadget/WaveformPainted.h"

#include <QtQml/qqml.h>

// Resources of a static library are initialised by name, outside any namespace.
static void initQuickGadgetResources() {
    Q_INIT_RESOURCE(quickgadget);
}

namespace QuickGadget {

void registerTypesInQml() {
    initQuickGadgetResources();
    qRegisterMetaType<Limit>();
    qmlRegisterType<WaveformGeometry>("QuickGadget", 1, 0, "WaveformGeometry");
    qmlRegisterType<WaveformPainted>("QuickGadget", 1, 0, "WaveformPainted");
    qmlRegisterType<Ruler>("QuickGadget", 1, 0, "Ruler");
}

}  // namespace QuickGadget

import QtQuick

// A set of images loaded one at a time when asked, so that a screen full of large pictures
// does not decode them all at once.
QtObject {
    id: root

    default property list<AsyncImage> images
    readonly property int count: images.length
    property bool active: true

    property var d: QtObject {
        property var pending: []
        function isPending(image) { return pending.indexOf(image) >= 0 }
        function unmark(image) {
            var i = pending.indexOf(image)
            if (i >= 0)
                pending.splice(i, 1)
        }
    }

    onActiveChanged: {
        if (!active)
            releaseAll()
    }

    // Loads the given images that are not Ready yet, one after another, in the given order.
    // Each call runs its own chain. Resolves when the chain has finished.
    function load() {
        var list = []
        for (var i = 0; i < arguments.length; ++i) {
            var image = arguments[i]
            if (image && image.status !== Image.Ready) {
                list.push(image)
                if (!d.isPending(image))
                    d.pending.push(image)
            }
        }
        var chain = Promise.resolve()
        list.forEach(function (image) {
            chain = chain.then(function () {
                // Released meanwhile, or loaded by another chain: its turn is skipped.
                if (!d.isPending(image) || image.status === Image.Ready)
                    return
                return new Promise(function (resolve) {
                    function onStatus() {
                        if (image.status === Image.Loading)
                            return
                        image.statusChanged.disconnect(onStatus)
                        if (image.status === Image.Error)
                            console.warn("image failed to load:", image.targetSource)
                        d.unmark(image)
                        resolve()
                    }
                    image.statusChanged.connect(onStatus)
                    image.active = true
                    if (image.status !== Image.Loading)
                        onStatus()
                })
            })
        })
        return chain
    }

    function release() {
        for (var i = 0; i < arguments.length; ++i) {
            arguments[i].active = false
            d.unmark(arguments[i])
        }
    }

    function releaseAll() {
        d.pending = []
        for (var i = 0; i < images.length; ++i)
            images[i].active = false
    }
}

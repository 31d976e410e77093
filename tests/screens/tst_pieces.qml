import QtQuick
import QtQuick.Controls.Basic
import QtTest
import TKController.ImagePool
import TKController.Window

// The on-demand image pool and the in-place parameter entry.
Item {
    id: top
    width: 400
    height: 300

    Component {
        id: poolComponent
        ImagePool {
            property alias first: a
            property alias second: b
            property alias third: c
            AsyncImage { id: a; targetSource: "qrc:/TKController/icon_launch.svg" }
            AsyncImage { id: b; targetSource: "qrc:/TKController/stereo_pair.svg" }
            AsyncImage { id: c; targetSource: "qrc:/TKController/LaunchScreen/logo_ruvaka.svg" }
        }
    }
    Component {
        id: paramEditComponent
        ParamEditWindow { width: 120; height: 36; initialText: "-12.0" }
    }
    TextField { id: elsewhere; x: 200; y: 200; width: 100 }

    TestCase {
        name: "ImagePool"
        when: windowShown

        function test_releasedImageIsSkipped() {
            var pool = createTemporaryObject(poolComponent, top)
            var done = { value: false }
            pool.load(pool.first, pool.second, pool.third).then(function () { done.value = true })
            pool.release(pool.second)
            tryCompare(done, "value", true)
            compare(pool.first.statusString, "Ready")
            compare(pool.second.statusString, "Null")
            verify(!pool.second.active)
            compare(pool.third.statusString, "Ready")
        }

        function test_inactivePoolFreesEverything() {
            var pool = createTemporaryObject(poolComponent, top)
            var done = { value: false }
            pool.load(pool.first, pool.third).then(function () { done.value = true })
            tryCompare(done, "value", true)
            pool.active = false
            compare(pool.first.statusString, "Null")
            compare(pool.third.statusString, "Null")
        }
    }

    TestCase {
        name: "ParamEditWindow"
        when: windowShown

        function reports(w) {
            var got = []
            w.accepted.connect(function (t) { got.push(t) })
            return got
        }

        function test_clickElsewhereReportsOnlyTheInitialText() {
            var w = createTemporaryObject(paramEditComponent, top)
            var got = reports(w)
            w.open()
            tryCompare(w, "opened", true)
            w.field.text = "-3.5"
            elsewhere.forceActiveFocus()
            tryCompare(w, "visible", false)
            compare(got, ["-12.0"])
        }

        function test_returnReportsTheTypedTextLast() {
            var w = createTemporaryObject(paramEditComponent, top)
            var got = reports(w)
            w.open()
            tryCompare(w, "opened", true)
            compare(w.field.text, "-12.0")
            w.field.text = "-3.5"
            keyClick(Qt.Key_Return)
            tryCompare(w, "visible", false)
            compare(got, ["-12.0", "-3.5"])
        }
    }
}

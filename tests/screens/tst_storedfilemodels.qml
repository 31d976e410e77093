import QtQuick
import QtTest
import TKController
import ScreensStoredModels

// The nine-row models of the console-files and sound-pad files pages over the real scene
// list and sound-pad file list on temporary folders: the rows right after set-up, and kept
// right by each change the lists report.
Item {
    id: top

    Component {
        id: sceneRowsComponent
        BasicSceneListModel {}
    }
    Component {
        id: padRowsComponent
        SoundPadFileListModel {}
    }
    Component {
        id: padListComponent
        SoundPadFileDataList {}
    }

    // "name" per shown entry, then "+" for the New row and "." per Empty row.
    function rowsText(rows, Occupied, New) {
        var out = []
        for (var i = 0; i < rows.model.count; ++i) {
            var row = rows.model.get(i)
            out.push(row.status === Occupied ? row.metaData.name : row.status === New ? "+" : ".")
        }
        return out.join("|")
    }

    // What the rows must show for these names, whatever changes led there.
    function expectedText(names) {
        var out = names.slice(0, 9)
        if (out.length < 9)
            out.push("+")
        while (out.length < 9)
            out.push(".")
        return out.join("|")
    }

    function names(count, prefix) {
        var out = []
        for (var i = 1; i <= count; ++i)
            out.push(prefix + " " + i)
        return out
    }

    // Calls fn with an error-first callback and returns what it was called with; the lists
    // answer before their calls return.
    function answer(fn) {
        var got = { error: null, value: undefined }
        fn(function (error, value) { got.error = error; got.value = value })
        return got
    }

    TestCase {
        name: "SceneRows"

        function sceneNames(list) {
            return list.scenes.map(function (s) { return s.name })
        }

        function makeRows(count) {
            var list = stored.makeSceneList(count)
            verify(list !== null, "scene list with " + count + " scenes")
            var rows = createTemporaryObject(sceneRowsComponent, top, { target: list })
            return { list: list, rows: rows }
        }

        function text(rows) {
            return top.rowsText(rows, BasicSceneListModel.SlotStatus.Occupied, BasicSceneListModel.SlotStatus.New)
        }

        function test_setUp_data() {
            return [0, 1, 8, 9, 12].map(function (n) { return { tag: n + " scenes", count: n } })
        }
        function test_setUp(data) {
            var m = makeRows(data.count)
            compare(m.rows.model.count, 9)
            compare(text(m.rows), top.expectedText(top.names(data.count, "Scene")))
            compare(m.rows.sceneCount, data.count)
        }

        function test_changes_data() {
            return [
                { tag: "add to none", count: 0, op: "add" },
                { tag: "add the ninth, the New row goes", count: 8, op: "add" },
                { tag: "add a tenth, not shown", count: 9, op: "add" },
                { tag: "remove the third of five", count: 5, op: "remove", index: 2 },
                { tag: "remove one of nine, the New row comes back", count: 9, op: "remove", index: 0 },
                { tag: "remove one of twelve, the tenth moves up", count: 12, op: "remove", index: 3 },
                { tag: "remove a hidden one", count: 12, op: "remove", index: 10 },
                { tag: "modify", count: 3, op: "modify", index: 1 },
                { tag: "modify with nothing to change", count: 3, op: "modify", index: 2, meta: {} },
                { tag: "refresh by importing twelve", count: 1, op: "refresh" }
            ]
        }
        function test_changes(data) {
            var m = makeRows(data.count)
            var list = m.list
            if (data.op === "add") {
                var saved = top.answer(function (cb) { list.save(stored.deviceID, { name: "Added" }, cb) })
                compare(saved.value, true)
            } else if (data.op === "remove") {
                verify(list.remove(data.index))
            } else if (data.op === "modify") {
                verify(list.setMetaData(data.index, data.meta !== undefined ? data.meta : { name: "Renamed" }))
            } else {
                var source = stored.makeSceneList(12)
                var file = stored.temporaryFile("twelve.tk46")
                compare(top.answer(function (cb) { stored.consoleFileList(source).exportFile(file, cb) }).value, true)
                compare(top.answer(function (cb) { stored.consoleFileList(list).importFile(file, cb) }).value, true)
                compare(list.scenes.length, 12)
            }
            compare(text(m.rows), top.expectedText(sceneNames(list)))
            compare(m.rows.sceneCount, list.scenes.length)
        }
    }

    TestCase {
        name: "SoundPadFileRows"

        function fileNames(list) {
            return list.soundPadFileDataList.map(function (f) { return f.name })
        }

        function makeRows(count) {
            var folder = stored.makeSoundPadFolder(count)
            verify(folder !== "", "folder with " + count + " sound-pad files")
            var list = createTemporaryObject(padListComponent, top, { soundPadFileDir: folder })
            compare(list.soundPadFileDataList.length, count)
            var rows = createTemporaryObject(padRowsComponent, top, { target: list })
            return { list: list, rows: rows }
        }

        function text(rows) {
            return top.rowsText(rows, SoundPadFileListModel.SlotStatus.Occupied, SoundPadFileListModel.SlotStatus.New)
        }

        function test_setUp_data() {
            return [0, 1, 8, 9, 12].map(function (n) { return { tag: n + " files", count: n } })
        }
        function test_setUp(data) {
            var m = makeRows(data.count)
            compare(m.rows.model.count, 9)
            compare(text(m.rows), top.expectedText(fileNames(m.list)))
            compare(m.rows.sceneCount, data.count)
        }

        function test_changes_data() {
            return [
                { tag: "add to none", count: 0, op: "add", ok: true },
                { tag: "add the ninth, the New row goes", count: 8, op: "add", ok: true },
                { tag: "add to nine is refused", count: 9, op: "add", ok: false },
                { tag: "remove the third of five", count: 5, op: "remove", index: 2, ok: true },
                { tag: "remove one of nine", count: 9, op: "remove", index: 8, ok: true },
                { tag: "remove one of twelve, the tenth moves up", count: 12, op: "remove", index: 0, ok: true },
                { tag: "remove past the end is refused", count: 2, op: "remove", index: 2, ok: false },
                { tag: "modify", count: 3, op: "modify", index: 1 },
                { tag: "refresh by importing twelve", count: 1, op: "refresh", ok: true }
            ]
        }
        function test_changes(data) {
            var m = makeRows(data.count)
            var list = m.list
            if (data.op === "add") {
                compare(top.answer(function (cb) {
                    list.addSoundPadFileData(stored.deviceID, "Added", stored.padSounds(), cb)
                }).value, data.ok)
            } else if (data.op === "remove") {
                compare(top.answer(function (cb) { list.removeSoundPadFileData(data.index, cb) }).value, data.ok)
            } else if (data.op === "modify") {
                list.renameTitle(data.index, "Renamed")
                compare(fileNames(list)[data.index], "Renamed")
            } else {
                var source = createTemporaryObject(padListComponent, top,
                                                   { soundPadFileDir: stored.makeSoundPadFolder(12) })
                var pack = stored.temporaryFile("twelve.tk46pad")
                compare(top.answer(function (cb) { source.exportFile(pack, cb) }).value, true)
                compare(top.answer(function (cb) { list.importFile(pack, cb) }).value, true)
                compare(fileNames(list).length, 12)
            }
            compare(text(m.rows), top.expectedText(fileNames(list)))
            compare(m.rows.sceneCount, list.soundPadFileDataList.length)
        }
    }
}

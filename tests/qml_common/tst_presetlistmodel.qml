import QtQuick
import QtTest
import TKController

TestCase {
    name: "PresetListModel"

    // A preset list over a plain table: kind bit -> presets {id, name, isFactory}.
    Component {
        id: fakeComp
        QtObject {
            signal presetsChanged(int operation, var args)
            property var table: [
                { id: "{u1}", mask: 0x8000, name: "2.10:Tenth", isFactory: false },
                { id: "{f1}", mask: 0x8000, name: "2.9:Ninth", isFactory: true },
                { id: "{f2}", mask: 0x8000, name: "10:Ten", isFactory: true },
                { id: "{f3}", mask: 0x8000, name: "9:Nine", isFactory: true },
                { id: "{f4}", mask: 0x200, name: "8.1:Studio Mic\n", isFactory: true },
                { id: "{f5}", mask: 0x200, name: "CH1Plain", isFactory: true },
                { id: "{f6}", mask: 0x200, name: "0:Default", isFactory: true },
            ]
            function getPresetIDs(mask) {
                return table.filter(function (p) { return (p.mask & mask) !== 0 })
                              .map(function (p) { return p.id })
            }
            function getPresets(ids) {
                return ids.map(function (id) {
                    var p = table.filter(function (q) { return q.id === id })[0]
                    return { name: p.name, category: "kind", rating: 0, isFactory: p.isFactory }
                })
            }
            function rename(id, name) {
                table.filter(function (q) { return q.id === id })[0].name = name
            }
        }
    }
    Component {
        id: modelComp
        PresetListModel {}
    }

    function names(model) {
        var out = []
        for (var i = 0; i < model.model.count; ++i)
            out.push(model.model.get(i).index + "|" + model.model.get(i).displayName)
        return out
    }

    function make(mask, fake) {
        return createTemporaryObject(modelComp, this, { presetList: fake, categoryMask: mask })
    }

    function test_rows_split_at_the_first_colon_in_natural_order() {
        var fake = createTemporaryObject(fakeComp, this)
        var m = make(0x8000, fake)
        compare(names(m), ["2.9|Ninth", "2.10|Tenth", "9|Nine", "10|Ten"])
        compare(m.model.get(0).id, "{f1}")
        compare(m.model.get(0).metaData.isFactory, true)
        compare(m.model.get(1).metaData.name, "2.10:Tenth")

        m.categoryMask = 0x200
        compare(names(m), ["0|Default", "8.1|Studio Mic\n", "CH1Plain|CH1Plain"])
        m.categoryMask = 0
        compare(m.model.count, 0)
    }

    function test_includes_factory_and_find_by_id() {
        var fake = createTemporaryObject(fakeComp, this)
        var m = make(0x8000 | 0x200, fake)
        compare(m.model.count, 7)
        compare(m.model.findById("{f3}"), names(m).indexOf("9|Nine"))
        compare(m.model.findById("{none}"), -1)
        m.includesFactory = false
        compare(names(m), ["2.10|Tenth"])
        compare(m.model.findById("{f3}"), -1)
    }

    function test_changes_of_the_list() {
        var fake = createTemporaryObject(fakeComp, this)
        var m = make(0x8000, fake)
        // Remove drops the one row; an unknown id changes nothing.
        fake.presetsChanged(1, { id: "{f2}" })
        compare(names(m), ["2.9|Ninth", "2.10|Tenth", "9|Nine"])
        fake.presetsChanged(1, { id: "{none}" })
        compare(m.model.count, 3)
        // Modify re-sorts by the new key.
        fake.rename("{u1}", "7:Renamed")
        fake.presetsChanged(2, { id: "{u1}" })
        compare(names(m), ["2.9|Ninth", "7|Renamed", "9|Nine", "10|Ten"])
        // Refresh reloads; Add and unknown operations are ignored.
        fake.rename("{f1}", "11:Moved")
        fake.presetsChanged(0, {})
        fake.presetsChanged(7, {})
        compare(m.model.get(0).displayName, "Ninth")
        fake.presetsChanged(3, {})
        compare(names(m), ["7|Renamed", "9|Nine", "10|Ten", "11|Moved"])
    }

    function test_without_a_preset_list_the_model_is_empty() {
        var m = make(0x8000, null)
        compare(m.model.count, 0)
    }
}

import QtQuick
import QtTest
import Common

TestCase {
    name: "Scripts"

    function sign(x) { return x < 0 ? -1 : (x > 0 ? 1 : 0) }

    function test_natcompare_data() {
        return [
            { tag: "versions by value", a: "1.9.0", b: "1.10.0", want: -1 },
            { tag: "numbers by value", a: "2", b: "10", want: -1 },
            { tag: "leading zeros equal", a: "01", b: "1", want: 0 },
            { tag: "prefix first", a: "a", b: "a1", want: -1 },
            { tag: "digit run before text run", a: "1a", b: "a", want: -1 },
            { tag: "text runs in locale order", a: "preset b", b: "preset a", want: 1 },
            { tag: "equal", a: "Vocal 3", b: "Vocal 3", want: 0 },
            { tag: "empty first", a: "", b: "x", want: -1 },
        ]
    }
    function test_natcompare(data) {
        compare(sign(NSort.natcompare(data.a, data.b)), data.want)
        compare(sign(NSort.natcompare(data.b, data.a)), -data.want)
    }

    function test_natsort_array() {
        var list = ["1.10.0", "1.9.0", "1.11.0", "1.2.0"]
        list.sort(NSort.natcompare)
        compare(list, ["1.2.0", "1.9.0", "1.10.0", "1.11.0"])
    }

    function test_stopwatch() {
        var s = new Profiling.Stopwatch()
        verify(!s.isRunning)
        compare(s.elapsed, 0)
        s.start()
        verify(s.isRunning)
        // Long enough that the fresh start below cannot reach it, however busy the machine.
        wait(300)
        var lap = s.lap()
        verify(lap >= 295, "lap " + lap)
        s.stop()
        var stopped = s.elapsed
        verify(stopped >= lap)
        wait(20)
        compare(s.elapsed, stopped, "a stopped stopwatch does not grow")
        s.lap()
        compare(s.lap(), 0, "a second lap on a stopped stopwatch")
        s.start()
        verify(s.elapsed < stopped, "start after stop begins anew")
        s.reset()
        verify(!s.isRunning)
        compare(s.elapsed, 0)
        s.restart()
        verify(s.isRunning)
    }
}

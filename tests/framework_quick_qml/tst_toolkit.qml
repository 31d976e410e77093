import QtQuick
import QtTest
import QuickToolkit 1.0
import QuickToolkitTest 1.0
import "qrc:/QuickToolkit/promisify.js" as Promisify
import "qrc:/QuickToolkit/timeout.js" as Timeout

TestCase {
    name: "QuickToolkit"

    BackgroundWork { id: work }

    function settle(promise) {
        var outcome = { done: false }
        promise.then(function (value) { outcome.done = true; outcome.value = value },
                     function (error) { outcome.done = true; outcome.error = error })
        tryVerify(function () { return outcome.done }, 5000)
        return outcome
    }

    function test_promisify_refusesANonFunction() {
        try {
            Promisify.promisify(42)
            fail("no TypeError")
        } catch (e) {
            verify(e instanceof TypeError)
            compare(e.message, "Argument to promisify must be a function")
        }
    }

    function test_promisify_data() {
        return [
            { tag: "two values", answer: [null, 1, 2], value: [1, 2] },
            { tag: "one value", answer: [null, 7], value: 7 },
            { tag: "no value", answer: [null], value: [] },
            { tag: "error", answer: ["Invoke Error"], error: "Invoke Error" }
        ]
    }

    function test_promisify(data) {
        var receiver = { scale: 10 }
        var seenThis = null
        var wrapped = Promisify.promisify(function (a, callback) {
            seenThis = this
            callback.apply(null, data.answer)
        })
        var outcome = settle(wrapped.call(receiver, 1))
        compare(seenThis, receiver)
        if (data.error !== undefined)
            compare(outcome.error, data.error)
        else
            compare(outcome.value, data.value)
    }

    function test_promisify_aThrowRejects() {
        var outcome = settle(Promisify.promisify(function () { throw new Error("boom") })())
        compare(outcome.error.message, "boom")
    }

    function test_timeout_firesOnceAndClearingAfterwardsDoesNothing() {
        var fired = 0
        var id = Timeout.setTimeout(function () { fired += 1 }, 10)
        verify(id > 0)
        tryVerify(function () { return fired === 1 }, 5000)
        Timeout.clearTimeout(id)
        Timeout.clearTimeout(123456)
        wait(50)
        compare(fired, 1)
    }

    function test_timeout_clearBeforeFiring() {
        var fired = false
        var id = Timeout.setTimeout(function () { fired = true }, 50)
        var other = Timeout.setTimeout(function () {}, 10)
        verify(other !== id)
        Timeout.clearTimeout(id)
        wait(150)
        verify(!fired)
    }

    function test_timeout_aThrowingCallbackDoesNotStopOthers() {
        var fired = false
        Timeout.setTimeout(function () { throw new Error("ignored") }, 1)
        Timeout.setTimeout(function () { fired = true }, 5)
        tryVerify(function () { return fired }, 5000)
    }

    function test_wait() {
        var start = Date.now()
        var outcome = settle(Timeout.wait(30))
        verify(outcome.done)
        verify(Date.now() - start >= 25)
    }

    function test_concurrent_resolvesOnTheGuiThread() {
        var run = Promisify.promisify(QuickConcurrent.run)
        var onGui = false
        var outcome = { done: false }
        run.call(QuickConcurrent, work, "square(int)", [12]).then(function (value) {
            onGui = work.onGuiThread()
            outcome.done = true
            outcome.value = value
        })
        tryVerify(function () { return outcome.done }, 5000)
        compare(outcome.value, 144)
        verify(onGui)
        verify(work.ranOnWorker())

        var refused = settle(run.call(QuickConcurrent, work, "square(QString)", [1]))
        compare(refused.error, "Invoke Error")
    }

    function test_paths_and_arrays_fromScripts() {
        var path = NewPath.fromPath(":/QuickToolkit/qmldir")
        compare(path.url, "qrc:/QuickToolkit/qmldir")
        compare(path.readText(), "module QuickToolkit\n")
        compare(NewPath.fromPath("/x").joinpath(["a", "..", "b"]).filePath, "/x/b")
        compare(NewPath.fromUrl("http://example.org/a").filePath, "")
        compare(NewPackedRealArray.fromSize(3).unpack(), [0, 0, 0])
        verify(QuickApplication.screens.length > 0)
    }
}

.pragma library

// Browser-style timeouts for documents without a Timer of their own. Each pending timeout is
// one Timer object, held here until it fires or is cleared.

var nextId = 1;
var timers = ({});
var timerComponent = null;

function makeTimer(interval) {
    if (timerComponent === null)
        timerComponent = Qt.createComponent("qrc:/QuickToolkit/private/TimeoutTimer.qml");
    return timerComponent.createObject(null, { "interval": interval });
}

function setTimeout(callback, timeout) {
    var id = nextId++;
    var interval = Math.max(0, Number(timeout) || 0);
    var timer = makeTimer(interval);
    if (!timer) {
        console.warn("setTimeout: could not create a timer:", timerComponent.errorString());
        return id;
    }
    timer.triggered.connect(function () {
        delete timers[id];
        try {
            callback();
        } catch (e) {
            console.warn("setTimeout callback threw:", e);
        }
        timer.destroy();
    });
    timers[id] = timer;
    timer.start();
    return id;
}

function clearTimeout(id) {
    if (!timers.hasOwnProperty(id))
        return;
    var timer = timers[id];
    delete timers[id];
    timer.stop();
    timer.destroy();
}

function wait(ms) {
    return new Promise(function (resolve) {
        setTimeout(resolve, ms);
    });
}

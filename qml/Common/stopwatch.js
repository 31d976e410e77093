.pragma library

// Millisecond stopwatch for timing work from QML.
function Stopwatch() {
    this._start = 0
    this._stop = 0
    this._checkpoint = 0
    this._running = false
}

Stopwatch.prototype._now = function () {
    return this._running ? Date.now() : this._stop
}

Stopwatch.prototype.start = function () {
    if (this._running)
        return
    this._start = Date.now()
    this._running = true
    this._checkpoint = this._start
}

Stopwatch.prototype.stop = function () {
    if (!this._running)
        return
    this._stop = Date.now()
    this._running = false
}

Stopwatch.prototype.reset = function () {
    this.stop()
    this._start = 0
    this._stop = 0
    this._checkpoint = 0
}

Stopwatch.prototype.restart = function () {
    this.reset()
    this.start()
}

Stopwatch.prototype.lap = function () {
    var now = this._now()
    var lap = now - this._checkpoint
    this._checkpoint = now
    return lap
}

Object.defineProperty(Stopwatch.prototype, "isRunning", {
    get: function () { return this._running }
})

Object.defineProperty(Stopwatch.prototype, "elapsed", {
    get: function () { return this._now() - this._start }
})

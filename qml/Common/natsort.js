.pragma library

// Natural-order comparison: digit runs compare by value, so "1.9.0" sorts before "1.10.0".

function chunks(text) {
    var result = []
    var re = /(\d+)|(\D+)/g
    var m
    while ((m = re.exec(String(text))) !== null) {
        if (m[1] !== undefined)
            result.push([parseInt(m[1], 10), ""])
        else
            result.push([Infinity, m[2]])
    }
    return result
}

function natcompare(a, b) {
    var x = chunks(a)
    var y = chunks(b)
    var n = Math.min(x.length, y.length)
    for (var i = 0; i < n; ++i) {
        // Infinity - Infinity is NaN: both are text runs, compare them as text.
        var d = x[i][0] - y[i][0]
        if (!d)
            d = x[i][1].localeCompare(y[i][1])
        if (d)
            return d
    }
    return x.length - y.length
}

.pragma library

// Wraps a function whose last argument is an error-first callback, callback(err, ...values),
// into one that returns a promise: rejected with err when err is truthy, otherwise resolved
// with the single value, or with the array of values when there are none or several.
function promisify(original) {
    if (typeof original !== "function")
        throw new TypeError("Argument to promisify must be a function");
    return function () {
        var self = this;
        var args = Array.prototype.slice.call(arguments);
        return new Promise(function (resolve, reject) {
            args.push(function (err) {
                if (err) {
                    reject(err);
                    return;
                }
                var values = Array.prototype.slice.call(arguments, 1);
                resolve(values.length === 1 ? values[0] : values);
            });
            // A throw here rejects the promise.
            original.apply(self, args);
        });
    };
}

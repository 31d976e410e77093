.pragma library

// Whether the computer's default audio devices are the mixer's: its streaming input, and its
// CH3/4 output. Both take an audio device (anything with a description).

var streamingInput = /(?=.*?Ruvaka.*?TK46)(?=(.*?2TR-1|.*?Streaming))/
var ch3Ch4Output = /(?=.*?Ruvaka.*?TK46)(?=(.*?2TR-1|.*?CH3.?4))/

function matchTKStreamingInput(input) {
    return !!input && streamingInput.test(String(input.description))
}

function matchTKCh3Ch4Output(output) {
    return !!output && ch3Ch4Output.test(String(output.description))
}

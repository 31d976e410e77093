.pragma library

// The main window's decisions, free of any window so that they can be tested alone.

// The interface language for a system locale name such as "ja_JP".
function languageFromLocale(localeName) {
    var name = String(localeName || "")
    if (name.indexOf("en_") === 0)
        return "en_US"
    if (name.indexOf("ja_JP") === 0)
        return "ja_JP"
    if (name.indexOf("zh_") === 0)
        return "zh_CN"
    return "en_US"
}

// "<name>:<serial number>" of a screen; what the window remembers to find it again.
function screenId(screen) {
    if (!screen)
        return ""
    return String(screen.name || "") + ":" + String(screen.serialNumber || "")
}

// Where the window starts: centred on the primary screen, unless the remembered screen is
// present, in which case the remembered position on that screen's area. `screens` are
// {name, serialNumber, x, y, width, height}; the first is the primary one.
function startPlacement(screens, lastScreenId, storedX, storedY, windowWidth, windowHeight) {
    var primary = screens.length > 0 ? screens[0] : { x: 0, y: 0, width: windowWidth, height: windowHeight }
    var result = {
        x: primary.x + Math.round((primary.width - windowWidth) / 2),
        y: primary.y + Math.round((primary.height - windowHeight) / 2),
        rect: { x: primary.x, y: primary.y, width: primary.width, height: primary.height }
    }
    if (lastScreenId === "")
        return result
    for (var i = 0; i < screens.length; ++i) {
        var s = screens[i]
        if (screenId(s) === lastScreenId) {
            result.x = storedX
            result.y = storedY
            result.rect = { x: s.x, y: s.y, width: s.width, height: s.height }
            break
        }
    }
    return result
}

// Pulls a window frame fully into `rect` (its top-left corner wins when it does not fit) and
// gives the window position that puts the frame there.
function align(frame, rect, margins) {
    var x = Math.max(rect.x, Math.min(frame.x, rect.x + rect.width - frame.width))
    var y = Math.max(rect.y, Math.min(frame.y, rect.y + rect.height - frame.height))
    var m = margins || { left: 0, top: 0 }
    return { x: x + m.left, y: y + m.top }
}

// What the start-up does with the stored settings. `settings` has firstLaunch,
// eulaAccepted, lastPrivacyPolicy and lastEula and is updated in place; `env` gives os,
// localeName, privacyPolicy and eula. Returns the language to choose ("" keeps the stored
// one) and the launch sequence, "agreement" or "basic".
function startup(settings, env) {
    var language = ""
    var firstLaunch = settings.firstLaunch
    settings.firstLaunch = false
    if (firstLaunch) {
        language = languageFromLocale(env.localeName)
        if (env.os !== "ios")
            settings.eulaAccepted = true
    }
    if ((settings.lastPrivacyPolicy !== env.privacyPolicy || settings.lastEula !== env.eula)
            && env.os === "ios")
        settings.eulaAccepted = false
    if (!settings.eulaAccepted)
        language = languageFromLocale(env.localeName)
    return { language: language, sequence: settings.eulaAccepted ? "basic" : "agreement" }
}

// What a close request does: "close" lets the window close, "ask" refuses it and asks.
function closeDecision(state) {
    if (state.quitConfirmed)
        return "close"
    if (!state.mainViewReady)
        return "close"
    if (state.online ? state.skipOnline : state.skipOffline)
        return "close"
    return "ask"
}

/*
 * Splits a QML document into tokens with line numbers, then works on token indexes. A first pass
 * finds the translation calls, records them as marked and joins their literals. A second collects
 * the literals in text properties, model lists and alert calls. The last puts those in document
 * order and reports a joined call once, under its first literal, which is why the call pass must
 * come first. The reading is purely lexical, with no knowledge of scopes or types.
 */
#include "QmlTextScan.h"

#include <QMap>
#include <QSet>

#include <algorithm>
#include <cstring>

namespace {

struct Token {
    // Other is the default kind, so an empty token matches none of the tests for identifiers,
    // strings or punctuation.
    enum Kind { Ident, String, Punct, Other } kind = Other;
    QString text;
    int line = 0;
};

// Drops white space and comments, and stores literals without quotes and with escapes decoded, so
// they can be compared with catalogue sources. Each branch moves i forward, which guarantees that
// the loop ends.
QList<Token> tokenize(const QString& s) {
    QList<Token> out;
    int line = 1;
    const int n = s.size();
    int i = 0;
    while (i < n) {
        const QChar c = s[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (c.isSpace()) {
            ++i;
        } else if (c == '/' && i + 1 < n && s[i + 1] == '/') {
            // Stops on the line break without consuming it, so that the branch above counts the
            // line.
            while (i < n && s[i] != '\n')
                ++i;
        } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            i += 2;
            while (i + 1 < n && !(s[i] == '*' && s[i + 1] == '/')) {
                if (s[i] == '\n')
                    ++line;
                ++i;
            }
            i += 2;
        } else if (c == '"' || c == '\'' || c == '`') {
            // The line is stored before the literal is read, so one that spans several lines
            // reports where it opens.
            Token t{Token::String, {}, line};
            ++i;
            // Only the quote that opened the literal closes it: "it's" stays one token.
            while (i < n && s[i] != c) {
                if (s[i] == '\\' && i + 1 < n) {
                    const QChar e = s[++i];
                    if (e == 'n') t.text += '\n';
                    else if (e == 't') t.text += '\t';
                    else if (e == 'u' && i + 4 < n) { t.text += QChar(s.mid(i + 1, 4).toUShort(nullptr, 16)); i += 4; }
                    else if (e == '\n') ++line;
                    else t.text += e;
                } else {
                    if (s[i] == '\n')
                        ++line;
                    t.text += s[i];
                }
                ++i;
            }
            // Steps over the closing quote, which would otherwise open a new literal.
            ++i;
            out.append(t);
        } else if (c.isLetter() || c == '_' || c == '$') {
            Token t{Token::Ident, {}, line};
            while (i < n && (s[i].isLetterOrNumber() || s[i] == '_' || s[i] == '$'))
                t.text += s[i++];
            out.append(t);
        } else if (c.isDigit()) {
            while (i < n && (s[i].isLetterOrNumber() || s[i] == '.'))
                ++i;
            // Nothing reads a number's value, so each becomes the same "0" token.
            out.append({Token::Other, "0", line});
        } else {
            // Comparison and arrow operators must not read as an assignment.
            static const char* const ops[] = {"===", "!==", "==", "!=", "<=", ">=", "=>", "&&", "||"};
            QString op(c);
            // The first match wins, so longer operators come first: with "==" ahead of "===", a
            // strict comparison would split into "==" and a lone "=", which counts as an
            // assignment.
            for (const char* o : ops)
                if (s.mid(i, int(strlen(o))) == QLatin1String(o)) {
                    op = QLatin1String(o);
                    break;
                }
            i += op.size();
            out.append({Token::Punct, op, line});
        }
    }
    return out;
}

const QSet<QString>& textProperties() {
    static const QSet<QString> names = {
        "text", "titleText", "descriptionText", "okText", "cancelText", "acceptText", "dontShowAgainText",
        "placeholderText", "title", "label", "labelText", "heading", "headingText", "displayText",
        "sectionText", "description"};
    return names;
}

bool isOpen(const Token& t) { return t.kind == Token::Punct && (t.text == "(" || t.text == "[" || t.text == "{"); }
bool isClose(const Token& t) { return t.kind == Token::Punct && (t.text == ")" || t.text == "]" || t.text == "}"); }
// The kind is tested too, so a literal whose text is "(" is not taken for a bracket.
bool is(const Token& t, const char* p) { return t.kind == Token::Punct && t.text == QLatin1String(p); }
bool isComparison(const Token& t) {
    return t.kind == Token::Punct && (t.text == "===" || t.text == "!==" || t.text == "==" || t.text == "!=");
}

// An expression continues on the next line when one of the two lines' facing tokens is an operator.
bool continues(const Token& previous, const Token& next) {
    // Closing brackets are absent: a line that ends in one ends the expression, unless the next
    // line starts with an operator.
    static const QSet<QString> ops = {"+", "-", "?", ":", "&&", "||", ".", ",", "(", "[", "=", "===", "!==", "==", "!="};
    return (previous.kind == Token::Punct && ops.contains(previous.text)) ||
           (next.kind == Token::Punct && ops.contains(next.text));
}

}  // namespace

QmlTextScan scanQmlTexts(const QString& code, const QString& context) {
    const QList<Token> t = tokenize(code);
    QmlTextScan scan;
    QSet<int> translated;  // token indexes of literals inside translation calls
    QMap<int, QString> joined;  // first literal of a translation call -> its whole source
    QSet<int> continuation;     // the other literals of that call
    // Holds token indexes. As a set it keeps a literal once, even when two of the places below
    // both select it.
    QSet<int> visible;

    // Any index outside the list gives an empty token, so looking ahead or back needs no bounds
    // check.
    const auto at = [&](int k) -> const Token& {
        static const Token none;
        return k >= 0 && k < t.size() ? t[k] : none;
    };

    // Translation calls: qsTr("a" + "b" ...), QT_TR_NOOP(...), qsTranslate/QT_TRANSLATE_NOOP("context", ...).
    for (int k = 0; k < t.size(); ++k) {
        if (t[k].kind != Token::Ident || !is(at(k + 1), "("))
            continue;
        const QString& f = t[k].text;
        const bool ownContext = f == "qsTr" || f == "QT_TR_NOOP";
        const bool namedContext = f == "qsTranslate" || f == "QT_TRANSLATE_NOOP";
        if (!ownContext && !namedContext)
            continue;
        int j = k + 2;
        QString messageContext = context;
        if (namedContext) {
            // The context must be a plain literal followed by a comma; otherwise the message's
            // context is unknown and the call is skipped.
            if (at(j).kind != Token::String || !is(at(j + 1), ","))
                continue;
            messageContext = at(j).text;
            translated.insert(j);
            j += 2;
        }
        QString source;
        int first = j;
        // Follows literals joined by plus signs: "first, " + "second" gives "first, second", and j
        // ends on the second literal.
        while (at(j).kind == Token::String) {
            source += at(j).text;
            translated.insert(j);
            if (!is(at(j + 1), "+"))
                break;
            j += 2;
        }
        // A call on a variable has no literal here and records nothing.
        if (at(first).kind == Token::String) {
            scan.marked.append({messageContext, source, at(first).line});
            joined.insert(first, source);
            for (int c = first + 1; c <= j; ++c)
                continuation.insert(c);
        }
    }

    // Begins at the token after the colon or equals sign. In text: on ? "ON" with : "OFF"; on the
    // next line, the leading colon carries the expression on, both literals are taken and the
    // semicolon ends it. Literals at any bracket depth count, which is how the one inside
    // qsTr("OK") is found.
    const auto collectExpression = [&](int from, int line) {
        // The literals of one expression: up to its end at depth 0.
        int depth = 0;
        for (int j = from; j < t.size(); ++j) {
            const Token& tok = t[j];
            // The first token is exempt, so a value may start on the line after its property name.
            if (depth == 0 && j > from) {
                if (is(tok, ";") || is(tok, ",") || isClose(tok))
                    return;
                if (tok.line != at(j - 1).line && !continues(at(j - 1), tok))
                    return;
            }
            if (isOpen(tok))
                ++depth;
            else if (isClose(tok) && --depth < 0)
                return;
            else if (tok.kind == Token::String && !isComparison(at(j - 1)) && !isComparison(at(j + 1)))
                visible.insert(j);  // a literal compared against is not shown
            (void)line;
        }
    };
    // Starts on the opening bracket itself, which makes direct elements depth 1. In ["Low", { lit:
    // "inactive" }] the second literal is at depth 2 and is left out.
    const auto collectElements = [&](int open) {
        // Literals that are direct elements of a list or arguments of a call.
        int depth = 0;
        for (int j = open; j < t.size(); ++j) {
            const Token& tok = t[j];
            if (isOpen(tok))
                ++depth;
            else if (isClose(tok) && --depth == 0)
                return;
            else if (tok.kind == Token::String && depth == 1)
                visible.insert(j);
        }
    };

    for (int k = 0; k < t.size(); ++k) {
        if (t[k].kind != Token::Ident)
            continue;
        const Token& next = at(k + 1);
        // Only the identifier right before the sign is looked at, so segmentedControl.model counts
        // as model. A comparison is a token of its own and does not bind.
        const bool binds = is(next, ":") || is(next, "=");
        if (binds && textProperties().contains(t[k].text))
            collectExpression(k + 2, t[k].line);
        else if (binds && t[k].text == "model" && is(at(k + 2), "["))
            collectElements(k + 2);
        else if (is(next, "(") && t[k].text.endsWith("alert", Qt::CaseInsensitive))
            collectElements(k + 1);
    }

    // A QSet has no fixed order; sorting the indexes restores document order.
    QList<int> ordered(visible.begin(), visible.end());
    std::sort(ordered.begin(), ordered.end());
    for (int j : ordered) {
        if (continuation.contains(j))
            continue;
        const QString& s = joined.contains(j) ? joined[j] : t[j].text;
        // An empty literal has no letter either and is skipped here.
        if (!std::any_of(s.begin(), s.end(), [](QChar c) { return c.isLetter(); }))
            continue;  // punctuation, units of one symbol, separators
        scan.visible.append({s, t[j].line, translated.contains(j)});
    }
    return scan;
}

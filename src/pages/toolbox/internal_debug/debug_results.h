#pragma once

#include <QList>
#include <QString>

#include <utility>

namespace toolbox::internal_debug {

// The result lines of one "Process": text keys with text values in the order first set. A key
// set again keeps its place and takes the new value (two error nodes with the same id, or
// none, share one line).
class DebugResults
{
public:
    using Line = std::pair<QString, QString>;

    void set(const QString &key, const QString &value);
    void clear() { m_lines.clear(); }
    const QList<Line> &lines() const { return m_lines; }
    bool isEmpty() const { return m_lines.isEmpty(); }
    // The value of `key`, or a null text.
    QString value(const QString &key) const;

    friend bool operator==(const DebugResults &, const DebugResults &) = default;

private:
    QList<Line> m_lines;
};

// Whether `content` is a stored gateway answer (it begins with "<group>").
bool isGatewayAnswer(const QString &content);

// Replays a stored gateway answer through the gateway's reading steps: "xmlDoc" with the number
// of "/group/cmd" nodes, then per node k "cmd: k" (its id and name), and "process: k" (its data
// read as a service answer, or that it has none) or, for an error node, "error: <id>" with its
// "errordata" in plain text ("{}" when it has none). Every failure becomes a line; a text that
// is no gateway answer gives no lines. Depends on nothing but the text.
DebugResults process(const QString &content);

} // namespace toolbox::internal_debug

/*
 * Turns the text of a stored answer into an ordered list of key and value lines. `process` checks
 * the opening tag, parses the XML and walks the commands, writing each outcome through
 * `DebugResults::set`, where the key decides whether a line is added or replaced. Exceptions are
 * caught per command, so one unreadable command does not stop those after it.
 */
#include "pages/toolbox/internal_debug/debug_results.h"

#include "utils/corvane/corvane_transport.h"
#include "utils/extensions/json_reader.h"
#include "utils/extensions/map_ex.h"
#include "utils/extensions/string_extension.h"

#include <pugixml.hpp>

namespace toolbox::internal_debug {

namespace {

QString attributeText(const pugi::xml_node &node, const char *name)
{
    // The pugixml handle is false only when the attribute is absent, so a missing one reads as
    // "null" and one that is present but empty reads as empty text.
    const pugi::xml_attribute attribute = node.attribute(name);
    return attribute ? QString::fromUtf8(attribute.value()) : QStringLiteral("null");
}

} // namespace

void DebugResults::set(const QString &key, const QString &value)
{
    for (Line &line : m_lines) {
        if (line.first == key) {
            line.second = value;
            return;
        }
    }
    m_lines.append({key, value});
}

QString DebugResults::value(const QString &key) const
{
    for (const Line &line : m_lines) {
        if (line.first == key)
            return line.second;
    }
    return {};
}

bool isGatewayAnswer(const QString &content)
{
    // The tag must start at the first character and match exactly: leading white space, an XML
    // declaration or attributes on the group make the text no gateway answer.
    return content.startsWith(QLatin1String("<group>"));
}

DebugResults process(const QString &content)
{
    DebugResults results;
    if (!isGatewayAnswer(content))
        return results;

    // The parser works on UTF-8 bytes, so the offset in its error line counts bytes, not
    // characters: each "é" before the error moves it one further.
    const QByteArray xml = content.toUtf8();
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(xml.constData(), size_t(xml.size()));
    if (!parsed) {
        results.set(QStringLiteral("xmlDoc"), QStringLiteral("failed!, err: %1 at offset %2\n")
                                                  .arg(QString::fromUtf8(parsed.description()))
                                                  .arg(parsed.offset));
        return results;
    }
    const pugi::xpath_node_set nodes = doc.select_nodes("/group/cmd");
    results.set(QStringLiteral("xmlDoc"), QStringLiteral("passed, cmds = %1").arg(nodes.size()));

    int k = 0;
    for (const pugi::xpath_node &selected : nodes) {
        // Numbering starts at 1 and covers error nodes too, so "cmd: k" is unique even when ids
        // repeat. Two error nodes with id 7 give "cmd: 1" and "cmd: 2" but share "error: 7".
        ++k;
        const pugi::xml_node cmd = selected.node();
        const QString id = attributeText(cmd, "id");
        results.set(QStringLiteral("cmd: %1").arg(k),
                    id + QStringLiteral(", name: ") + attributeText(cmd, "name"));
        const QString processKey = QStringLiteral("process: %1").arg(k);

        // The presence of "error" selects the branch, not its value: error="0" also counts as an
        // error.
        if (!cmd.attribute("error")) {
            const pugi::xml_node first = cmd.first_child();
            // A command without children yields a null node, whose type is not CDATA either, so it
            // ends here as well, as does one whose data is plain text.
            if (first.type() != pugi::node_cdata) {
                results.set(processKey, QStringLiteral("Error: No data return for command"));
                continue;
            }
            // As the gateway reads a command's data: repaired hex escapes, then the lenient
            // answer reader (which never fails; an unreadable text reads as a parse error).
            const QString text = StringExtension::fixHex(QString::fromUtf8(first.value()));
            try {
                const Json answer = CorvaneTransport::toMap(text);
                results.set(processKey, QStringLiteral("Successfull\n") + MapEx::encoded(answer));
            } catch (const std::exception &e) {
                results.set(processKey,
                            QStringLiteral("parse error: %1\n").arg(QString::fromUtf8(e.what())));
            }
            continue;
        }

        const pugi::xml_attribute data = cmd.attribute("errordata");
        const QString dataText = data ? QString::fromUtf8(data.value()) : QStringLiteral("{}");
        // This key is built from the id instead of k, so an error node without an id is filed
        // under "error: null".
        const QString errorKey = QStringLiteral("error: ") + id;
        try {
            results.set(errorKey, CorvaneTransport::plainText(readJson(dataText.toUtf8())));
        } catch (const std::exception &e) {
            results.set(errorKey,
                        QStringLiteral("parse error: %1\n").arg(QString::fromUtf8(e.what())));
        }
    }
    return results;
}

} // namespace toolbox::internal_debug

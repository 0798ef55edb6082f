#pragma once

#include "utils/extensions/json.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// What the gateway double answers for one command of a batch. The double puts the
// answers together into the "group" document, each "cmd" with the command's position.
//
//   GatewayAnswer::success(v)            <cmd id="n"><![CDATA[{"success": v}]]></cmd>
//   GatewayAnswer::json(v)               <cmd id="n"><![CDATA[v]]></cmd>
//   GatewayAnswer::raw("not json \x41")   <cmd id="n"><![CDATA[not json \x41]]></cmd>
//   GatewayAnswer::error("E", {...})     <cmd id="n" error="E" errordata="{...}"/>
//   GatewayAnswer::errorRaw("E", {})     <cmd id="n" error="E"/> (no errordata)
//   GatewayAnswer::noData()              <cmd id="n"/>
//   GatewayAnswer::omit()                no element for the command
// `delayed(ms)` slows the batch down: it is answered after the largest delay of its
// commands (and at least the gateway's own delay). `held()` keeps the whole batch back until
// FakeService::releaseHeld().
struct GatewayAnswer
{
    enum class Kind { Data, Error, NoData, Omit };

    Kind kind = Kind::NoData;
    QByteArray cdata;                    // Data
    QString errorName;                   // Error: the "error" attribute
    std::optional<QByteArray> errordata; // Error: the "errordata" attribute, when present
    int delayMs = 0;
    bool holdsBatch = false;

    static GatewayAnswer json(const Json &value);
    static GatewayAnswer success(const Json &value);
    static GatewayAnswer raw(const QByteArray &cdata);
    static GatewayAnswer error(const QString &name, const Json &errordata = Json::object());
    static GatewayAnswer errorRaw(const QString &name, std::optional<QByteArray> errordata);
    static GatewayAnswer noData();
    static GatewayAnswer omit();

    GatewayAnswer delayed(int ms) const;
    GatewayAnswer held() const;

    // The batch reply: an XML "group" with one "cmd" per (position, answer) pair, in order.
    static QByteArray groupXml(const QList<std::pair<int, GatewayAnswer>> &answers);
};

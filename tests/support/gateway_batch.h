#pragma once

#include "utils/extensions/json.h"

#include <QByteArray>
#include <QList>
#include <QString>

// One command line of a gateway batch: ["<command>" <position> [<argument text>]].
struct GatewayCommand
{
    QString name;
    int position = -1;
    QString argsText; // the argument text between the inner brackets, exactly as sent
    Json args;        // argsText read as block notation (a JSON array of the values)

    // args folded from its key/value list into an object (for map arguments).
    Json argsObject() const;
};

// A gateway request body read back: the header line and the command lines.
struct GatewayBatch
{
    Json header; // ["TH" 3 "PageUID" dummy "token" "<token>"] as read (dummy is a word)
    QList<GatewayCommand> commands;

    // The value after "token" in the header; a null string when there is none.
    QString token() const;
    QStringList commandNames() const;

    // Reads a body of lines joined by line feeds. Throws BlockReader::BlockReadError when
    // a line is not block notation or not of the gateway's shape.
    static GatewayBatch read(const QByteArray &body);
};

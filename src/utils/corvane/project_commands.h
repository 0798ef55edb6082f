#pragma once

#include "utils/extensions/json.h"

#include <QCoroTask>
#include <QList>

#include <optional>

// The commands about projects and the user's cards, through the gateway: their names, their
// arguments and the checks of their answers. A malformed answer is an AnswerError naming the
// command; the project records inside are read by `Project`.
class ProjectCommands
{
public:
    // "project.clientdb.info" of one project (its number as the server writes it): the records
    // answered (the maps of the "success" list); none when the session ended meanwhile.
    static QCoro::Task<std::optional<QList<Json>>> info(Json projectNumber);

    // "vaxel.service.history.get": the user's latest projects, pairs of a project number and a
    // section word, at most `limit` pairs; none when the session ended meanwhile.
    static QCoro::Task<std::optional<Json>> history(int limit);
    // "vaxel.service.history.set-array": the moves of projects to the head of the history,
    // pairs as `history` answers them.
    static QCoro::Task<> setHistory(Json moves);

    // "vaxel.get-card-prefs", at once: the list of the user's card preferences as the server
    // wrote it ("success"; null when the answer has none).
    static QCoro::Task<Json> cardPrefs();
};

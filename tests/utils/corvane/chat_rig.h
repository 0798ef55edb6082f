#pragma once

#include "support/fake_chat.h"
#include "support/session_fixture.h"
#include "support/test_await.h"
#include "utils/corvane/chat/chat_channel.h"
#include "utils/corvane/chat/chat_message.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/services/services.h"

#include <QCoroFuture>
#include <QDateTime>

// A signed-in client of the service double with its chat: the base of the chat model tests.
// The user's person is FakeChat::me ("17"). The section services stay out, so nothing but the
// case itself sends chat commands; the chat registries start empty and the read window's clock
// is the system's again after each case.
struct ChatRig
{
    SessionFixture fixture;
    FakeChat chat{fixture.service};
    bool signedIn = false;

    ChatRig()
    {
        Corvane::unregisterSessionService(QStringLiteral("sectionServices"));
        fixture.scriptSignIn();
        fixture.start();
        signedIn = !fixture.signIn().has_value();
    }

    ~ChatRig()
    {
        ChatMessage::setClock(nullptr);
        ChatChannel::setReadSlice(std::nullopt);
        await(ChatChannel::removeAll());
        ChatChannel::forgetLoads();
        for (const CorvaneSessionService &service : Services::sessionServices())
            Corvane::registerSessionService(service);
    }

    FakeService &service() { return fixture.service; }

    // A fixed time in March 2031, far from today.
    static qint64 postMs(int minute = 0)
    {
        return QDateTime(QDate(2031, 3, 10), QTime(9, minute)).toMSecsSinceEpoch();
    }

    // The channel of project 55 (uid 901) with its server messages 4567 and 4568, registered
    // as a channel load registers it.
    QSharedPointer<ChatChannel> projectChannel()
    {
        chat.addChannel(FakeChat::channel(2, 55, 901, 7));
        chat.addMessage(901, FakeChat::message(4567, 901, QStringLiteral("23"), postMs(0),
                                               QStringLiteral("First")));
        chat.addMessage(901, FakeChat::message(4568, 901, QStringLiteral("23"), postMs(1),
                                               QStringLiteral("Second")));
        return ChatChannel::fromSiteMap(chat.describe(901));
    }

    QList<Json> sentArgs(const QString &command) const
    {
        return FakeChat::sentArgs(fixture.service, command);
    }
    QList<Json> gatewayArgs(const QString &command) const
    {
        return FakeChat::gatewayArgs(fixture.service, command);
    }
};

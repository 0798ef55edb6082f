#pragma once

class AppContainer;
class ChatDrawerHost;
class QWidget;

namespace EventPageFrame {

// Puts `page` in the page frame, filling `host`: the meeting's and the memo's page. A click
// beside the page column closes the options drawer when it is open (and does nothing else).
AppContainer *install(QWidget *host, QWidget *page, ChatDrawerHost *drawer);

} // namespace EventPageFrame

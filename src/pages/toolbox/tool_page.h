#pragma once

#include "pages/parts/registered_page_host.h"

// The page of "/toolbox/:page": the page of the tool registered under that route, or, for a
// route that no tool has, a bare page saying "Cannot find page <route>" (nothing is logged). It
// fills the registry first when nothing has yet (a tool opened directly, before the list). It
// keeps nothing itself; the tool's page owns its state.
class ToolPage : public RegisteredPageHost
{
    Q_OBJECT
public:
    explicit ToolPage(const QString &page, QWidget *parent = nullptr);
};

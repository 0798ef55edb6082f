#pragma once

#include "pages/parts/registered_page_host.h"

// The page of "/settings/:page": the registered settings page of that route, or, for a route
// that is not registered or has no page, a bare page saying "Cannot find page <route>". It
// fills the registry first when nothing has yet (a page opened directly, before the list).
class SettingPage : public RegisteredPageHost
{
    Q_OBJECT
public:
    explicit SettingPage(const QString &page, QWidget *parent = nullptr);
};

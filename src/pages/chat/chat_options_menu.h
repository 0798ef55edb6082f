#pragma once

#include "widgets/general/menu/right_menu.h"

// The side drawer of a chat page, 200 wide at the trailing edge: for now a "Settings" title,
// where the channel's options will go.
class ChatOptionsMenu : public RightMenu
{
    Q_OBJECT
public:
    static constexpr double drawerWidth = 200;

    explicit ChatOptionsMenu(QWidget *parent = nullptr);
};

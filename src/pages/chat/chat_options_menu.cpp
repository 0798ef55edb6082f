/*
 * Hands the base menu a callback that builds its rows, here a single title.
 */
#include "pages/chat/chat_options_menu.h"

#include "widgets/general/menu/settings_menu_row.h"

ChatOptionsMenu::ChatOptionsMenu(QWidget *parent)
    : RightMenu(
          [](QWidget *, const ThemeData &) -> QList<QWidget *> {
              // Captures nothing, so it does not depend on this object's state whenever it runs.
              return {SettingsMenuRow::title(QStringLiteral("Settings"))};
          },
          drawerWidth, parent)
{
    setObjectName(QStringLiteral("ChatOptionsMenu"));
}

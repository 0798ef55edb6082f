"""What every toolbox road does before its tools: sign in, switch the toolbox on in the dev
tools, open the toolbox from the account menu."""

import ui


def sign_in(r, lands_on="Account menu"):
    """Signs in with the stand-in's demo account and waits for the page after it: the services
    page, or the push button `lands_on` of the section last open."""
    app = r.app
    app.set_text(app.find("Email", "text", timeout=20), r.login[0])
    app.set_text(app.find("Password", "password text"), r.login[1])
    app.press("Login")
    app.find(lands_on, "push button", timeout=15)


def switch_toolbox_on(r):
    """Turns "Show toolbox" on in the dev tools, then goes back to the services page."""
    app = r.app
    app.press("Account menu")
    app.press("Settings", "menu item")
    app.press("Dev tools")
    switch = app.find("Show toolbox", "check box")
    if not ui.checked(switch):
        ui.do(switch)
    app.wait_until(lambda: ui.checked(app.find("Show toolbox", "check box")), 5,
                   "the toolbox did not switch on")
    for _ in range(3):
        if app.exists("Account menu", "push button"):
            break
        back = app.press("Back")
        app.wait_until(lambda: not ui.still_showing(back), 5, "Back did not leave the page")


def open_toolbox(app):
    """Opens the toolbox list from the account menu."""
    app.press("Account menu")
    app.press("Toolbox", "menu item")
    app.find("Toolbox", "label")


def open_tool(app, name):
    """Opens a tool from the toolbox list, scrolling the list down, then up, to its row."""
    x, y, width, height = app.window_extents()
    app.scroll_to(name, "push button", (x + width // 2, y + height // 2))
    app.press(name)
    # The list goes from the screen; not every tool has a back arrow ("Parts" leaves on Esc).
    app.wait_gone("Toolbox", "label")


def back_to_list(app):
    """Leaves a tool by its back arrow for the toolbox list."""
    app.press("Back")
    app.find("Toolbox", "label")

#!/usr/bin/python3
"""The main road through the client, as a person walks it, in a real window.

Run by CTest as e2e_main_road (see README "Tests"); alone:

    /usr/bin/python3 tests/e2e/main_road.py --client build/src/corvane \\
        --standin build/tools/standin/corvane-standin --out build/e2e

Each step finds the controls by their accessible names, acts, checks what a person would see,
and leaves a screenshot build/e2e/screens/NN_<step>.png. A later screen adds its steps here (or
a road of its own beside this one, made the same way).
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from road import Road  # noqa: E402

road = Road("main road", budget=110)


@road.step("a wrong password is refused with a message")
def wrong_password(r):
    login_name, _ = r.login
    app = r.app
    app.set_text(app.find("Email", "text", timeout=20), login_name)
    app.set_text(app.find("Password", "password text"), "not-the-password")
    app.press("Login")
    app.find("E-mail or password is incorrect", "label")


@road.step("the right password signs in to the services page")
def sign_in(r):
    app = r.app
    _, password = r.login
    app.set_text(app.find("Password", "password text"), password)
    app.press("Login")
    app.find("Services", "push button", timeout=15)


if __name__ == "__main__":
    sys.exit(road.main())

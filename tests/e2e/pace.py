"""How long the roads wait: every time-out of the suite goes through `scaled`.

A build with the sanitizers runs the client two to five times slower, and its CTest entries set
CORVANE_E2E_TIME_SCALE; there a control that settles in 3 s may take 10. The steps keep the
times they name for the normal build and stretch by the factor only where it is set.
"""

import os


def _factor():
    try:
        value = float(os.environ.get("CORVANE_E2E_TIME_SCALE", "1"))
    except ValueError:
        return 1.0
    return value if value >= 1 else 1.0


FACTOR = _factor()


def scaled(seconds):
    """`seconds` stretched by the build's factor."""
    return seconds * FACTOR
